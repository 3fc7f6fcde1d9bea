/*
 * Runs the configuration program on simulated machines and checks its F1 help: which text a screen
 * brings up, where that text comes from, and which window gets the keys while help is open. Each
 * story starts at the main menu, and help lies over the current screen until Esc closes it.
 */
#include "tests/config/stories.h"

using namespace config_tests;
using platform::kF1;

namespace {

const std::string kArray = disks(4) + drive("disks = ['0:0', '0:1', '0:2']");

TEST(Help, EveryScreenHasItsOwnAndItComesWithTheProgram) {
    const std::pair<const char*, const char*> topics[] = {
        {"a", "AUTOMATIC CONFIGURATION"},
        {"n", "NEW CONFIGURATION"},
        {"v", "VIEW / UPDATE CONFIGURATION"},
        {"r", "Recreates the contents"},
        {"i", "INITIALIZE SYSTEM DRIVE"},
        {"c", "CONSISTENCY CHECK"},
        {"t", "TOOLS"},
        {"s", "SELECT QEL470"},
        {"f", "ADVANCED FUNCTIONS"},
        {"d", "a program of their own"},
    };
    const std::string machine = controller("mca") + disk("0:0") + disk("0:1", 16, "state = 'dead'") +
                                drive("raid = 1\ndisks = ['0:0', '0:1']");
    Scenario{machine}.run(config::main, [&](User& user) {
        for (const auto& [letter, text] : topics) {
            user.type(letter);
            user.press(kF1);
            user.see(text);
            // One Esc closes the help and the other the screen under it, so the next letter is
            // typed at the main menu.
            user.press(kEsc, 2);
            user.press(kF1);
            user.see("MAIN MENU");
            user.press(kEsc);
        }
    });
}

TEST(Help, AFileInTheCurrentDirectoryComesFirstAndScrolls) {
    Scenario scenario{controller("pci-memory") + kArray};
    scenario.write_file("main.hlp", "first \x1B[2J\r\n" + std::string(30, '\n') + "last");
    scenario.run(config::main, [](User& user) {
        user.press(kF1);
        user.see("│first ?[2J ");
        user.press(platform::kPageDown);
        user.see("│last ");
        user.press(kEsc);
        user.type("v3");
        user.press(kF1);
        user.see("Help file does not exist for this option.");
    });
}

TEST(Help, TheKeysAreItsOwnWhateverLiesUnderneath) {
    Scenario{controller("pci-memory") + kArray}.run(config::main, [](User& user) {
        user.choose("Tools");
        user.press(kF1);
        user.press(platform::kF2);
        user.see_no("Channel Number");
        user.press(kEsc);

        user.press(platform::kF2);  // the full grid scrolls by pages only
        user.press(kF1);
        user.see("TOOLS");
        // The title scrolls away, so Down went to the help and not to the grid.
        user.press(platform::kDown);
        user.see_no("TOOLS");
    });
}

}  // namespace
