// Compiled only so that its target owns the precompiled headers that the other
// targets reuse (see zovoz_pch_owner in ZovozHelpers.cmake).
