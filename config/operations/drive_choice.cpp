/*
 * Draws system drives as labelled boxes and lets the user pick among them. The caller owns the
 * selection and the rules for it; the list only passes on each Enter and shows what the selection
 * then holds.
 */
#include "config/operations/drive_choice.h"

#include "config/model/copies.h"
#include "config/shell/boxes.h"

namespace config {
namespace {

constexpr int kLabelColumn = 10;

std::string drive_label(int sys_drive) {
    return format(sys_drive == kMaxSysDrives - 1 ? " Sys Drv %2d" : " Sys Drv %2d ", sys_drive);
}

}  // namespace

void draw_drive_box(Window& window, int row, int sys_drive) {
    window.box({row, 7, 2, 17}, Border::twin);
    window.write(row + 1, kLabelColumn, drive_label(sys_drive));
}

void pick_drives(int columns, std::string_view help, const Selection& selection,
                 const std::function<bool(int sys_drive)>& select) {
    constexpr int kContentRows = 70;
    const Window help_line = show_help_line(help);
    Menu menu{Window{{5, 0, 16, columns}, Look::normal, Border::none, kContentRows}, 1, 1};
    for (int n = 0; n < working.image.drive_count; ++n) {
        // The number is captured by value because the loop is over by the time the menu runs the
        // action.
        const auto action = [&, n] {
            if (select(n)) menu.select_next();
            // Read from the selection itself, so a refused drive keeps the mark it had.
            menu.item(n).marked = selection.contains(n);
        };
        // Boxes are two rows apart: drive 3 has its top edge on row 6 and its label on row 7.
        draw_drive_box(menu.window(), 2 * n, n);
        menu.add({.text = drive_label(n),
                  .action = staying(action),
                  .marked = selection.contains(n),
                  .row = 2 * n + 1,
                  .column = kLabelColumn});
    }
    menu.run();
}

}  // namespace config
