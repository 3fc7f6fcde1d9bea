/*
 * Asks for an output file, reads the parameters and the configuration from the controller, and
 * writes them out as a report for people. Each print function returns its section as a string, and
 * print_config joins the sections in order and hands the whole to save_file. The drives and device
 * states come from the configuration just read, or from the working copy if that read gives none.
 * The packs come from the working copy, and the device details from the last scan.
 */
#include "config/tools/print_config.h"

#include "config/controller/read_config.h"
#include "config/model/copies.h"
#include "config/model/devices.h"
#include "config/model/params.h"
#include "config/model/sizes.h"
#include "config/model/transfer_rate.h"
#include "config/options/options.h"
#include "config/shell/boxes.h"
#include "config/tools/files.h"
#include "config/tools/report.h"
#include "config/tools/snapshot.h"
#include "config/views/title.h"

namespace config {
namespace {

constexpr FileKind kPrintFile{platform::File::Mode::write_text, kCannotOpenBackup, kSavingToFile,
                              "Saved configuration print file. Press any key to continue."};

// The underline is made as long as the title, so Device Information gets 18 dashes. Titles can
// change without a second edit.
std::string heading(std::string_view title, char underline) {
    return "\n\n     " + std::string{title} + "\n     " + std::string(title.size(), underline);
}

const char* enabled(bool on) { return on ? "Enabled" : "Disabled"; }

// From firmware 2.60 on, the version also carries a letter and a build number, as in 2.60-A-5;
// older firmware prints major and minor only.
std::string pci_board(const CLTR& c) {
    const std::string board = format(" %s #%d    Firmware version ", pci_model_name(c), c.slot + 1);
    if (!fw_at_least(2, 60)) return board + format("%d.%2.2d\n", c.major(), c.minor());
    return board + format("%2d.%2.2d-%c-%d", c.major(), c.minor(), c.firmware_letter, c.firmware_build);
}

std::string print_head() {
    const std::string stars = "\n     **********************************************************************";
    return stars + kReportTitle +
           format("\n     *                            Version %s                         *",
                  kProgramVersion) +
           stars + heading("CONFIGURATION INFORMATION OF :", '=') + report_controller_line(pci_board);
}

// One byte holds the channel's transfer rate together with the flags for a narrow bus and for
// command tagging.
std::string print_channel(int channel, u8 chan_xfer) {
    const int mhz = transfer_rate_mhz(chan_xfer);
    std::string text = "\n";
    // A rate of 0 MHz stands for asynchronous transfer. The inner string is a temporary that lasts
    // until the whole statement ends, so its c_str() is still valid when the outer format reads
    // it.
    text += format("\n     Data Transfer Rate for channel %d: %s", channel,
                   mhz == 0 ? "async" : format("%d MHz", mhz).c_str());
    text +=
        format("\n     Data Bus Width for channel %d    : %d Bit", channel, chan_xfer & kNarrowBus ? 8 : 16);
    text +=
        format("\n     Command Tags for channel %d      : %s", channel, enabled(chan_xfer & kCommandTagging));
    return text;
}

std::string print_startup(const CTRL_PARAMS& params) {
    std::string text = heading("Startup Parameters", '-');
    text += format("\n     Spin Up Option                  : %s", spinup_mode_name(params));
    text += format("\n     Number of devices per spin up   : %d", params.devs_per_spin);
    // An external controller gets its initial delay from a helper, other controllers print
    // spin_delay_1 as it stands, and EISA boards get no such line.
    if (current().external()) {
        text += format("\n     Initial delay                   : %d seconds", initial_delay_s(params));
    } else if (current().bus != Bus::eisa) {
        text += format("\n     Length of delay                 : %d seconds", params.spin_delay_1);
    }
    return text + format("\n     Sequence delay                  : %d seconds", sequence_delay_s(params));
}

std::string print_params(const CTRL_PARAMS& params) {
    std::string text = "\n";
    text +=
        format("\n     Auto Rebuild Management         : %s", enabled(params.mgmt_opts & kAutomaticRebuild));
    text += format("\n     Storage Works Fault Management  : %s",
                   enabled(params.mgmt_opts & kStorageWorksFaultMgmt));
    text += format("\n     Rebuild/Add Capacity Rate       : %d", params.rebuild_rate);
    text += format("\n     Stripe Size                     : %dK", stripe_size_kb(params));
    text += format("\n     Cache Segment Size              : %dK", segment_size_kb(params));
    text += heading("SCSI Transfer Parameters", '-');
    // Prints a block for each channel that the current controller has, numbered from 0.
    for (int channel = 0; channel < current().channels; ++channel)
        text += print_channel(channel, params.chan_xfer[channel]);
    return text + print_startup(params);
}

std::string print_packs() {
    std::string text = heading("PHYSICAL PACK INFORMATION :", '=');
    text += format("\n\n     Number of Packs = %zu\n", working.packs.size());
    // Packs are numbered from 0 in their stored order, and each member prints as channel and
    // target, as in [0:3].
    for (int number = 0; const PACK& pack : working.packs) {
        text += format("\n     Pack %2d :", number++);
        for (const int position : pack.members)
            text += format(" [%d:%d] ", channel_at(position), target_at(position));
    }
    return text;
}

// A state outside the three known ones still prints a word, so an odd value does not stop the
// report.
const char* drive_state_name(u8 state) {
    switch (state) {
        case kDriveOffline: return "Offline";
        case kDriveOnline: return "Online";
        case kDriveCritical: return "Critical";
        default: return "DontKnow";
    }
}

std::string print_sys_drives(const CONFIG_IMAGE& image) {
    std::string text = heading("SYSTEM DRIVE INFORMATION :", '=');
    text += format("\n\n     Number of System Drives = %d\n", image.drive_count);
    text += "\n     Sys Drv# Phy. Size Raid Level Eff. Size  Write Policy State";
    text += "\n     ======== ========= ========== =========  ============ =====";
    for (int number = 0; const SYS_DRIVE& drive : image.sys_drives()) {
        // The raw size goes under Phy. Size and the usable one under Eff. Size, both turned into
        // megabytes first.
        const SD_SIZES sizes = sizes_of(drive);
        text += format("\n      %2d   %5ld MB      %s      %5ld MB", number++, megabytes(sizes.raw),
                       raid_level_text(drive.raid).c_str(), megabytes(sizes.usable));
        // The write policy is a flag in the same byte as the RAID level, so it is masked out here.
        text += drive.raid & kWriteBack ? "   Write Back" : "   Write Thru";
        text += format("   %s", drive_state_name(drive.state));
    }
    return text;
}

const char* device_state_name(const CONFIG_IMAGE& image, int position) {
    // For a disk outside the configuration, the scan outranks the image: one found ready prints as
    // Ready even if the image still has it as offline. In all other cases the image's status is
    // used.
    const bool free_disk = !is_configured(image, position) && scan_state[position] == RDY;
    switch (free_disk ? u8{RDY} : image.devices[position].status) {
        case DED: return "Dead";
        case ONL: return "Online";
        case RDY: return "Ready";
        case OFL: return "Offline";
        case FMT: return "Format";
        case SBY: return "Standby";
        default: return "Default";
    }
}

std::string print_devices(const CONFIG_IMAGE& image) {
    std::string text = heading("Device Information", '-');
    text += "\n     Chnl/Targ Vendor   Model            Version Size       State";
    text += "\n     --------- ------   -----            ------- ----       -----";
    for (int position = 0; position < position_count(); ++position) {
        const DEV_INFO& device = dev_info[position];
        // A position where the scan found nothing is left out, even if the configuration refers to
        // it.
        if (!device.present) continue;
        // The widths 8, 16 and 4 are those of the SCSI inquiry fields. They pad shorter text but
        // do not cut longer text.
        const std::string name =
            format("%8s %16s %4s", device.vendor.c_str(), device.product.c_str(), device.revision.c_str());
        text += format("\n     %4d-%-4d ", channel_at(position), target_at(position));
        // Only a disk has a size to show; other devices get dashes in that column.
        text += device.is_disk() ? format("%s %8ld MB  ", name.c_str(), megabytes(device.usable_size))
                                 : format(" %s  %8s    ", name.c_str(), "-----");
        text += device_state_name(image, position);
    }
    return text;
}

}  // namespace

void print_config() {
    // Asked first, so that the controller is not read if the user backs out.
    const auto name = ask_output_file();
    if (!name) return;
    const Window busy = show_help_line(kSavingToFile);
    // Firmware without a parameter block gives no value, and the report then goes from its head
    // straight to the packs. Any other read failure is fatal inside read_held_params.
    const auto params = read_held_params();
    const CONFIG_IMAGE image = read_held_config().value_or(working.image);
    save_file(*name, kPrintFile,
              print_head() + (params ? print_params(*params) : "") + print_packs() + print_sys_drives(image) +
                  print_devices(image));
}

}  // namespace config
