#include "upgrade/main.h"

int platform::program_entry(const Arguments& arguments) { return upgrade::main(arguments); }
