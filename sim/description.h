// A machine before it is switched on. docs/machine.md explains every field.
#pragma once

#include <array>
#include <compare>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sim/ranges.h"

namespace sim {

struct PcDescription {
    bool virtual_8086 = false;
    bool a20 = true;
    bool pci_bios = true;
    bool block_move_fails = false;
    u32 heap_bytes = 256 * 1024;
    u32 seed = 1;
    std::array<std::string, 2> floppy_folders;  // A: and B:; empty for a drive without a disk
};

struct Address {
    u8 channel, target;

    auto operator<=>(const Address&) const = default;
};

// The values are the SCSI peripheral device types.
enum class DeviceType : u8 { disk = 0, tape = 1, printer = 2, processor = 3, cdrom = 5 };

struct DeviceDescription {
    Address at{};
    DeviceType type = DeviceType::disk;
    u32 blocks = 0;
    u32 block_size = 0;  // a tape with 0 takes records of any length
    std::string vendor, product, revision;
    std::set<u32> bad_blocks;
    bool medium = true;
    bool write_protected = false;
    bool short_erase = true;
    u32 not_ready_starts = 0;
    std::set<u32> failing_operations, busy_operations, silent_operations;
    std::array<u8, 4> error_counts{};
    std::optional<u8> state;  // in the configuration that the controller comes with
};

// In blocks of the system drive.
struct DriveFlaws {
    std::set<u32> unreadable, unwritable, bad_data;
};

// A system drive that the controller comes with.
struct DriveDescription {
    u8 raid_level = 5;
    std::vector<Address> disks;
    u32 blocks_per_disk = 0;  // 0 for all that is left
    bool initialized = true;
    std::vector<Range> inconsistent;
    DriveFlaws flaws;
};

enum class BadBlockTable : u8 { rebuild = 0, write_back = 1 };

struct BadBlockEntry {
    BadBlockTable table = BadBlockTable::rebuild;
    u8 drive = 0;
    u32 block = 0;
    u16 blocks = 1;
    Address at{};
};

enum class Job { initialize, check, rebuild, add_capacity };

struct Fault {
    std::optional<u8> opcode;   // none: any command
    std::optional<u32> nth;     // none: every time
    std::optional<u16> status;  // none: no answer at all
};

struct BoardTestResult {
    u8 code = 0;
    std::optional<u8> channel;  // none: every channel
    u16 status = 0;
};

enum class Attachment { eisa, mca, pci_io, pci_memory, bridge, bridge_blank, scsi, serial };
enum class Generation { older, newer };

struct FirmwareVersion {
    u8 major, minor;
    char letter = '0';
    u8 build = 0;
};

// The first four are the codes that the unit reports.
enum class Battery : u8 { reconditioned, reconditioning, worn, invalid, none };

struct ControllerDescription {
    Attachment attach = Attachment::pci_memory;
    u8 slot = 0;
    u16 device_id = 0;
    u16 subsystem_vendor = 0x7E53;
    u32 board_id = 0;
    FirmwareVersion firmware{};
    Generation generation = Generation::newer;
    u8 channels = 0, targets = 0;
    u32 flash_size = 0;
    std::set<u32> unerasable_blocks, unwritable_blocks;  // of a blank board's flash chip
    bool programming_voltage = true;
    u8 scsi_capability = 0;
    u16 configuration_status = 0;
    std::string product = "QEL470S";
    std::vector<DeviceDescription> devices;
    std::vector<DriveDescription> drives;
    std::vector<BadBlockEntry> bad_blocks;
    std::optional<Job> failing_job;
    Battery battery = Battery::reconditioned;
    u16 battery_minutes = 72 * 60;
    std::vector<Fault> faults;
    std::vector<BoardTestResult> board_tests;
};

struct MachineDescription {
    PcDescription pc;
    std::vector<ControllerDescription> controllers;
};

// What a machine file gets where it says no more than the kind.
ControllerDescription typical_controller(Attachment attach, std::optional<u16> device_id);
DeviceDescription typical_device(DeviceType type);

}  // namespace sim
