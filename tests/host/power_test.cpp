// Switching a machine on: its file, and the state that it kept.
#include "tests/harness/scenario.h"

using namespace harness;

namespace {

int do_nothing(const platform::Arguments&) { return 0; }

// `line` is compared as a beginning, so a case may leave off the end of a message. The scenario
// comes by reference because its files must still be there for the caller to look at after the
// refusal.
void expect_refusal(Scenario& scenario, const std::string& line) {
    scenario.run(do_nothing, [&](User& user) {
        EXPECT_EQ(user.exit_status(), 78);
        EXPECT_EQ(user.complaint().substr(0, line.size()), line);
        // The complaint has to be a single line, without a line end of its own.
        EXPECT_EQ(user.complaint().find('\n'), std::string::npos);
    });
}

TEST(MachineFile, NamesTheLineOfAMistake) {
    const std::string board = "[[controller]]\nattach = 'eisa'\n";
    const std::pair<std::string, std::string> cases[] = {
        {board + "colour = 'red'", "3: 'colour' is an unknown key"},
        {board + "slot = 16", "3: 'slot' must be a number from 0 to 15"},
        {board + "firmware = '4.6x'", "3: 'firmware' must be like"},
        {board + board, "3: 'slot' is taken"},
        {board + "[[controller.device]]\nat = '0:7'", "4: 'at' must be \"channel:target\""},
        {board + "[[controller.fault]]\nnth = 1", "3: 'status' is missing"},
        {board + "[[controller.drive]]\ndisks = ['0:0']", "4: 'disks' names a position without a disk"},
        {"[[controller]]\nattach = 'usb'", "2: 'attach' must be one of eisa, mca,"},
        {"\n[pc\n", "2: "},
    };
    for (const auto& [text, line] : cases) {
        Scenario scenario{text};
        expect_refusal(scenario, "machine.toml:" + line);
    }
}

TEST(MachineFile, EveryExampleSwitchesOn) {
    for (const auto& example : std::filesystem::directory_iterator{QEL470_SOURCE_DIR "/machines"}) {
        if (example.path().extension() != ".toml") continue;
        Scenario scenario;
        scenario.machine = scenario.read_file(example.path());
        scenario.call([](sim::Machine& machine) { EXPECT_FALSE(machine.controllers.empty()); });
    }
}

// Both calls use one scenario, so the second switches on with the file that the first one left.
TEST(State, SurvivesAPowerCycleAndIsNeverOverwrittenInDoubt) {
    const std::string file = "state/controller-0.state";
    Scenario scenario{"controller = [{ attach = 'eisa' }]"};
    scenario.call(
        [](sim::Machine& machine) { machine.controllers[0].nvram.commit("label", sim::Bytes(72, 7)); });
    scenario.call([](sim::Machine& machine) { EXPECT_EQ(machine.controllers[0].label, sim::Bytes(72, 7)); });
    const std::string kept = scenario.read_file(file);

    // A flipped bit keeps the length, so the contents must be checked too; the other two cases are
    // a file one byte short and an empty one.
    std::string flipped = kept;
    flipped[kept.size() / 2] ^= 1;
    for (const std::string& damaged : {flipped, kept.substr(0, kept.size() - 1), std::string{}}) {
        scenario.write_file(file, damaged);
        expect_refusal(scenario, file + ": the state is damaged");
        // The refused run must leave the file byte for byte as it was, or the evidence would be
        // lost.
        EXPECT_EQ(scenario.read_file(file), damaged);
    }

    // The file is whole again here, so the refusal comes from the changed attachment alone.
    scenario.write_file(file, kept);
    scenario.machine = "controller = [{ attach = 'mca' }]";
    expect_refusal(scenario, file + ": the state belongs to another machine");
    EXPECT_EQ(scenario.read_file(file), kept);
}

}  // namespace
