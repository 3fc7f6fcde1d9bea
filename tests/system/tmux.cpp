/*
 * Runs the tmux client once for each action and reads the terminal back as text. The constructor
 * writes the start-up files into the scenario's folder, starts a detached session there and waits
 * for its first prompt; later calls find that session through the same socket. Sending keys does
 * not wait for the program, so a test has to await a text before it types, as answer() does.
 */
#include "tests/system/tmux.h"

#include <chrono>
#include <cstdio>

#include "platform/format.h"

namespace harness {
namespace {

std::string shell_word(const std::string& text) {
    std::string word = "'";
    // A quote cannot be escaped within single quotes, so it closes them, adds an escaped one and
    // opens them again: it's becomes 'it'\''s'.
    for (const char c : text) word += c == '\'' ? "'\\''" : std::string{c};
    return word + '\'';
}

}  // namespace

Tmux::Tmux(const Scenario& scenario, int columns, int rows) : socket_{scenario.folder / "tmux"} {
    scenario.write_file("machine.toml", scenario.machine);
    scenario.write_file("tmux.conf", "set -g status off\nset -g default-terminal screen\n");
    // PS1 is in single quotes so that $? is expanded at each prompt, not once when it is set.
    scenario.write_file("shell.rc", std::string{"PS1='status $?. '\n"
                                                "unset HISTFILE LINES COLUMNS QEL470_TRACE\n"
                                                "export LC_ALL=C.UTF-8 QEL470_CLOCK=fast QEL470_STATE=state\n"
                                                "export QEL470_MACHINE="} +
                                        (scenario.machine.empty() ? "" : "machine.toml") + "\nPATH=" +
                                        shell_word(QEL470_SOURCE_DIR "/build/release/bin") + ":$PATH\n");
    command(platform::format("-f %s new-session -d -x %d -y %d -c %s bash --noediting --rcfile shell.rc",
                             shell_word(scenario.folder / "tmux.conf").c_str(), columns, rows,
                             shell_word(scenario.folder).c_str()));
    await("status 0.");
}

Tmux::~Tmux() { command("kill-server"); }

std::string Tmux::command(const std::string& tmux_arguments) {
    // Errors of tmux come back as part of the output; nothing is thrown for them.
    const std::string line = "tmux -u -S " + shell_word(socket_) + ' ' + tmux_arguments + " </dev/null 2>&1";
    std::FILE* const pipe = popen(line.c_str(), "r");
    std::string output;
    // c is an int so that a byte of 0xFF is not taken for EOF.
    for (int c; (c = std::fgetc(pipe)) != EOF;) output += static_cast<char>(c);
    pclose(pipe);
    return output;
}

// Resetting the pane first means that no prompt of an earlier command can be taken for this one's.
void Tmux::start(const std::string& command_line) {
    command("send-keys -R");
    // With -l the text is typed letter by letter, even where it reads like the name of a key.
    command("send-keys -l " + shell_word(command_line + '\n'));
}

void Tmux::keys(const std::string& tmux_key_names) { command("send-keys " + tmux_key_names); }
std::string Tmux::screen() { return command("capture-pane -p -J"); }

void Tmux::await(const std::string& text) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::minutes{1};
    while (screen().find(text) == std::string::npos)
        if (Clock::now() > deadline)
            throw std::runtime_error{"The terminal never showed \"" + text + "\":\n" + screen()};
}

void Tmux::answer(const std::string& text, const std::string& tmux_key_names) {
    await(text);
    keys(tmux_key_names);
}

}  // namespace harness
