// Standard input and output, from a terminal or a pipe.
#include "platform/console.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "host/process.h"
#include "host/process/pace.h"
#include "host/process/terminal.h"

namespace {

// Unbuffered, so that a line and a single key can follow each other in any order.
std::optional<char> read_byte() {
    char byte;
    ssize_t count;
    host::wait_for_user([&] {
        do count = read(STDIN_FILENO, &byte, 1);
        while (count < 0 && errno == EINTR);
    });
    return count == 1 ? std::optional{byte} : std::nullopt;
}

// The keys that would end or suspend the program come as characters here, and are acted on only once
// the terminal is itself again.
std::optional<char> read_key_from_terminal(const termios& normal) {
    termios single_keys = normal;
    single_keys.c_lflag &= ~(ICANON | ECHO | ISIG);
    single_keys.c_cc[VMIN] = 1;
    single_keys.c_cc[VTIME] = 0;
    for (;;) {
        tcsetattr(STDIN_FILENO, TCSANOW, &single_keys);
        const auto key = read_byte();
        tcsetattr(STDIN_FILENO, TCSANOW, &normal);
        if (key == normal.c_cc[VEOF]) return std::nullopt;
        const int signal = key == normal.c_cc[VINTR]   ? SIGINT
                           : key == normal.c_cc[VQUIT] ? SIGQUIT
                           : key == normal.c_cc[VSUSP] ? SIGTSTP
                                                       : 0;
        if (signal == 0) return key;
        kill(0, signal);
    }
}

}  // namespace

void host::write_output(std::string_view code_page_437) {
    terminal.print(convert_output(code_page_437, terminal_encoding()));
}

std::optional<std::string> platform::read_line() {
    std::string line;
    while (const auto byte = read_byte()) {
        if (*byte == '\n') return line;
        line += *byte;
    }
    return line.empty() ? std::nullopt : std::optional{line};
}

std::optional<char> platform::read_unechoed_key() {
    termios normal;
    return tcgetattr(STDIN_FILENO, &normal) == 0 ? read_key_from_terminal(normal) : read_byte();
}

std::optional<char> platform::read_echoed_key() {
    const auto key = read_unechoed_key();
    if (key) host::write_output({&*key, 1});
    return key;
}
