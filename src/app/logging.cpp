/*
 * Defines the logging categories, one per subsystem; the common prefix lets one filter rule such
 * as "zovoz.*=false" address them together.
 */
#include "app/logging.h"

Q_LOGGING_CATEGORY(lcApp, "zovoz.app")
Q_LOGGING_CATEGORY(lcCamera, "zovoz.camera")
Q_LOGGING_CATEGORY(lcMainWindow, "zovoz.mainwindow")
Q_LOGGING_CATEGORY(lcCanvas, "zovoz.canvas")
Q_LOGGING_CATEGORY(lcGallery, "zovoz.gallery")
Q_LOGGING_CATEGORY(lcOcr, "zovoz.ocr")
Q_LOGGING_CATEGORY(lcUpdate, "zovoz.update")
Q_LOGGING_CATEGORY(lcWidgets, "zovoz.widgets")
Q_LOGGING_CATEGORY(lcRecording, "zovoz.recording")
Q_LOGGING_CATEGORY(lcScan, "zovoz.scan")
