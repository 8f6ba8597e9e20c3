// Qt 5.15 never deletes the gesture recogniser that QScroller::grabGesture creates
// (not even after ungrabGesture), so every gallery pop-up leaves 16 bytes per list
// behind. Known toolkit behaviour, not ours.
extern "C" const char *__lsan_default_suppressions() { return "leak:QScroller::grabGesture\n"; }
