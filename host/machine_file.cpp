/*
 * Turns the TOML text of a machine file, or the built-in one, into a sim::MachineDescription.
 * read_machine_file picks the text and passes each table to a reader, which takes its keys from
 * the TomlTable and reports bad values through `fail`. The readers rely on `fail` not returning,
 * because they go on to use the values that it guards. Order matters, since a reader checks
 * against what is already in the description: attachment before slot, channels and targets before
 * devices, devices before drives.
 */
#include "host/machine_file.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>

#include "host/setup_error.h"
#include "host/toml_table.h"
#include "host/whole_file.h"

namespace host {
namespace {

using namespace sim;

// The included file supplies the initializer, so it must be an expression that converts to a
// string_view, such as a string literal, without a semicolon of its own.
constexpr std::string_view kDefaultMachine =
#include "default_machine.inc"
    ;

constexpr Choice<bool> kModes[] = {{"real", false}, {"v86", true}};
constexpr Choice<Generation> kGenerations[] = {{"older", Generation::older}, {"newer", Generation::newer}};
// The numbers go into the device's state unchanged. A device that names no state gets an empty
// optional rather than one of these.
constexpr Choice<u8> kStates[] = {{"dead", 0}, {"write-only", 2}, {"online", 3}, {"standby", 16}};

constexpr Choice<Attachment> kAttachments[] = {
    {"eisa", Attachment::eisa},     {"mca", Attachment::mca},
    {"pci-io", Attachment::pci_io}, {"pci-memory", Attachment::pci_memory},
    {"bridge", Attachment::bridge}, {"bridge-blank", Attachment::bridge_blank},
    {"scsi", Attachment::scsi},     {"serial", Attachment::serial},
};

constexpr Choice<Battery> kBatteries[] = {
    {"reconditioned", Battery::reconditioned},
    {"reconditioning", Battery::reconditioning},
    {"worn", Battery::worn},
    {"invalid", Battery::invalid},
    {"none", Battery::none},
};

constexpr Choice<DeviceType> kDeviceTypes[] = {
    {"disk", DeviceType::disk},       {"tape", DeviceType::tape},           {"cdrom", DeviceType::cdrom},
    {"printer", DeviceType::printer}, {"processor", DeviceType::processor},
};

constexpr Choice<BadBlockTable> kTables[] = {{"rebuild", BadBlockTable::rebuild},
                                             {"write-back", BadBlockTable::write_back}};

constexpr Choice<Job> kJobs[] = {
    {"initialize", Job::initialize},
    {"check", Job::check},
    {"rebuild", Job::rebuild},
    {"add-capacity", Job::add_capacity},
};

// True if the pattern, which ends in %n, matches all of the text.
template <typename... Fields>
bool scan(const std::string& text, const char* pattern, Fields*... fields) {
    // Stays -1 if sscanf stops before it reaches %n, so a failed match cannot equal a size, not
    // even that of an empty text. Trailing text fails too: "2:3x" against "%2u:%2u%n" gives 3, but
    // the size is 4.
    int length = -1;
    std::sscanf(text.c_str(), pattern, fields..., &length);
    return length == std::ssize(text);
}

// A node that is null or not a string fails like a malformed one, so a caller with an optional key
// must test for the node first. With 2 channels and 16 targets, "1:15" is accepted and "2:0" is
// refused.
Address address_in(const TomlTable& table, const toml::node* node, std::string_view key,
                   const ControllerDescription& controller) {
    unsigned channel, target;
    // The scan comes before the comparisons because channel and target are unset when it fails.
    // The width of 2 makes longer numbers fail as well: "1:150" stops after "1:15", one character
    // short.
    if (!node || !scan(node->value_or(std::string{}), "%2u:%2u%n", &channel, &target) ||
        channel >= controller.channels || target >= controller.targets)
        table.fail(key, "must be \"channel:target\", a position that the controller has");
    return {static_cast<u8>(channel), static_cast<u8>(target)};
}

// Without the key, the firmware version already in `into` stays. The short form leaves the letter
// at '0' and the build at 0, so "2.42" becomes 2, 42, '0', 0. For "4.06-0-35" the first pattern
// matches only four of nine characters, and the second one then fills all four fields.
void read_firmware(TomlTable& table, FirmwareVersion& into) {
    const toml::node* const node = table.take("firmware");
    if (!node) return;
    const std::string text = node->value_or(std::string{});
    unsigned major, minor, build = 0;
    char letter = '0';
    const bool well_formed = scan(text, "%3u.%3u%n", &major, &minor) ||
                             scan(text, "%3u.%3u-%c-%3u%n", &major, &minor, &letter, &build);
    // Three digits can hold up to 999, but each number is stored in a u8, so "2.256" is refused
    // rather than cut to 0. The test of well_formed comes first because major and minor may be
    // unset without it.
    if (!well_formed || std::max({major, minor, build}) > 0xFF)
        table.fail("firmware", "must be like \"2.42\" or \"4.06-0-35\"");
    into = {static_cast<u8>(major), static_cast<u8>(minor), letter, static_cast<u8>(build)};
}

// The size check must precede the loop, as it keeps the index inside the array. A list of fewer
// than four numbers changes only the first entries.
void read_error_counts(TomlTable& table, std::array<u8, 4>& into) {
    const auto counts = table.list("error_counts");
    if (counts.size() > into.size()) table.fail("error_counts", "must list at most four numbers");
    for (std::size_t i = 0; i < counts.size(); ++i)
        into[i] = static_cast<u8>(table.number_in(*counts[i], "error_counts", 0, 0xFF));
}

// The type is read first because typical_device supplies the starting values for that type, which
// the later keys then replace. A device without a type is a disk.
DeviceDescription read_device(TomlTable& table, const ControllerDescription& controller) {
    DeviceDescription device = typical_device(table.choice("type", kDeviceTypes).value_or(DeviceType::disk));
    device.at = address_in(table, table.take("at"), "at", controller);
    // The device being read is not yet in controller.devices, so it cannot clash with itself. Of
    // two devices at one position, the second gets the error.
    if (std::ranges::count(controller.devices, device.at, &DeviceDescription::at))
        table.fail("at", "is taken");
    table.number("blocks", device.blocks, 1);
    table.number("block_size", device.block_size, 0, 0x8000);
    // 520 passes and 522, which leaves 2, does not. 0 passes both this test and the range.
    if (device.block_size % 4 != 0) table.fail("block_size", "must be a multiple of 4");
    table.text("vendor", device.vendor, 8);
    table.text("product", device.product, 16);
    table.text("revision", device.revision, 4);
    table.numbers("bad_blocks", device.bad_blocks, 0xFFFFFFFF);
    table.flag("medium", device.medium);
    table.flag("write_protected", device.write_protected);
    table.flag("short_erase", device.short_erase);
    table.number("not_ready_starts", device.not_ready_starts);
    table.numbers("failing_operations", device.failing_operations, 0xFF);
    table.numbers("busy_operations", device.busy_operations, 0xFF);
    table.numbers("silent_operations", device.silent_operations, 0xFF);
    read_error_counts(table, device.error_counts);
    device.state = table.choice("state", kStates);
    return device;
}

// The second member is the block after the last one: block 100 with 8 blocks gives 100 and 108.
// The sum is made in 64 bits so that a range that ends at block 0xFFFFFFFF does not wrap to 0.
Range read_range(TomlTable& table) {
    u32 block = 0, blocks = 1;
    table.number("block", block);
    table.number("blocks", blocks, 1);
    return {block, u64{block} + blocks};
}

DriveDescription read_drive(TomlTable& table, const ControllerDescription& controller) {
    const bool older = controller.generation == Generation::older;
    // The drive being read is not counted yet, so a size equal to the limit means that this would
    // be the ninth on an older controller or the 33rd on a newer one.
    if (controller.drives.size() == (older ? 8 : 32)) table.fail("drive", "is one too many");
    DriveDescription drive;
    table.number("raid", drive.raid_level, 0, 7);
    if (drive.raid_level == 2 || drive.raid_level == 4) table.fail("raid", "must be 0, 1, 3, 5, 6 or 7");
    for (const toml::node* const node : table.list("disks")) {
        const Address at = address_in(table, node, "disks", controller);
        // Looks the position up among the devices already read, which is why read_controller reads
        // them first. An older controller also refuses targets above 6, even where a device is
        // present.
        if (!std::ranges::count(controller.devices, at, &DeviceDescription::at) || (older && at.target > 6))
            table.fail("disks", "names a position without a disk that can be configured");
        drive.disks.push_back(at);
    }
    if (drive.disks.empty() || drive.disks.size() > 8) table.fail("disks", "must list 1 to 8 disks");
    table.number("blocks_per_disk", drive.blocks_per_disk, 1);
    table.flag("initialized", drive.initialized);
    table.tables("inconsistent", [&](TomlTable& t) { drive.inconsistent.push_back(read_range(t)); });
    table.numbers("unreadable", drive.flaws.unreadable, 0xFFFFFFFF);
    table.numbers("unwritable", drive.flaws.unwritable, 0xFFFFFFFF);
    table.numbers("bad_data", drive.flaws.bad_data, 0xFFFFFFFF);
    return drive;
}

// Here the position is optional, and address_in treats a null node as an error, so it is called
// only if the key is there. Without "table", the entry keeps the value that it was constructed
// with.
BadBlockEntry read_bad_block(TomlTable& table, const ControllerDescription& controller) {
    BadBlockEntry entry;
    entry.table = table.choice("table", kTables).value_or(entry.table);
    table.number("drive", entry.drive, 0, 31);
    table.number("block", entry.block);
    table.number("blocks", entry.blocks, 1);
    if (const toml::node* const at = table.take("at")) entry.at = address_in(table, at, "at", controller);
    return entry;
}

// The status must be given, either as a number or as "silent". "silent" leaves fault.status as
// constructed, while a number yields an empty optional in the comparison and so goes on to
// table.number.
Fault read_fault(TomlTable& table) {
    Fault fault;
    table.number("opcode", fault.opcode);
    table.number("nth", fault.nth, 1);
    const toml::node* const status = table.take("status");
    if (!status) table.fail("status", "is missing");
    if (status->value<std::string_view>() != "silent") table.number("status", fault.status);
    return fault;
}

BoardTestResult read_board_test(TomlTable& table) {
    // Asks for the two required keys before their values are read, so that leaving one out is an
    // error and not a default. The channel may be left out.
    for (const char* const key : {"code", "status"})
        if (!table.take(key)) table.fail(key, "is missing");
    BoardTestResult result;
    table.number("code", result.code);
    table.number("channel", result.channel);
    table.number("status", result.status);
    return result;
}

// PCI boards share a bus; anywhere else a slot holds one board.
void read_slot(TomlTable& table, ControllerDescription& controller, const MachineDescription& machine) {
    using enum Attachment;
    const Attachment attach = controller.attach;
    const bool on_pci = attach != eisa && attach != mca && attach != scsi && attach != serial;
    // The highest slot is 255 on PCI, 15 for EISA, 0 for serial, and 7 for MCA and SCSI. Both
    // bridge attachments count as PCI.
    table.number("slot", controller.slot, 0, on_pci ? 255 : attach == eisa ? 15 : attach == serial ? 0 : 7);
    // machine.controllers holds only the controllers read before this one. Slots clash only within
    // one kind of attachment, so an EISA and an MCA board may both use slot 3.
    for (const ControllerDescription& other : machine.controllers)
        if (!on_pci && other.attach == attach && other.slot == controller.slot)
            table.fail("slot", "is taken");
}

// The attachment and device id come first because typical_controller needs both to choose the
// starting values. Generation, channels and targets must be final before the devices and drives
// are read, since those are checked against them.
ControllerDescription read_controller(TomlTable& table, const MachineDescription& machine) {
    const auto attach = table.choice("attach", kAttachments);
    if (!attach) table.fail("attach", "is missing");
    std::optional<u16> device_id;
    table.number("device_id", device_id);

    ControllerDescription controller = typical_controller(*attach, device_id);
    read_slot(table, controller, machine);
    table.number("subsystem_vendor", controller.subsystem_vendor);
    table.number("board_id", controller.board_id);
    read_firmware(table, controller.firmware);
    controller.generation = table.choice("generation", kGenerations).value_or(controller.generation);
    table.number("channels", controller.channels, 0, 16);
    table.number("targets", controller.targets, 0, 32);
    table.number("flash_size", controller.flash_size, 0, 0x400000);
    table.numbers("unerasable_blocks", controller.unerasable_blocks, 15);
    table.numbers("unwritable_blocks", controller.unwritable_blocks, 15);
    table.flag("programming_voltage", controller.programming_voltage);
    table.number("scsi_capability", controller.scsi_capability);
    table.number("configuration_status", controller.configuration_status);
    table.text("product", controller.product, 16);
    // Each device is complete before push_back adds it, so read_device sees only the earlier ones.
    // Drives and bad blocks follow because they refer to positions on this controller.
    table.tables("device", [&](TomlTable& t) { controller.devices.push_back(read_device(t, controller)); });
    table.tables("drive", [&](TomlTable& t) { controller.drives.push_back(read_drive(t, controller)); });
    table.tables("bad_block",
                 [&](TomlTable& t) { controller.bad_blocks.push_back(read_bad_block(t, controller)); });
    controller.battery = table.choice("battery", kBatteries).value_or(controller.battery);
    table.number("battery_minutes", controller.battery_minutes);
    // Without the key this is an empty optional, so no job is set to fail.
    controller.failing_job = table.choice("failing_job", kJobs);
    table.tables("fault", [&](TomlTable& t) { controller.faults.push_back(read_fault(t)); });
    table.tables("board_test", [&](TomlTable& t) { controller.board_tests.push_back(read_board_test(t)); });
    return controller;
}

void read_pc(TomlTable& table, PcDescription& pc, const std::filesystem::path& folder) {
    pc.virtual_8086 = table.choice("mode", kModes).value_or(false);
    table.flag("a20", pc.a20);
    table.flag("pci_bios", pc.pci_bios);
    table.flag("block_move_fails", pc.block_move_fails);
    table.number("heap", pc.heap_bytes);
    table.number("seed", pc.seed);
    table.text("drive_a", pc.floppy_folders[0], PATH_MAX);
    table.text("drive_b", pc.floppy_folders[1], PATH_MAX);
    // A relative floppy folder is taken from the machine file's own folder: "a" in "lab/pc.toml"
    // becomes "lab/a". An absolute path replaces the folder altogether. Empty names are skipped,
    // because joining them would turn an unset drive into the machine file's folder.
    for (std::string& floppy : pc.floppy_folders)
        if (!floppy.empty()) floppy = folder / floppy;
}

}  // namespace

MachineDescription read_machine_file(const std::string& name) {
    // Only a null result counts as a missing file, so an empty file goes on to the parser.
    const auto text = name.empty() ? std::string{kDefaultMachine} : read_whole_file(name);
    if (!text) throw SetupError{name + ": no such machine file"};

    MachineDescription machine;
    TomlTable::read_file(*text, name.empty() ? "the default machine" : name, [&](TomlTable& file) {
        file.table("pc",
                   [&](TomlTable& t) { read_pc(t, machine.pc, std::filesystem::path{name}.parent_path()); });
        // The machine is passed while it is still being filled, so that read_slot can compare a
        // controller with those before it.
        file.tables("controller",
                    [&](TomlTable& t) { machine.controllers.push_back(read_controller(t, machine)); });
    });
    return machine;
}

}  // namespace host
