// A shell in a real terminal, with the release programs on its path and a scenario's folder as its
// current directory.
#pragma once

#include <string>

#include "tests/harness/scenario.h"

namespace harness {

class Tmux {
public:
    // The programs run with a fast clock on the scenario's machine, and keep their state in its folder.
    explicit Tmux(const Scenario& scenario, int columns = 80, int rows = 25);
    Tmux(const Tmux&) = delete;
    ~Tmux();

    // On a cleared screen. When the command has ended, the shell says "status N."
    void start(const std::string& command_line);
    void keys(const std::string& tmux_key_names);

    // Throws, with the screen in the message, if the text has not come after a generous time.
    void await(const std::string& text);
    void answer(const std::string& text, const std::string& tmux_key_names);

    std::string screen();
    std::string command(const std::string& tmux_arguments);  // returns its output

private:
    std::string socket_;
};

}  // namespace harness
