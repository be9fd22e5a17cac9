/*
 * Hands the command line over to run_program.
 */
#include "program.h"

int main(int argc, char* argv[])
{
    run_program(argc, argv);
}
