/*
 * Finds out what is connected to the current controller and keeps it in dev_info, the table behind
 * device_at and devices_of_type. scan_devices checks the stored configuration first, then goes
 * through the channels and targets: inquire_device sends an inquiry, notes the reply in the
 * information file and has size_device ask for the sizes that suit the type. A device that gives
 * no answer or no usable size is stored as an empty DEV_INFO, which present() reports as absent.
 * Until the first scan, every entry reads as absent.
 */
#include "diag/devices/scan.h"

#include <algorithm>
#include <limits>

#include "diag/access/commands.h"
#include "diag/shell/boxes.h"
#include "diag/shell/options.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/memory.h"
#include "protocol/configuration.h"

namespace diag {
namespace {

using namespace platform;
using namespace screen;

constexpr int kControllersTarget = 7;
constexpr u8 kEnquiryFlags = 0xA0 | kDataIn, kBlockLimitsFlags = 0x20 | kDataIn;
constexpr std::string_view kReadingFlash = "Reading configuration from FLASH, please wait ...";
constexpr std::string_view kFirstStages[] = {"Enquiring adapter", "Reading controller configuration ...",
                                             kReadingFlash};

// A scan writes only the current controller's channels and targets. Entries beyond them hold
// kNothing unless an earlier scan filled them.
std::array<std::array<DEV_INFO, kMaxTargets>, kMaxChannels> dev_info;

const char* configuration_complaint(Status status) {
    switch (status) {
        case kConfigChecksumError:
            return " There is a checksum error in the configuration, Please run the configuration utility to rectify the problem first";
        case kConfigCopiesDiffer:
            return " Configuration mismatch exists between NVRAM & EEPROM, Please run the Configuration utility to rectify the problem first";
        case kConfiguredDeviceMissing:
            return " One or more SCSI device(s) connected to the controller does not respond, Check whether the devices are connected in order and run the configuration utility before running this utility";
        default:
            return "FATAL ERROR. Error reading Configuration from FLASH. Invalid status from adapter on Read FLASH configuration";
    }
}

// Only the status matters: a device is tested alike whatever its state in the configuration.
void check_configuration(const CLTR& c) {
    // The two generations have configurations of different types, so the buffer and the command
    // must be chosen by the same test.
    const DosBuffer configuration{c.newer_generation() ? sizeof(NEW_CONFIG) : sizeof(OLD_CONFIG)};
    // Without a buffer the check is skipped and the scan goes on.
    if (!configuration) return;
    const Window help = show_help_line(kReadingFlash);
    const Status status =
        qcmd(c, c.newer_generation() ? CMD_READCONFIG2 : CMD_READCONFIG, configuration.data());
    if (status != kSuccess) fatal_box(configuration_complaint(status));
}

DEV_INFO identify(const scsi::InquiryData& reply) {
    return {.type = low_byte(reply.type & scsi::kDeviceTypeMask),
            .vendor = scsi::text_of(reply.vendor),
            .product = scsi::text_of(reply.product),
            .revision = scsi::text_of(reply.revision)};
}

std::optional<DEV_INFO> scsi_inquiry(Position at) {
    // Byte 4 is the allocation length, which keeps the device from sending more than the record
    // holds; the control byte after it is left zero.
    constexpr std::array<u8, 6> kCdb{scsi::kInquiry, 0, 0, 0, sizeof(scsi::InquiryData)};
    const auto reply = allocate_record<scsi::InquiryData>();
    if (!reply) {
        print("\nInsufficient memory for Inquiry Data ");
        platform::exit(-1);
    }
    if (!pass_thru(at, {kCdb, kEnquiryFlags, bytes_of(*reply)})) return std::nullopt;
    return identify(*reply);
}

// The controller keeps the end of a disk for itself. The rest is rounded down to whole steps.
u32 usable_capacity(u32 last_block) {
    constexpr int capacity_shift = 11;
    const u32 reserve = current_controller().newer_generation() ? kNewLayoutReserve : kOldLayoutReserve;
    // The comparison comes first because the subtraction is unsigned and would wrap on a small
    // disk. The shifts clear the low 11 bits, giving steps of 2048 blocks: a remainder of 5000
    // becomes 4096.
    return last_block < reserve ? 0 : (last_block - reserve) >> capacity_shift << capacity_shift;
}

// The first commands after a reset or a change of medium may fail, so only the third answer counts.
bool read_capacity(Position at, DEV_INFO& device) {
    constexpr std::array<u8, 10> kCdb{scsi::kReadCapacity};
    constexpr int kAttempts = 3;
    const auto reply = allocate_record<scsi::CapacityData>();
    bool answered = false;
    // Each pass overwrites answered, so two good replies followed by a failure count as a failure.
    // Without a buffer the loop does not run, and answered, still false, keeps the next line from
    // dereferencing reply.
    for (int attempt = 0; reply && attempt < kAttempts; ++attempt)
        answered = pass_thru(at, {kCdb, kEnquiryFlags, bytes_of(*reply)});
    // block_size has 16 bits, and the cast below would cut a longer length, so such a device is
    // refused.
    if (!answered || reply->block_length > std::numeric_limits<u16>::max()) return false;
    device.block_size = static_cast<u16>(reply->block_length);
    device.usable_capacity = usable_capacity(reply->last_block);
    return device.block_size != 0;
}

bool read_block_limits(Position at, DEV_INFO& device) {
    constexpr std::array<u8, 6> kCdb{scsi::kReadBlockLimits};
    const auto reply = allocate_record<scsi::BlockLimits>();
    if (!reply || !pass_thru(at, {kCdb, kBlockLimitsFlags, bytes_of(*reply)})) return false;
    // Equal limits mean a fixed size: 512 and 512 give 512, while 1 and 65535 give
    // kVariableLength. Two limits of 0 give 0, which counts as a failure.
    device.block_size = reply->maximum() == reply->minimum() ? reply->minimum() : kVariableLength;
    return device.block_size != 0;
}

bool size_device(Position at, DEV_INFO& device) {
    switch (device.type) {
        case scsi::kDisk:
        case scsi::kCdrom: return read_capacity(at, device);
        case scsi::kTape: return read_block_limits(at, device);
        default: return false;
    }
}

// The file lists whatever answers, even a device that cannot be tested.
DEV_INFO inquire_device(Position at, std::optional<File>& info_file) {
    auto device = scsi_inquiry(at);
    if (!device) return {};
    if (info_file)
        info_file->write(format("\n %d:%2.2d %s %s %s %s ", at.channel, at.target,
                                dev_type_name(device->type), device->vendor.c_str(), device->product.c_str(),
                                device->revision.c_str()));
    // A failed size_device may leave the record partly filled, so an empty one is returned
    // instead.
    return size_device(at, *device) ? *device : DEV_INFO{};
}

// A file that could not be opened once is not tried again.
std::optional<File> open_info_file() {
    auto file = info_file_name ? File::open(*info_file_name, File::Mode::write_text) : std::nullopt;
    if (!file) info_file_name.reset();
    return file;
}

}  // namespace

void scan_devices() {
    const CLTR& c = current_controller();
    std::optional<File> info_file = open_info_file();
    const Window help = show_help_line("Initializing tables,  please wait ...");
    Window work = open_work_window();
    for (const std::string_view stage : kFirstStages) {
        work.clear();
        work.centre(8, stage);
    }
    check_configuration(c);

    work.clear();
    work.centre(8, "Inquiring the devices connected to the adapter");
    for (int channel = 0; channel < c.channel; ++channel) {
        for (int target = 0; target < c.target; ++target) {
            // The controller is not sent an inquiry. Its fixed entry counts as present, so the
            // grid shows it as INI.
            if (target == kControllersTarget) {
                dev_info[channel][target] = {.type = kInitiator, .vendor = "TARLO", .product = "WIDE SCSI"};
                continue;
            }
            work.centre(9, format("Channel # %d    Target ID %2.2d", channel, target));
            dev_info[channel][target] = inquire_device({channel, target}, info_file);
        }
    }
    // Write errors surface here, at the close, not at the single writes.
    if (info_file && !info_file->close()) message_box(kFileError);
}

// There is no range check: channel must be below kMaxChannels and target below kMaxTargets.
const DEV_INFO& device_at(Position at) { return dev_info[at.channel][at.target]; }

// The result is ordered by channel, then by target, and covers the full table, not just the
// current controller's part.
std::vector<Position> devices_of_type(scsi::DeviceType type) {
    std::vector<Position> found;
    for (Position at{}; at.channel < kMaxChannels; ++at.channel)
        for (at.target = 0; at.target < kMaxTargets; ++at.target)
            if (device_at(at).type == type) found.push_back(at);
    return found;
}

const char* dev_type_name(u8 type) {
    constexpr std::array dev_type_names{"DSK", "TAP", "PRN", "CPU", "OTH", "CDR", "OTH",
                                        "OTH", "OTH", "OTH", "OTH", "OTH", "OTH"};
    // The table covers types 0 to 12. Type 5 gives CDR, 30 gives INI, and the kNothing of an empty
    // place gives an empty string.
    return type < dev_type_names.size() ? dev_type_names[type] : type == kInitiator ? "INI" : "";
}

}  // namespace diag
