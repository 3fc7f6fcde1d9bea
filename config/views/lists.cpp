/*
 * Shows arranged packs or system drives as short side lists, each with a function key that opens
 * the full list. A constant ListKind describes each list by its place, key, texts and two
 * functions, one for the count and one for the text of an entry. SideList and full_list work from
 * that description alone and ask for count and text anew at each drawing, so they follow the
 * working copy.
 */
#include "config/views/lists.h"

#include "config/model/copies.h"
#include "config/model/sizes.h"
#include "config/options/options.h"
#include "config/shell/boxes.h"
#include "config/views/paging.h"
#include "screen/browser.h"

namespace config {

struct ListKind {
    screen::Rect rows;  // where its entries lie on the screen
    platform::Key key;
    const char *hint, *heading;
    int (*count)();
    std::string (*entry)(int index);
};

namespace {

constexpr char kBar = '\xB3';

int arranged_count() { return static_cast<int>(working.arranged.size()); }
int sys_drive_count() { return working.image.drive_count; }

std::string pack_row(int index) {
    // `index` is a place in the arranged order and the value found there is the pack number. The
    // letter comes from the number, so it does not change with the order.
    const int number = working.arranged[index];
    const PACK& pack = working.packs[number];
    return format("  %c  %c  %2d  %c  %6ld", pack_letter(number), kBar, pack.pds(), kBar,
                  megabytes(pack.raw_blocks()));
}

std::string arranged_pack_row(int index) {
    const int number = working.arranged[index];
    const PACK& pack = working.packs[number];
    return format("   %c / %2d   %c   %6ld", pack_letter(number), pack.pds(), kBar,
                  megabytes(pack.raw_blocks()));
}

constexpr const char* kPackHint = "Press F3 to View full Display";
constexpr const char* kSysDriveHint = "Press F4 to View full Display";

constexpr ListKind kPacks{{16, 53, 7, 24}, platform::kF3, kPackHint, " PAK \xB3 DRVS \xB3 SIZE (MB)",
                          arranged_count,  pack_row};
constexpr ListKind kArrangedPacks{{7, 2, 3, 27},  platform::kF3,    kPackHint, "  Pak/Drvs  \xB3  Size (MB)",
                                  arranged_count, arranged_pack_row};
constexpr ListKind kSysDrives{kSysDriveRows,   platform::kF4,
                              kSysDriveHint,   "Sys Drv \xB3   Size (MB)   \xB3 RAID \xB3 Write Mode",
                              sys_drive_count, write_policy_row};

// A border and a heading around those rows.
Window open_frame(screen::Rect rows, const char* heading) {
    // One line above the rows holds the heading and one more the border. For rows {16, 53, 7, 24}
    // the frame is {14, 52, 10, 26}.
    Window frame{
        {rows.row - 2, rows.column - 1, rows.rows + 3, rows.columns + 2}, Look::normal, Border::twin};
    frame.fill(0, 0, rows.columns, Look::banner);
    frame.put(0, 0, heading, Look::banner);
    return frame;
}

void full_list(const ListKind& kind) {
    const screen::Rect place{6, kind.rows.column, 17, kind.rows.columns};
    const Window frame = open_frame(place, kind.heading);
    // As tall as the whole list, not as the 17 rows in view; browse scrolls over the rest.
    Window entries{place, Look::normal, Border::none, kind.count()};
    for (int index = 0; index < kind.count(); ++index) entries.put(index, 0, kind.entry(index), Look::normal);
    const Window help = show_help_line(kPagingHelp);
    const auto arrows_off = disable_arrow_keys();
    browse(entries);
}

Window open_hint(const ListKind& kind) {
    constexpr int kHintLength = 29;
    // Sits just above the frame and moves left where it would pass the right edge. On 80 columns,
    // a list at column 53 gets its hint at 51 instead of 52.
    return {{kind.rows.row - 3, std::min(kind.rows.column - 1, platform::kScreenColumns - kHintLength), 1,
             kHintLength},
            Look::normal};
}

}  // namespace

// Keeps a reference to `kind`, also in the key's lambda, so the description must outlive the list;
// the constants above do.
SideList::SideList(const ListKind& kind)
    : kind_{kind},
      hint_{open_hint(kind)},
      window_{open_frame(kind.rows, kind.heading)},
      full_list_key_{kind.key, [&kind] { full_list(kind); }} {
    redraw(false);
}

void SideList::redraw(bool scroll_to_end) {
    // The number of entries that do not fit: 10 entries in 7 rows give 3, so scrolling to the end
    // shows entries 3 to 9. With none hidden, both settings start at entry 0 and no hint appears.
    const int hidden = std::max(kind_.count() - kind_.rows.rows, 0);
    hint_.clear();
    if (hidden > 0) hint_.write(0, 0, kind_.hint);
    for (int row = 0; row < kind_.rows.rows; ++row) {
        const int index = row + (scroll_to_end ? hidden : 0);
        // Blanks the row first, so that a shorter text or a list that has shrunk leaves nothing
        // behind.
        window_.fill(1 + row, 0, kind_.rows.columns, Look::normal);
        if (index < kind_.count()) window_.put(1 + row, 0, kind_.entry(index), Look::normal);
    }
}

SideList show_packs() { return SideList{kPacks}; }
SideList show_arranged_packs() { return SideList{kArrangedPacks}; }
SideList show_sys_drives() { return SideList{kSysDrives}; }

std::string write_policy_row(int sys_drive) {
    // The `raid` field carries the write mode as a flag beside the level, so both columns come
    // from it.
    const SYS_DRIVE& drive = working.image.drives[sys_drive];
    return format("  %2d    %c     %6ld    %c %s %c %s", sys_drive, kBar, megabytes(sizes_of(drive).usable),
                  kBar, raid_level_text(drive.raid).c_str(), kBar,
                  drive.raid & kWriteBack ? "WRITE BACK" : "WRITE THRU");
}

}  // namespace config
