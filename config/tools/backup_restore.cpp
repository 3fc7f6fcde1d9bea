#include "config/tools/backup_restore.h"

#include "config/access/dispatcher.h"
#include "config/access/table.h"
#include "config/controller/load.h"
#include "config/controller/param_block.h"
#include "config/controller/read_config.h"
#include "config/controller/write_config.h"
#include "config/model/backup_file.h"
#include "config/model/copies.h"
#include "config/model/devices.h"
#include "config/model/params.h"
#include "config/shell/boxes.h"
#include "config/tools/files.h"
#include "config/tools/snapshot.h"
#include "config/views/grid.h"
#include "platform/clock.h"

namespace config {
namespace {

constexpr const char* kNoMemory = "Cannot Allocate enough memory for buffer";
constexpr const char* kRestoreQuestion = "Do you really want to Restore Configuration ?";
constexpr const char* kRestoreHelp = "Choose YES to proceed with restore, NO or <ESC> to Previous Menu.";

constexpr FileKind kBackupFile{platform::File::Mode::write, kCannotOpenBackup, kSavingToFile,
                               "Configuration saved to file. Press any key to continue."};

void backup_config() {
    const auto name = ask_output_file();
    if (!name) return;
    const Window busy = show_help_line(kReadingConfiguration);
    const auto params = read_held_params();
    if (params) ctrl_params = *params;

    // A configuration that cannot be read shows as an empty one, which must not replace a good backup.
    const auto image = read_held_config();
    if (!image) return message_box(kCannotReadForBackup);
    const platform::DosBuffer buffer{kLongestBackup};
    if (!buffer) return message_box(kNoMemory);
    const auto bytes = encode_backup({*image, params}, buffer.bytes());
    save_file(*name, kBackupFile, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// Without a value, the user has been told why.
std::optional<Backup> read_backup(const std::string& name) {
    const auto refuse = [](std::string_view reason) {
        message_box(reason);
        return std::nullopt;
    };
    auto file = platform::File::open(name, platform::File::Mode::read);
    if (!file) return refuse("Error in opening file. Cannot continue with restore.");
    const Window busy = show_help_line("Reading the backed up configuration file, please wait ...");
    const platform::DosBuffer buffer{kLongestBackup};
    if (!buffer) return refuse(kNoMemory);
    const std::size_t length = file->read(buffer.bytes());
    const bool read = file->close();
    platform::delay_ms(kFilePauseMs);

    const auto backup = decode_backup(buffer.bytes().first(length));
    if (!read || !backup)
        return refuse("Corrupted configuration file. Cannot continue with restoring the configuration.");
    return backup;
}

void check_stripe_change(const CONFIG_IMAGE& image, const CTRL_PARAMS& params) {
    if (!stripes_fit(image, params)) message_box(kStripeChangeWarning);
}

// The file tells of the disks of its day. The controller would take its word for those that are here now.
void mark_unfit_disks_dead(CONFIG_IMAGE& image, bool in_new_layout) {
    std::vector<int> unfit;
    for (int position = 0; position < position_count(); ++position) {
        P_D_E& entry = image.devices[position];
        if (!is_configured(image, position) || entry.status == DED ||
            disk_can_serve(image, position, in_new_layout))
            continue;
        entry.status = DED;
        unfit.push_back(position);
    }
    if (unfit.empty()) return;
    message_box(format(
        "Warning: %zu drive(s) of this configuration are missing or too small, the first at Channel %d, Target %d. They will be restored as DEAD.",
        unfit.size(), channel_at(unfit.front()), target_at(unfit.front())));
}

bool write_params(const CTRL_PARAMS& params) {
    const Status status = write_record(CMD_WRITEPARAMS, params);
    if (status == kSuccess) ctrl_params = params;
    return status == kSuccess || status == kUnknownOpcode;
}

// The parameters hold the stripe size, so they must not be written without their configuration.
bool write_backup(const Backup& backup) {
    const Window busy = show_help_line("Writing configuration to FLASH, please wait ...");
    const bool labelled = send_label();
    return send_config(backup.image) && (!backup.params || write_params(*backup.params)) && labelled;
}

// The model changes only once the controller has.
void restore_config() {
    const auto name = ask_for_file(kRestoreQuestion, kRestoreHelp);
    auto backup = name ? read_backup(*name) : std::nullopt;
    if (!backup) return;
    if (backup->params) read_held_params();  // a controller that fails here is not written to
    check_stripe_change(backup->image, backup->params.value_or(ctrl_params));
    // A backup made in the old layout needs only the smaller reserve behind its spans. Each disk is
    // judged in the layout that the next start will see in the restored configuration, and the run goes
    // on in that one, so that a Make Online after it judges the same way.
    const bool restored_layout = judge_layout(backup->image);
    mark_unfit_disks_dead(backup->image, restored_layout);
    if (!ask_yes_no(kRestoreQuestion, kRestoreHelp)) return;

    if (!write_backup(*backup))
        fatal_box("Writing configuration to FLASH failed. Restore configuration failed.");
    read_config();
    set_layout(restored_layout);
    copy_to_working();
    redraw_device_grid();
    wait_with_help_line("Configuration restored successfully. Press any key to continue");
    clear_unit_attention();
}

}  // namespace

void backup_restore_menu() {
    message_box(
        "This option enables you to backup or restore the configuration to or from a file. Exercise caution in using this option.");
    const Window help =
        show_help_line("Use cursor keys to choose option, hit <ENTER> to select, <ESC> to Previous Menu.");
    Menu menu{{17, 52, 6, 25}, "Backup/Restore Conf"};
    menu.add({"Backup Configuration ", closing(backup_config)});
    menu.add({"Restore Configuration", closing(restore_config)});
    menu.run();
}

}  // namespace config
