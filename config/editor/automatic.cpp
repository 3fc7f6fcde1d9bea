/*
 * Builds one RAID 5 drive from the ready disks and saves it. The menu item first checks that an
 * existing configuration may go and that there are disks, and only then resets the working copy.
 * The disks then become pack 0, the pack is arranged, and one system drive is laid on it. All of
 * this happens in the shared working copy, which reaches the controller only through save_config,
 * and the summary is read from that copy afterwards.
 */
#include "config/editor/automatic.h"

#include "config/access/table.h"
#include "config/controller/save.h"
#include "config/model/drives.h"
#include "config/model/new_layout.h"
#include "config/model/packs.h"
#include "config/options/options.h"
#include "config/shell/boxes.h"
#include "config/shell/help.h"

namespace config {
namespace {

constexpr const char* kTitle = "Automatic Configuration";
constexpr u8 kLevel = 5;
constexpr std::size_t kLeastDisks = 3;

u32 usable_size(int position) { return dev_info[position].usable_size; }

// Positions come out in ascending order. A disk must be ready and also have an entry in the
// configuration form in use, or it could not be recorded.
std::vector<int> ready_disks() {
    std::vector<int> disks;
    for (int position = 0; position < position_count(); ++position)
        if (scan_state[position] == RDY && form_has_entry(position)) disks.push_back(position);
    return disks;
}

bool confirm_overwrite() {
    // With no system drive on the controller there is nothing to destroy, so no question is asked.
    if (controller_copy.image.drive_count == 0) return true;
    Window warning{{8, 18, 6, 44}, Look::alert, Border::twin};
    warning.write(0, 0, "               !! WARNING !!              ");
    warning.write(2, 0, "A valid configuration exists. Proceeding further will destroy this configuration. ");
    return ask_yes_no("Do you want to proceed with Configuration ?",
                      "Choose YES to do Automatic configuration, NO or <ESC> to Previous Menu");
}

// False if the disks do not make one.
bool build_drive(const std::vector<int>& disks) {
    const auto like_the_first = [&](int position) {
        return usable_size(position) == usable_size(disks.front());
    };
    // With a standby taken out first, four ready disks are the least that pass: three ready disks
    // would leave two here and fail.
    if (disks.size() < kLeastDisks || disks.size() > kMaxArms || !std::ranges::all_of(disks, like_the_first))
        return false;

    // The slots are numbered in the order that order_by_channel gives, so a disk's arm number k
    // must match its index in pack_buf, the same list that define_pack receives.
    const std::vector<int> pack_buf = order_by_channel(disks);
    for (int k = 0; k < std::ssize(pack_buf); ++k) take_into_pack(pack_buf[k], {0, k});
    define_pack(pack_buf);
    // The drive is laid on arranged packs, and a new layout has just this one.
    working.arranged = {0};

    const PACK& pack = working.packs.front();
    // The controller's largest drive is given in usable MB, while the drive is laid in raw blocks.
    // RAID 5 over 4 disks keeps 3/4 for data, so the raw limit is 4/3 of that size. The count is
    // widened to 64 bits before the shift, so that it cannot overflow 32.
    const u64 limit = eff_to_phys(kLevel, pack.pds(), u64{MAX_SD_SIZE()} << mb_shift());
    const u64 raw_blocks = round_to_stripes(kLevel, pack.pds(), std::min(pack.raw_blocks(), limit));
    // Nothing is left once the size is rounded to stripes, so no drive can be laid.
    if (raw_blocks == 0) return false;
    // The room is that of the whole pack, even where the limit has made the drive itself smaller.
    lay_sys_drive({.width = pack.pds(), .count = 1, .room = pack.raw_blocks()}, kLevel, raw_blocks);
    return true;
}

void show_summary(Window& window, bool with_standby) {
    const SYS_DRIVE& drive = working.image.drives[0];
    window.write(4, 5, format("%s%x", "Number of System drives   = ", working.image.drive_count));
    window.write(5, 5, format("%s%x", "Raid Level                = ", raid_level(drive.raid)));
    window.write(
        6, 5,
        format("%s%s", "Write Cache               = ", drive.raid & kWriteBack ? "Enabled " : "Disabled"));
    window.write(7, 5, format("%s%d", "Number of Physical drives = ", drive.vdrives));
    // This is the usable size, without parity, and not the raw size that the drive was laid with.
    window.write(8, 5, format("%s%ld MB", "Available Capacity        = ", megabytes(sizes_of(drive).usable)));
    if (with_standby) window.write(9, 5, "A Standby drive has been created.");
    window.centre(12, "Automatic configuration successfully done.");
    window.centre(14, initializes_in_background()
                          ? "Created system drive is available for immediate use !"
                          : "Make sure to INITIALIZE System drive #0 before exiting this utility !");
    wait_with_help_line("Press any key to return to Main Menu.");
}

// True once it is saved.
bool auto_config_raid5(Window& window) {
    std::vector<int> disks = ready_disks();
    const bool with_standby =
        ask_yes_no("Do you wish to have a Standby drive ?",
                   "Choose YES to create a Standby drive, NO or <ESC> for no Standby drive.");
    if (with_standby) {
        // The list cannot be empty here, since auto_config_item has turned that case away, so the
        // iterator may be dereferenced. Taking the largest disk gives a standby that can stand in
        // for any arm, and it can also leave equal disks behind: of 100, 100, 100 and 200, the 200
        // goes and the rest match.
        const auto largest = std::ranges::max_element(disks, {}, usable_size);
        working.dev_state[*largest] = SBY;
        disks.erase(largest);
    }
    if (!build_drive(disks)) {
        message_box(
            "Automatic configuration FAILED, as all drives are not of the same size OR the number of drives is less than 3 or greater than 8.");
        return false;
    }
    // Asked after the drive is laid, because the write policy is a bit in that drive's raid byte.
    // Anything but YES leaves write through.
    if (ask_yes_no("Do you want to have Write Cache enabled ?",
                   "Choose YES for 'WRITE BACK', NO or <ESC> for 'WRITE THROUGH' operations."))
        working.image.drives[0].raid |= kWriteBack;
    // A failed save ends here, so the summary never reports success for a configuration that was
    // not saved.
    if (!save_config()) return false;
    show_summary(window, with_standby);
    return true;
}

}  // namespace

void auto_config_item() {
    const HelpTopic topic{Topic::automatic};
    Window window = open_work_window(kTitle);
    if (!confirm_overwrite()) return;
    // A first disk without a usable size is treated like having no disks at all.
    if (const auto disks = ready_disks(); disks.empty() || usable_size(disks.front()) == 0)
        return message_box("Automatic configuration FAILED, as no drives were found.");
    // Only now is the working copy given up. A user who declines the warning, or has no disks,
    // leaves it as it was.
    reset_working_copy();
    with_new_layout([&] { return auto_config_raid5(window); });
}

}  // namespace config
