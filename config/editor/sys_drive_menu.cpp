/*
 * Creates system drives on the arranged packs and switches the write policy of existing ones.
 * Creating a drive works out the free space, asks for a level and a size, shows the result for
 * confirmation and only then lays the drive in the working copy. Sizes are entered and laid as raw
 * capacity, and converted to usable capacity for the confirmation. Both items report through
 * config_changed, which they set but never clear, so that the caller knows whether a save is worth
 * offering.
 */
#include "config/editor/sys_drive_menu.h"

#include <set>

#include "config/access/table.h"
#include "config/model/drives.h"
#include "config/model/sizes.h"
#include "config/options/options.h"
#include "config/shell/boxes.h"
#include "config/shell/number_form.h"
#include "config/views/lists.h"

namespace config {
namespace {

// The levels that packs of so many disks can carry.
std::set<u8> enable_raid_levels(int disks) {
    // A single disk gets a level of its own, which no wider pack may use.
    if (disks == 1) return {7};
    if (disks == 2) return {0, 1};
    // Level 3 is listed here for any controller; the menu drops it where it is not supported.
    return {0, 3, 5, 6};
}

std::optional<u8> raid_level_menu(int disks) {
    const std::set<u8> enabled = enable_raid_levels(disks);
    std::optional<u8> picked;
    std::vector<screen::MenuItem> items;
    // A level that the controller lacks is missing from the menu, while one that does not suit the
    // number of disks is still listed but not enabled.
    for (const u8 level : kRaidLevels) {
        if (level == 3 && !supports_raid3()) continue;
        // The level is captured by value because the action runs after the loop has ended. The
        // result is captured by reference, so that it outlives the menu.
        const auto raid_level_pick = [&picked, level] {
            picked = level;
            return MenuResult::close;
        };
        // Index of the digit in the item's text, counted from 0: two blanks, "RAID" and another
        // blank come before it.
        constexpr int kDigit = 7;
        items.push_back({format("  RAID %d  ", level), raid_level_pick, "", kDigit, enabled.contains(level)});
    }
    const Window help =
        show_help_line("Select a RAID Level using cursor keys and hit <ENTER>, <ESC> to Previous Menu");
    Menu{{10, 57, static_cast<int>(items.size()) + 4, 14}, "RAID Level", items}.run();
    // Empty if the menu was left without a choice.
    return picked;
}

// In raw blocks, and never 0.
std::optional<u64> ask_size(const DriveWindow& window, u8 level) {
    constexpr u32 kLeastMb = 8;
    // The size is widened before the shift, as a large number of MB could overflow 32 bits when
    // turned into blocks.
    const auto in_blocks = [&](u32 size_mb) {
        return round_to_stripes(level, window.width, u64{size_mb} << mb_shift());
    };
    // The form accepts a value only if it keeps within the controller's largest drive and still
    // covers some blocks after rounding. The limit is converted from usable to raw MB here,
    // without going through blocks. Using the same in_blocks for the test and for the result is
    // what keeps 0 out.
    const auto size_mb = number_form("Enter Size (MB)", megabytes(window.room), kLeastMb, [&](u32 value) {
        return value <= eff_to_phys(level, window.width, MAX_SD_SIZE()) && in_blocks(value) > 0;
    });
    return size_mb ? std::optional{in_blocks(*size_mb)} : std::nullopt;
}

bool confirm_sys_drive(u8 level, u64 usable_blocks) {
    const std::string capacity = format("%s %5ld MB", " Capacity      =", megabytes(usable_blocks));
    // Two columns more than that line, so the window grows with a size of six or seven digits.
    Window window{{10, 51, 5, static_cast<int>(capacity.size()) + 2}, Look::normal, Border::twin};
    window.write(0, 1, format("%s %d", "System Drive# =", working.image.drive_count));
    window.write(1, 1, format("%s %s", "Raid Level    =", raid_level_text(level).c_str()));
    window.write(2, 0, capacity);
    return ask_yes_no("Do you want to Create this System drive ?",
                      "Choose YES to Create the above System drive, NO or <ESC> to Cancel.", true);
}

void warn_of_span(const std::vector<int>& packs) {
    std::string text = "Warning: This System drive will span across packs ";
    // Every pack but the last is followed by a comma, so three packs read "A, B, and C." The list
    // must not be empty, or size() - 1 would wrap around; the caller passes at least two packs.
    for (const int pack : std::span{packs}.first(packs.size() - 1)) text += format("%c, ", pack_letter(pack));
    message_box(text + format("and %c.", pack_letter(packs.back())));
}

void create_sys_drive(SideList& drives, bool& config_changed) {
    // Worked out afresh each time, since every drive created takes some of the room.
    const DriveWindow window = recompute_free();
    if (working.image.drive_count >= max_sys_drives())
        return message_box(format("Cannot define more than %d System drives.", max_sys_drives()));
    if (window.room == 0)
        return message_box(
            "Cannot create additional System drive as there is no capacity left in the arranged packs.");
    // A new drive starts where the used space ends, and that has to be a multiple of the
    // allocation chunk. With chunks of 128 blocks, 1000 used blocks leave a remainder of 104 and
    // are refused.
    if (window.used % chunk_blocks(Chunk::allocation) != 0)
        return message_box(
            "The current configuration does not match with the stripe size. Cannot define System drives.");

    const auto level = raid_level_menu(window.width);
    // No level means no size either, so testing raw_blocks alone is enough before *level is read.
    // Up to the confirmation nothing has been changed, and any step can be cancelled. On 4 disks
    // with RAID 5, a raw size of 4000 MB is confirmed as 3000 MB.
    const auto raw_blocks = level ? ask_size(window, *level) : std::nullopt;
    if (!raw_blocks || !confirm_sys_drive(*level, phys_to_eff(*level, window.width, *raw_blocks))) return;

    config_changed = true;
    const std::vector<int> packs = lay_sys_drive(window, *level, *raw_blocks);
    if (packs.size() > 1) warn_of_span(packs);
    drives.redraw(true);
}

// Compares the raid bytes, which hold both level and write policy. A drive toggled twice is equal
// again and does not count as a change.
bool config_changed_test() {
    for (int n = 0; n < working.image.drive_count; ++n)
        if (working.image.drives[n].raid != controller_copy.image.drives[n].raid) return true;
    return false;
}

void toggle_write_policy(SideList& drives, bool& config_changed) {
    const int count = working.image.drive_count;
    if (count == 0) return message_box("Cannot Toggle Write Policy for an unavailable System drive.");

    const Window help =
        show_help_line("Select a System drive using cursor keys and hit <ENTER> to Toggle, <ESC> to quit");
    Menu list{Window{kSysDriveRows, Look::normal, Border::none, count}};
    for (int n = 0; n < count; ++n) {
        // Rows are added in the order of the drives, so n is both the row and the drive number. It
        // is captured by value, as the action runs after the loop.
        const auto flip_write_policy = [&list, n] {
            working.image.drives[n].raid ^= kWriteBack;
            list.item(n).text = write_policy_row(n);
        };
        list.add({.text = write_policy_row(n), .action = staying(flip_write_policy), .column = 0});
    }
    list.run();
    // Or-ed in, so that toggling a policy back cannot hide an earlier change, such as a cancelled
    // pack.
    config_changed |= config_changed_test();
    drives.redraw(false);
}

}  // namespace

void sys_drive_menu(bool& config_changed) {
    // Also keeps the level menu from being asked about a width without any packs behind it.
    if (working.arranged.empty())
        return message_box("Cannot define System drive without creating and arranging packs.");

    const Window work = open_work_window();
    const Window help = show_help_line(kMenuHelp);
    const SideList packs = show_arranged_packs();
    SideList drives = show_sys_drives();
    Menu menu{{4, 51, 6, 27}, "System Drive Definition"};
    menu.add({"1. Create System Drive ", staying([&] { create_sys_drive(drives, config_changed); }), "", 0});
    menu.add(
        {"2. Toggle Write Policy ", staying([&] { toggle_write_policy(drives, config_changed); }), "", 0});
    flush_keys();
    menu.run();
}

}  // namespace config
