/*
 * Shows the user which devices have changed state, makes the given image the model, and stays on
 * its grid until that is saved or given up. The list of changes compares the stored configuration
 * with the image, and is left out on controllers with kMaxChannels channels. Giving up leads to
 * the reboot box.
 */
#include "config/controller/install_aborted.h"

#include "config/access/dispatcher.h"
#include "config/access/table.h"
#include "config/controller/write_config.h"
#include "config/model/copies.h"
#include "config/model/devices.h"
#include "config/shell/boxes.h"
#include "config/views/grid.h"

namespace config {
namespace {

constexpr const char* kTitle = "Installation Aborted";

// format32 picks the command and the record, so the form in use must be known by now. A failed
// read ends in the fatal box, which does not return.
CONFIG_IMAGE read_stored_copy() {
    if (format32) {
        if (NEW_CONFIG form{}; read_record(CMD_READNVCONFIG2, form) == kSuccess) return from_new_config(form);
    } else {
        if (OLD_CONFIG form{}; read_record(CMD_READNVCONFIG, form) == kSuccess) return old_config_copy(form);
    }
    fatal_box(kConfigReadError);
}

void list_changed_devices(const CONFIG_IMAGE& stored, const CONFIG_IMAGE& now) {
    constexpr int kFirstRow = 7, kPageRows = 10;
    Window window = open_work_window(kTitle);
    const Window help = show_help_line("Press any key to continue");
    const auto write_columns = [&](int row, std::string_view channel, std::string_view target,
                                   std::string_view before, std::string_view after) {
        window.write(row, 5, channel);
        window.write(row, 18, target);
        window.write(row, 30, before);
        window.write(row, 50, after);
    };
    write_columns(4, "Channel #", "Target ID", "Original State", "Current State");
    window.write(5, 5, std::string(61, '-'));

    int listed = 0;
    for (int position = 0; position < position_count(); ++position) {
        const u8 before = stored.devices[position].status, after = now.devices[position].status;
        // A device that was already dead in the stored copy is no news, whatever its state now.
        if (before == DED || before == after) continue;
        // The pause comes only when another row has to be written: ten changes fill one page and
        // meet just the final wait, while an eleventh waits, clears the rows from the bottom up
        // and starts again at row 7.
        if (listed == kPageRows) {
            wait_key();
            while (listed > 0) window.fill(kFirstRow + --listed, 0, window.columns(), Look::normal);
        }
        write_columns(kFirstRow + listed++, format("  %d", channel_at(position)),
                      format("  %2d", target_at(position)), long_state_name(before), long_state_name(after));
    }
    wait_key();
}

bool user_saves() {
    const Window window = open_work_window(kTitle);
    const ShownGrid grid = draw_device_grid();
    const Window help =
        show_help_line("Press 'S' to save the displayed configuration and continue, <ESC> to quit");
    for (;;) {
        const platform::Key key = wait_key();
        if (key == platform::kEsc) return false;
        if (key == platform::kF2) full_device_grid();
        // A failed write leaves the loop running, so the user can try again or quit.
        if ((key == 'S' || key == 's') && write_config(controller_copy.image)) return true;
    }
}

}  // namespace

void install_aborted(const CONFIG_IMAGE& image) {
    if (current().channels < kMaxChannels) list_changed_devices(read_stored_copy(), image);
    // user_saves writes the controller copy, not `image`, so the model has to be rebuilt from the
    // image before it runs.
    rebuild_packs(image);
    copy_to_working();
    if (!user_saves()) reboot_box();
}

}  // namespace config
