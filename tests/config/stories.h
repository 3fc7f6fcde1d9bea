// Machines, and stretches of a user's story, that the tests of qel470cf have in common.
#pragma once

#include <algorithm>
#include <span>

#include "config/main.h"
#include "platform/format.h"
#include "protocol/command.h"
#include "sim/bytes.h"
#include "tests/harness/scenario.h"

namespace sim {

// As the device grid shows the position, where a check fails.
inline void PrintTo(const Address& at, std::ostream* os) { *os << int{at.channel} << ':' << int{at.target}; }

}  // namespace sim

namespace config_tests {

using namespace harness;
using platform::kEnter;
using platform::kEsc;

inline constexpr u32 kMb = 2048;  // blocks

// A disk of so many blocks, with any further keys.
inline std::string disk_of_blocks(const std::string& at, u32 blocks, const std::string& keys = "") {
    return platform::format("[[controller.device]]\nat = '%s'\nblocks = %u\n%s\n", at.c_str(), blocks,
                            keys.c_str());
}

// A disk with so many usable MB, with any further keys.
inline std::string disk(const std::string& at, u32 size_mb = 16, const std::string& keys = "") {
    return disk_of_blocks(at, (size_mb + 1) * kMb, keys);
}

// On channel 0, from target 0 up.
inline std::string disks(int count, u32 size_mb = 16) {
    std::string text;
    for (int target = 0; target < count; ++target) text += disk("0:" + std::to_string(target), size_mb);
    return text;
}

inline std::string controller(const std::string& attach, const std::string& keys = "") {
    return "[[controller]]\nattach = '" + attach + "'\n" + keys + '\n';
}

inline std::string drive(const std::string& keys) { return "[[controller.drive]]\n" + keys + '\n'; }

// From now on the controller refuses the command.
inline void refuse(User& user, CommandCode opcode, Status status) {
    user.controller().description.faults.push_back({opcode, std::nullopt, status});
}

inline void answer(User& user, std::string_view question, std::string_view yes_or_no,
                   std::source_location where = std::source_location::current()) {
    user.see(question, where);
    user.choose(yes_or_no, where);
}

inline void acknowledge(User& user, std::string_view text,
                        std::source_location where = std::source_location::current()) {
    user.see(text, where);
    user.press(' ');
}

// From the Main Menu of a controller without a configuration, as far as the summary.
inline void configure_automatically(User& user, bool standby = false) {
    user.choose("Automatic Configuration");
    answer(user, "Do you wish to have a Standby drive ?", standby ? "YES" : "NO");
    answer(user, "Do you want to have Write Cache enabled ?", "YES");
}

// From the Pack Definition menu, and back to it; past the warning that a disk of another size than those
// before it brings.
inline void create_pack(User& user, const std::vector<sim::Address>& members) {
    user.choose("Create  Pack");
    for (const auto [channel, target] : members) {
        user.pick_device(channel, target);
        if (user.shows("WARNING : Drive of a different size being added.")) user.press(' ');
    }
    if (user.shows("<ESC> to Close Pack")) user.press(kEsc);
}

// From the editor's menu, and back to it; the packs are arranged in this order.
inline void define_packs(User& user, const std::vector<std::vector<sim::Address>>& packs) {
    user.choose("Define Pack");
    for (const auto& members : packs) create_pack(user, members);
    user.choose("Arrange Pack");
    for (const auto& members : packs) user.pick_device(members[0].channel, members[0].target);
}

// From the System Drive Definition menu; without a size, the one offered.
inline void create_drive(User& user, const std::string& level, const std::string& size_mb = "") {
    user.choose("Create System Drive");
    user.choose("RAID " + level);
    user.type(size_mb + '\r');
    answer(user, "Do you want to Create this System drive ?", "YES");
}

// From one of the editor's two sub-menus.
inline void save(User& user) {
    user.press(kEsc, 2);
    answer(user, "SAVE configuration ?", "YES");
}

// From the Main Menu, as far as the saved configuration's summary: the first drive's policy changed.
inline void toggle_write_policy(User& user) {
    user.choose("View/Update");
    user.choose("Define System Drive");
    user.choose("Toggle Write Policy");
    user.press(kEnter);
    user.press(kEsc);
    save(user);
}

// From the Main Menu, as far as the saved configuration's summary: the disks as one pack, with a drive of
// all the room offered.
inline void make_drive(User& user, const std::string& level, const std::vector<sim::Address>& pack) {
    user.choose("View/Update");
    define_packs(user, {pack});
    user.choose("Define System Drive");
    create_drive(user, level);
    save(user);
}

// From the Main Menu, and back to it: the same with a RAID 5 drive.
inline void make_raid5(User& user, const std::vector<sim::Address>& pack) {
    make_drive(user, "5", pack);
    user.press(' ');
}

// The state in which the controller holds the device there, in the configuration it has stored.
inline u8 held_state(const User& user, sim::Address at) {
    return user.controller().stored_configuration().device(at).state;
}

// What Rebuild and Make Online tell of a disk that does or does not fit its place.
inline constexpr const char
    *kRebuilt = "Rebuild completed successfully.",
    *kTooSmall = "Cannot rebuild this drive as it is too small for its place in the System drive(s).",
    *kLeftDead = "Failed to start the device. The state of the Device is DEAD.";

// These start in the Main Menu, and stop at the outcome or at the first box that comes before it.
inline void select_drives(User& user, std::string_view menu, const std::vector<int>& sys_drives) {
    user.choose(menu);
    user.choose("Select System Drive");
    for (const int sys_drive : sys_drives) user.choose(platform::format("Sys Drv %2d", sys_drive));
    user.press(kEsc);
    user.choose("Start");
}

inline void initialize(User& user, const std::vector<int>& sys_drives = {0}) {
    select_drives(user, "Initialize System Drive", sys_drives);
    answer(user, "Do you want to proceed with Initialization ?", "YES");
}

inline void check(User& user, int sys_drive = 0, bool restore = false) {
    select_drives(user, "Consistency Check", {sys_drive});
    if (user.shows("enable automatic restoration ?")) user.choose(restore ? "YES" : "NO");
}

inline void rebuild(User& user, int channel, int target, bool format = false) {
    user.choose("04. Rebuild");
    user.pick_device(channel, target);
    answer(user, "Do you want to Format before rebuilding ?", format ? "YES" : "NO");
}

// As far as the question whether to proceed.
inline void add_to_last_pack(User& user, int channel, int target) {
    user.choose("View/Update");
    user.choose("Add Drive to Last Pack");
    user.pick_device(channel, target);
    if (user.shows("<ESC> to Close Pack")) user.press(kEsc);
}

inline constexpr const char* kInitializedWell = "Initialization completed successfully.";
inline constexpr const char* kConsistent = "System drive found to be consistent.";

// These start in the Tools menu, and stop where the tool tells how it went.
inline void save_as(User& user, const std::string& name) {
    user.see("Enter File Name");
    user.type(name);
    user.press(kEnter);
    answer(user, "Existing File, if any will be overwritten !", "YES");
}

inline void choose_backup_item(User& user, std::string_view item) {
    user.choose("Backup/Restore conf");
    acknowledge(user, "Exercise caution in using this option.");
    user.choose(item);
}

inline void back_up(User& user, const std::string& name) {
    choose_backup_item(user, "Backup Configuration");
    save_as(user, name);
}

// A file that is accepted brings this question a second time.
inline constexpr const char* kRestoreQuestion = "Do you really want to Restore Configuration ?";

inline void begin_restore(User& user, const std::string& name) {
    choose_backup_item(user, "Restore Configuration");
    user.type(name);
    user.press(kEnter);
    answer(user, kRestoreQuestion, "YES");
}

// From the Main Menu of a controller without a configuration, to the Tools menu: the array that Automatic
// Configuration makes, and a backup of it in the file.
inline void configure_and_back_up(User& user, const std::string& name,
                                  std::source_location where = std::source_location::current()) {
    configure_automatically(user);
    acknowledge(user, "Press any key to return to Main Menu.", where);
    user.choose("Tools");
    back_up(user, name);
    acknowledge(user, "Configuration saved to file.", where);
}

inline void restore(User& user, const std::string& name) {
    begin_restore(user, name);
    answer(user, kRestoreQuestion, "YES");
}

// Where the file has disks that cannot serve, which the restore tells before it asks again.
inline void restore_past_warning(User& user, const std::string& name, std::string_view warning) {
    begin_restore(user, name);
    acknowledge(user, warning);
    answer(user, kRestoreQuestion, "YES");
}

inline void print(User& user, const std::string& name) {
    user.choose("Print Configuration");
    save_as(user, name);
}

inline void clear(User& user) {
    user.choose("Clear Configuration");
    answer(user, "The existing config will be destroyed !!", "YES");
}

inline void kill(User& user, int channel, int target) {
    user.choose("Kill Drive");
    user.pick_device(channel, target);
    if (user.shows("all data on the Raid 0 or Raid 7 will be lost.")) user.press(' ');
    answer(user, "Do you really want to KILL the drive ?", "YES");
}

inline void make_online(User& user, int channel, int target) {
    user.choose("Make Online");
    user.pick_device(channel, target);
    acknowledge(user, "could cause data to be corrupted.");
    answer(user, "Do you really want to make drive ONLINE ?", "YES");
}

// The commands since the first `from` that reached the device there: a pass-through to it, or a command
// whose parameter bytes name its channel and target.
inline std::vector<host::TracedCommand> commands_to(const User& user, std::size_t from, sim::Address at) {
    std::vector<host::TracedCommand> found;
    for (const auto& command : std::span{user.commands()}.subspan(from))
        if (command.opcode() == CMD_PASSTHRU
                ? command.device == at
                : command.bytes[2] == at.channel && command.bytes[3] == at.target)
            found.push_back(command);
    return found;
}

// What a start sends a disk: the start itself, then INQUIRY and READ CAPACITY through the controller.
inline bool only_started(const std::vector<host::TracedCommand>& commands) {
    constexpr u8 kInquiry = 0x12, kReadCapacity = 0x25;
    return std::ranges::all_of(commands, [](const host::TracedCommand& command) {
        return command.opcode() == CMD_STARTDEV ||
               (command.opcode() == CMD_PASSTHRU &&
                (command.cdb[0] == kInquiry || command.cdb[0] == kReadCapacity));
    });
}

// From the Tools menu: the disk and block of every WRITE(10) that a clear sends.
inline std::vector<std::pair<sim::Address, u32>> cleared_blocks(User& user) {
    const std::size_t before = user.commands().size();
    clear(user);
    acknowledge(user, "Configuration cleared. Press any key to continue.");
    std::vector<std::pair<sim::Address, u32>> written;
    for (const auto& command : std::span{user.commands()}.subspan(before))
        if (!command.cdb.empty() && command.cdb[0] == 0x2A)
            written.emplace_back(command.device, sim::get_be(command.cdb, 2, 4));
    return written;
}

// As a text file holds it.
inline std::string with_crlf(std::string_view text) {
    std::string converted;
    for (const char character : text) converted += character == '\n' ? "\r\n" : std::string{character};
    return converted;
}

// What the device grid shows for a device; the pack label is on the row below.
inline std::string grid_cell(const User& user, int channel, int target) {
    std::string text;
    for (int i = 0; i < 3; ++i)
        text += static_cast<char>(user.cell(7 + 2 * target, 7 + 9 * channel + i).character);
    return text;
}

}  // namespace config_tests
