// Every way out of the process. Each gives the terminal back first, and ends an open line of output so
// that what comes next, a line on standard error or the shell's prompt, starts a line of its own.
#include <cstdio>
#include <cstdlib>

#include "host/process.h"
#include "host/process/terminal.h"
#include "platform/process.h"

void host::abort_run(int status, const std::string& line) {
    terminal.give_back();
    terminal.end_line();
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", line.c_str());
    platform::exit(status);
}

void platform::exit(int status) {
    host::terminal.give_back();
    host::terminal.end_line();
    std::fflush(nullptr);
    std::_Exit(status);
}

void platform::halt(Outcome outcome) {
    if (host::terminal.taken()) {
        host::terminal.give_back();
        std::printf("\n%s", plain_text(host::terminal.cells(), host::terminal_encoding()).c_str());
    }
    host::abort_run(outcome == Outcome::finished ? 0 : host::kExitFailure,
                    "The machine has halted. The next run is its power cycle.");
}
