// The release program on a real terminal: how it takes it, and how it gives it back.
#include "tests/system/tmux.h"

using namespace harness;

namespace {

constexpr const char* kTitleCorner = "╔═════";

void expect_terminal_as_found(Tmux& tmux, const Scenario& scenario) {
    // In order: the alternate screen is left, the cursor is visible and the cursor keys are back
    // in their normal mode.
    EXPECT_EQ(tmux.command("display -p '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}'"), "0 1 0\n");
    // Two empty files would be equal too, and would prove nothing about the terminal.
    EXPECT_NE(scenario.read_file("before"), "");
    EXPECT_EQ(scenario.read_file("after"), scenario.read_file("before"));
}

// In a shell of its own, since the interactive one would mend the terminal itself.
void start_watched(Tmux& tmux, const std::string& program) {
    // The trap keeps this shell alive through Ctrl-C so that it can still write `after`. Because
    // it runs a command rather than ignoring the signal, the program itself starts with the
    // default handling. The exit status is saved in s before stty overwrites it. `program` stands
    // inside single quotes and so must contain none.
    tmux.start("sh -c 'trap : INT; stty -g >before; " + program + "; s=$?; stty -g >after; exit $s'");
}

TEST(Terminal, IsLeftAsItWasFoundOnEveryWayOut) {
    Scenario scenario;
    Tmux tmux{scenario};

    start_watched(tmux, "qel470cf");
    tmux.answer("Main Menu", "Escape");
    tmux.answer("Choose YES to EXIT", "Down Enter");
    tmux.await("status 0.");
    expect_terminal_as_found(tmux, scenario);
    // The program's frame must be gone along with its screen.
    EXPECT_EQ(tmux.screen().find(kTitleCorner), std::string::npos);

    start_watched(tmux, "qel470cf");
    tmux.answer("Main Menu", "C-c");
    // 130 is 128 plus 2, the number of SIGINT.
    tmux.await("status 130.");
    expect_terminal_as_found(tmux, scenario);
}

TEST(Terminal, AHaltLeavesTheLastScreenReadable) {
    Scenario scenario{"controller = [{ attach = 'eisa', fault = [{ opcode = 0x07, status = 'silent' }] }]"};
    Tmux tmux{scenario};
    start_watched(tmux, "qel470cf");
    tmux.await("status 70.");
    // The frame character right before the text shows that the message still stands in its window,
    // not merely as a printed line.
    tmux.await("║Adapter not responding to commands.");
    tmux.await("The machine has halted.");
    expect_terminal_as_found(tmux, scenario);
}

TEST(Terminal, ThePromptAfterAProgramStartsALineOfItsOwn) {
    Scenario scenario;
    Tmux tmux{scenario};
    std::filesystem::copy(QEL470_SOURCE_DIR "/build/release/bin/sample.ima", scenario.folder / "new.ima");
    tmux.start("qel470fl new.ima");
    tmux.answer("Program ? [Y/N]:", "n");
    // Both line breaks matter: the message must start a line, and so must the prompt that follows
    // it.
    tmux.await("\n... This controller has not been flashed\nstatus 3.");
}

TEST(Terminal, WorksOnAfterAResizeAResumeAndAStrangeKey) {
    Scenario scenario;
    Tmux tmux{scenario};
    tmux.start("qel470cf");
    tmux.await("<ESC> to Quit");
    tmux.command("resize-window -x 40 -y 10");
    tmux.command("resize-window -x 80 -y 25");
    tmux.answer("<ESC> to Quit", "C-z");
    tmux.await("Stopped");
    // start() clears the pane, so the text awaited next must have been drawn anew after the
    // resume.
    tmux.start("fg");
    tmux.answer("<ESC> to Quit", "Down");
    tmux.keys("-l '\033[1;9N'");  // no key that we know: neither Esc nor the letter of an item
    tmux.keys("Down Up Down");
    tmux.await("option to view, edit");
}

TEST(Terminal, FallsBackToAsciiAndRefusesWhatIsNoScreen) {
    Scenario scenario;
    Tmux tmux{scenario};
    // Standard input is no terminal here, whatever the size of the window.
    tmux.start("qel470cf </dev/null");
    tmux.await("needs a terminal of at least 80 columns and 25 rows.");
    tmux.await("status 78.");

    // On one line, at the most common size of all.
    tmux.start("LINES=24 qel470cf");
    tmux.await("\nThis program needs a terminal of at least 80 x 25; this one is 80 x 24.\nstatus 78.");

    // Without a UTF-8 locale the frame has to be drawn in plain characters.
    tmux.start("LC_ALL=C qel470cf");
    tmux.await("+=====");
}

TEST(Environment, TracesCommandsAndReportsABadMachineFile) {
    Scenario scenario;
    Tmux tmux{scenario};
    tmux.start("QEL470_MACHINE=none.toml qel470cf");
    tmux.await("none.toml: no such machine file\nstatus 78.");

    tmux.start("QEL470_TRACE=trace qel470cf");
    tmux.await("Main Menu");
    // The program is still running at its menu, so the trace must reach the file as the commands
    // go, not at the end.
    const std::string trace = scenario.read_file("trace");
    EXPECT_TRUE(trace.starts_with("ctl=0 cmd=0501000000000000")) << trace;
    EXPECT_PRED_FORMAT2(testing::IsSubstring, "00 status=0000 dev=1:4 cdb=120000004000\n", trace);
}

}  // namespace
