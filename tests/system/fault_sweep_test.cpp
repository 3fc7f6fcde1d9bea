// Every main flow, with every one of its controller commands failing in turn. Whichever it is, the program
// neither crashes nor hangs, and claims success only if the controller bears that out.
#include <algorithm>

#include "diag/main.h"
#include "machines/images/images.h"
#include "sim/devices/disk.h"
#include "tests/config/stories.h"
#include "upgrade/main.h"

using namespace config_tests;

namespace {

// When the cue shows, the keys are typed. Tab is the way down a menu.
struct Step {
    std::string cue, keys;
};

// One run of a program, from its start to the text in which it claims success.
struct Flow {
    const char* name;
    Program program;
    std::string machine;
    std::vector<Step> steps;
    const char* success;
    // Judges the claim by the state of the controller and its disks, not by what the screen says.
    bool (*achieved)(sim::Controller&);
    platform::Arguments arguments;
    std::string file;  // the contents of the file "f"
    // When set, the contents come from backup_of_an_array() and `file` is ignored.
    bool file_is_backup = false;
};

// One item down and Enter, which picks the second entry: YES in a question.
const std::string kYes = "\t\r";
const std::string kPci = controller("pci-memory", "channels = 1\ntargets = 4");
const std::string kEisa = controller("eisa", "channels = 1\ntargets = 4");
const std::string kSerial = controller("serial", "channels = 1\ntargets = 3");

// RAID 5 over the first three of four disks of 1 MB.
std::string array(const std::string& drive_keys = "", const std::string& second_disk_keys = "") {
    return disk("0:0", 1) + disk("0:1", 1, second_disk_keys) + disk("0:2", 1) +
           drive("disks = ['0:0', '0:1', '0:2']\n" + drive_keys);
}
const std::string kSpare = disk("0:3", 1);
// A drive of this size has the old layout, whose restore rewrites fewer blocks.
const std::string kInconsistent = "blocks_per_disk = 2016\ninconsistent = [{ block = 100, blocks = 8 }]";

bool configured(sim::Controller& c) { return c.stored_configuration().drive_count() == 1; }
bool cleared(sim::Controller& c) { return c.stored_configuration().drive_count() == 0; }
// An empty list is not enough: the job must have ended as well.
bool consistent(sim::Controller& c) { return c.job.empty() && c.arrays[0].inconsistent.list().empty(); }
// Device 0:1 is the one that the Rebuild flow starts with as dead.
bool rebuilt(sim::Controller& c) { return c.stored_configuration().device({0, 1}).state == sim::kOnline; }
bool expanded(sim::Controller& c) { return c.job.empty() && c.arrays[0].layout.spans[0].disks.size() == 4; }

// Three disks of 1 MB in RAID 5 leave 2 MB for data, and all of it must have been written without
// a gap, hence the single range from 0. The mark in the stored configuration must be set too.
bool initialized(sim::Controller& c) {
    return c.arrays[0].written.list() == std::vector<sim::Range>{{0, 2 * kMb}} &&
           c.stored_configuration().drive(0).initialized;
}

// The quick test writes its pattern over zeros, and must have put them back.
bool tested_and_restored(sim::Controller& c) {
    const sim::SparseBlocks& contents = dynamic_cast<sim::Disk&>(*c.device({0, 0})).contents;
    // The filler ensures that zeros can only have come from the disk. Zeros alone would also fit a
    // disk that the test never touched, which is why never_written() is asked as well.
    sim::Bytes blocks(4 * 512, 0xEE);
    contents.read(kMb, blocks);
    return !contents.never_written() && blocks == sim::Bytes(blocks.size());
}

const std::string kOlderFirmware = images::contents(images::firmware, 0x20000, {2, 60});
const std::string kNewerFirmware = images::contents(images::firmware, 0x20000, {4, 8});

// Compares only the first 0x1C000 of the image's 0x20000 bytes; the last 0x4000 are the kept areas
// and may differ. `offset` is where in the flash the image is expected to start.
bool flashed(sim::Controller& c, std::size_t offset, const std::string& firmware) {
    constexpr std::size_t kBelowTheKeptAreas = 0x1C000;
    const auto flash = c.flash.contents().begin() + offset;
    return std::string(flash, flash + kBelowTheKeptAreas) == firmware.substr(0, kBelowTheKeptAreas);
}

// An octal escape takes at most three digits, so "\0332" is Esc followed by the key 2. The keys
// mark drive 1, leave the list and start the job.
const std::vector<Step> kInitialize{{"Main Menu", "i1\r\0332"}, {"proceed with Initialization", kYes}};

// These are built at start-up in order of definition, so the strings and step lists that the rows
// copy must stay above this table. The names become parts of test names and so may hold only
// letters, digits and underscores.
const Flow kFlows[] = {
    {"Save",
     config::main,
     kPci + disks(3, 1),
     {{"Main Menu", "a"}, {"Standby drive ?", "\r"}, {"Write Cache", "\r"}},
     "successfully done",
     configured},
    {"Initialize", config::main, kPci + array("initialized = false"), kInitialize, "completed successfully",
     initialized},
    {"InitializeByController",
     config::main,
     kSerial + array("initialized = false"),
     kInitialize,
     "completed successfully",
     initialized,
     {"-s"}},
    {"Check",
     config::main,
     kPci + array(kInconsistent),
     {{"Main Menu", "c1\r\0332"}, {"automatic restoration", kYes}},
     "Successfully restored|found to be consistent",
     consistent},
    {"CheckQueued",
     config::main,
     kEisa + array(kInconsistent),
     {{"Main Menu", "c1\r\0332"}, {"Restore Consistency ?", kYes}},
     "Successfully restored|found to be consistent",
     consistent},
    {"Rebuild",
     config::main,
     kPci + array("", "state = 'dead'"),
     {{"Main Menu", "r"}, {"to Rebuild", "\r"}, {"Format before", kYes}},
     "completed successfully",
     rebuilt},
    {"AddCapacity",
     config::main,
     kPci + array() + kSpare,
     {{"Main Menu", "v3"}, {"to Add to Pack", "\r"}, {"Irreversible", kYes}},
     "completed successfully",
     expanded},
    {"Restore",
     config::main,
     kPci + disks(3, 1),
     {{"Main Menu", "t6"},
      {"Backup/Restore Conf", kYes + "f\r"},
      {"Restore Configuration ?", kYes},
      {"Restore Configuration ?", kYes}},
     "restored successfully",
     configured,
     {},
     "",
     true},
    {"Clear",
     config::main,
     kPci + array(),
     {{"Main Menu", "t7"}, {"will be destroyed", kYes}},
     "Configuration cleared",
     cleared},
    {"DiskTest",
     diag::main,
     kPci + disks(1, 1),
     {{"DIAGNOSTICS MENU", "d"}, {"DEVICE DIAGNOSTICS", "\t\t\r\r"}},
     "completed succesfully",
     tested_and_restored},
    {"UpgradeOlder",
     upgrade::main,
     kEisa,
     {},
     "successfully programmed",
     [](sim::Controller& c) { return flashed(c, 0, kOlderFirmware); },
     {"-qsilent", "f"},
     kOlderFirmware},
    {"UpgradeNewer",
     upgrade::main,
     kPci,
     {},
     "successfully programmed",
     [](sim::Controller& c) { return flashed(c, 0x30000, kNewerFirmware); },
     {"-qsilent", "f"},
     images::record(images::firmware, 0x10, {4, 8}, kNewerFirmware)},
};

// Makes the file for the Restore flow on a machine that has a drive. That flow then plays on one
// with bare disks, so the drive that `configured` looks for can only have come from the file.
std::string backup_of_an_array() {
    Scenario scenario{kPci + array()};
    scenario.run(config::main, [](User& user) { user.type("t6 \rf\r" + kYes); });
    return scenario.read_file("f");
}

// Either of the texts that a bar separates.
bool claims_success(const User& user, std::string_view texts) {
    // Without a bar both halves are the whole text: find gives npos, which substr takes as "to the
    // end", and rfind gives npos, to which adding 1 wraps round to 0.
    const std::string_view first = texts.substr(0, texts.find('|')),
                           last = texts.substr(texts.rfind('|') + 1);
    return user.shows(first) || user.shows(last) || user.printed(first);
}

// Follows the steps and acknowledges every message, until the program has ended or has taken another road.
bool reaches_success(User& user, const Flow& flow) {
    for (auto step = flow.steps.begin();;) {
        // Success is looked for before anything is pressed, because the message that claims it may
        // itself wait for a key, and acknowledging it would take the text away.
        if (claims_success(user, flow.success)) return true;
        if (user.exit_status()) return false;
        // Messages come before steps, so that one lying over a menu is not given the keys meant
        // for the menu beneath.
        if (user.shows("any key") || user.output().ends_with("Press any key to proceed ...")) {
            user.press(' ');
        } else if (step != flow.steps.end() && user.shows(step->cue)) {
            // Each step is used once. The keys left over are dropped as soon as the program ends
            // or claims success, since typing on could wipe out the claim before the next look at
            // it.
            for (const char key : step++->keys)
                if (!user.exit_status() && !claims_success(user, flow.success)) user.press(key);
        } else {
            // Neither a message nor the expected cue shows, so a fault has led elsewhere. Giving
            // up here leaves it to play() to decide whether that is allowed.
            return false;
        }
    }
}

// Returns the number of commands that the controller took.
unsigned play(const Flow& flow, const std::string& file, const std::optional<sim::Fault>& fault) {
    Scenario scenario{flow.machine};
    scenario.write_file("f", file);
    // The fault is put in before the start, so that the commands of the start-up are counted and
    // can fail too.
    if (fault)
        scenario.before_start = [&](sim::Machine& machine) {
            machine.controllers[0].description.faults = {*fault};
        };
    return scenario.run(flow.program, flow.arguments, [&](User& user) {
        const bool succeeded = reaches_success(user, flow);
        // Without a fault the flow has to succeed. With one, it may succeed or not, but the next
        // check holds for both: whenever success is claimed, the controller must show it.
        EXPECT_TRUE(succeeded || fault);
        EXPECT_TRUE(!succeeded || flow.achieved(user.controller()));
    });
}

class FaultSweep : public testing::TestWithParam<std::size_t> {};

TEST_P(FaultSweep, NoFailureReadsAsSuccess) {
    const Flow& flow = kFlows[GetParam()];
    const std::string file = flow.file_is_backup ? backup_of_an_array() : flow.file;
    // The undisturbed run tells how many commands there are to fail. If it took 30, then 3 kinds
    // of failure make 90 further runs.
    const unsigned commands = play(flow, file, std::nullopt);
    // With no commands the loops below would do nothing and the test would pass without having
    // tried a fault.
    ASSERT_GT(commands, 0u);

    // The second status has a low byte of 0; no status at all is silence.
    for (const std::optional<u16> status : {std::optional<u16>{0x0001}, {0x0F00}, {}}) {
        // Commands are counted from 1. The sweep ends at the first failure, so the trace names the
        // one command and status that caused it.
        for (u32 nth = 1; nth <= commands && !HasFailure(); ++nth) {
            SCOPED_TRACE(platform::format("command %u %s %04X", nth, status ? "answers" : "is lost",
                                          status.value_or(0)));
            play(flow, file, sim::Fault{std::nullopt, nth, status});
        }
    }
}

// The range leaves out its upper end, so the parameters are exactly the indices of kFlows, and a
// new row is swept without further changes.
INSTANTIATE_TEST_SUITE_P(Flows, FaultSweep, testing::Range<std::size_t>(0, std::size(kFlows)),
                         [](const auto& row) { return kFlows[row.param].name; });

}  // namespace
