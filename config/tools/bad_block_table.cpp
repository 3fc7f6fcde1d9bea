/*
 * Reads one of the controller's bad block tables, lists it on the screen page by page and then
 * offers to write the same entries to a text file. The kind picked in the menu travels through
 * every step and selects the titles on the screen and in the file. Both listings come from the one
 * copy read at the start, so the file matches what was shown. The firmware level of the current
 * controller decides the column layout, and headings and lines must agree on it.
 */
#include "config/tools/bad_block_table.h"

#include "config/access/dispatcher.h"
#include "config/access/table.h"
#include "config/shell/boxes.h"
#include "config/tools/files.h"
#include "config/tools/report.h"
#include "config/views/title.h"

namespace config {
namespace {

// The texts stand in the order in which save_file uses them: after a failed open, while writing,
// and after a good close.
constexpr FileKind kTableFile{platform::File::Mode::write_text,
                              "Error in opening file. Cannot save the Bad Block Table",
                              "Saving Bad Block Table to file, please wait ...",
                              "Saved Bad Block Table to file. Press any key to continue."};

// Headings and line formats all ask here, so that the columns stay under their titles. Below this
// level only the system drive is printed.
bool entries_name_a_device() { return current().firmware >= kFirmwareWith32BitBlocks; }
// How an entry's block number decodes depends on the firmware level, so the level is handed in
// with each call.
unsigned long block_of(const BBT_ENTRY& entry) { return entry.block(current().firmware); }

std::string screen_line(const BBT_ENTRY& e) {
    if (!entries_name_a_device())
        return format("        %1d        %11lu       %5u \n", e.sys_drive(), block_of(e), u16{e.blocks});
    return format("   %1d:%2d     %1d     %11lu    %5u \n", e.channel(), e.target(), e.sys_drive(),
                  block_of(e), u16{e.blocks});
}

std::string file_line(const BBT_ENTRY& e) {
    // The older layout reuses the screen's line, moved three columns right to stand under the
    // file's heading.
    if (!entries_name_a_device()) return "   " + screen_line(e);
    // Spaced for the heading in file_head, which differs from the one on the screen; change the
    // two together.
    return format("    %1d:%2d      %1d    %11lu    %5u \n", e.channel(), e.target(), e.sys_drive(),
                  block_of(e), u16{e.blocks});
}

// Called back by report_controller_line for a PCI board only. Slots count from 0 inside and from 1
// for the reader, and a minor version of 7 prints as 07.
std::string pci_board(const CLTR& c) {
    return format("%s #%d Firmware version %d.%2.2d\n", pci_model_name(c), c.slot + 1, c.major(), c.minor());
}

std::string file_head(BadBlockTableKind which) {
    std::string text = "\n     ************************************************************";
    text += current().bus == Bus::eisa || current().bus == Bus::pci
                ? "\n     * TARLO Disk Array Controller - Configuration Utility      *"
                : kReportTitle;
    text += format("\n     *                         Version %s                      *", kProgramVersion);
    text += "\n     ***********************************************************";
    text += which == kWriteBackTable
                ? "\n\n     'WRITE BACK' BAD BLOCK TABLE OF :\n     ================================="
                : "\n\n     'REBUILD' BAD BLOCK TABLE OF :\n     ==============================";
    text += report_controller_line(pci_board);
    text +=
        entries_name_a_device()
            ? "\n\n  Chn:Tgt  SysDrv  Block Number  #Blocks\n  =======  ======  ============  =======\n"
            : "\n\n     System Drive   Block Number    # Blocks\n     ============   ============    ========\n";
    return text;
}

void save_bbt(BadBlockTableKind which, const BadBlockTable& table) {
    // No name comes back if the user backs out at either question or a named floppy drive does not
    // answer; nothing is written then.
    const auto name = ask_output_file();
    if (!name) return;
    std::string text = file_head(which);
    for (const BBT_ENTRY& entry : table.listed()) text += file_line(entry);
    save_file(*name, kTableFile, text);
}

}  // namespace

Window open_block_list(std::string_view title, std::string_view heading) {
    Window frame{{5, 1, 19, 49}, Look::normal, Border::twin};
    frame.heading(title);
    frame.write(2, 1, heading);
    return frame;
}

// Covers rows 10 to 20, inside a frame that covers rows 5 to 23. Its eleven rows must stay enough
// for a page of show_bbt.
Window open_block_lines() { return {{10, 2, 11, 46}, Look::normal}; }

void show_bbt(BadBlockTableKind which) {
    constexpr int kPageLines = 10;
    BadBlockTable table{};
    if (read_record(CMD_READBBT, table, {which}) != kSuccess) return message_box(kTableReadError);

    Window frame = open_block_list(
        which == kWriteBackTable ? "WRITE BACK - Bad Block Table" : "REBUILD - Bad Block Table",
        entries_name_a_device() ? "Chn:Tgt  SysDrv  Block Number  #Blocks "
                                : " System Drive   Block Number    # Blocks ");
    // An empty table ends here, before the offer to save.
    if (table.count == 0) {
        frame.centre(4, "There are no bad block entries.");
        return wait_with_help_line("Press any key to continue");
    }
    Window lines = open_block_lines();
    // Pauses after each full page: 25 entries stop after 10 and 20, and the closing message then
    // holds the last 5. With exactly 20 entries the closing message follows the second pause with
    // no new lines.
    for (int shown = 0; const BBT_ENTRY& entry : table.listed()) {
        lines.append(screen_line(entry));
        if (++shown % kPageLines == 0) wait_with_help_line("Press any key to continue");
    }
    wait_with_help_line(kEndOfTable);
    save_bbt(which, table);
}

void bbt_menu() {
    const Window help =
        show_help_line("Select the desired BBT using cursor keys and hit <ENTER> to view, <ESC> to quit.");
    Menu menu{{17, 52, 6, 25}, "View Bad Block Table"};
    menu.add({" View Rebuild BBT    ", closing([] { show_bbt(kRebuildTable); })});
    menu.add({" View Write Back BBT ", closing([] { show_bbt(kWriteBackTable); })});
    menu.run();
}

}  // namespace config
