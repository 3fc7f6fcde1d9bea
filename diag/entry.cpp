/*
 * Passes the platform's entry point on to the utility's own main.
 */
#include "diag/main.h"

int platform::program_entry(const Arguments& arguments) { return diag::main(arguments); }
