/*
 * Hands the platform's start of the program on to config::main and returns its exit status.
 */
#include "config/main.h"

int platform::program_entry(const Arguments& arguments) { return config::main(arguments); }
