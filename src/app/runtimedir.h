#pragma once
// Desktop sessions started without a login manager may lack XDG_RUNTIME_DIR, which
// Qt needs for its runtime files; fill in the usual /run/user/<uid>.
void ensureRuntimeDir();
