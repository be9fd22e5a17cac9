#pragma once

#include <functional>

// Ends the process at once with the exit code. Workers still running end
// with it; nothing waits for them.
[[noreturn]] void exit_process(int code);

// Ends the program from inside a handler (after a password change): by
// default exit_process. Tests put a routine of their own in its place.
void end_program(int code);

namespace program_exit_seam {
// The routine end_program runs instead; an empty one restores exit_process.
void replace(std::function<void(int)> routine);
} // namespace program_exit_seam
