#pragma once

#include <QString>

// The runtime folder (XDG_RUNTIME_DIR) holds a session's sockets and locks,
// and must belong to the user alone: owned by the user, mode 0700. A desktop
// session gives one; started without one (from a console, over ssh, in a
// container), Qt would warn on the terminal and fall back to a folder of its
// own choosing.

// Gives the process a runtime folder of its own when XDG_RUNTIME_DIR is not
// set: private_runtime_folder in the system's temporary folder. Before the
// application is made, which reads it.
void ensure_runtime_folder();

// A private folder in PARENT: PARENT/karvelin-runtime-UID, made when missing.
// Where that name holds something else (a link, a file, a folder of another
// owner or with another mode), it is left alone and a fresh folder
// PARENT/karvelin-runtime-UID-XXXXXX is made instead. Empty when none can be
// made.
QString private_runtime_folder(const QString& parent);
