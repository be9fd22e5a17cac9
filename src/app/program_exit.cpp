/*
 * end_program runs the routine stored through program_exit_seam::replace, kept in one
 * function-local static, and otherwise flushes every C stream and ends the process with
 * std::_Exit.
 */
#include "program_exit.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::function<void(int)>& replacement()
{
    static std::function<void(int)> routine;
    return routine;
}

} // namespace

void exit_process(int code)
{
    std::fflush(nullptr);
    std::_Exit(code);
}

void end_program(int code)
{
    if (replacement())
        replacement()(code);
    else
        exit_process(code);
}

namespace program_exit_seam {

void replace(std::function<void(int)> routine)
{
    replacement() = std::move(routine);
}

} // namespace program_exit_seam
