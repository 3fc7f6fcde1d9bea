/*
 * Reads the configuration in whichever of two record forms the controller knows, checks it and
 * makes it the model. Loading and reading back share take_config, while read_held_config returns
 * the image and leaves the model alone. A refused read-back sets held_copy_behind, and until a
 * later read clears it, take_states_held_by_controller fetches the disk states anew for a save.
 */
#include "config/controller/read_config.h"

#include "config/access/dispatcher.h"
#include "config/access/table.h"
#include "config/controller/install_aborted.h"
#include "config/model/copies.h"
#include "config/model/devices.h"
#include "config/model/validation.h"
#include "config/shell/boxes.h"

namespace config {
namespace {

bool held_copy_behind = false;  // a read-back after a job failed, and no read has succeeded since

// The image is filled in even when the read fails, so a caller has to look at the status as well.
Status read_form_in_use(CONFIG_IMAGE& image) {
    OLD_CONFIG older{};
    NEW_CONFIG newer{};
    const Status status = format32 ? read_record(CMD_READCONFIG2, newer) : read_record(CMD_READCONFIG, older);
    image = format32 ? from_new_config(newer) : old_config_copy(older);
    return status;
}

Status read_either_form(CONFIG_IMAGE& image) {
    const Window busy = show_help_line(kReadingConfiguration);
    // The older command is tried first, and only an unknown opcode leads to the newer one; any
    // other failure is returned as it is. format32 is set before each read because
    // read_form_in_use goes by it.
    format32 = false;
    const Status status = read_form_in_use(image);
    format32 = status == kUnknownOpcode;
    return format32 ? read_form_in_use(image) : status;
}

// The states that a disk may have in its array. A standby drive, or no entry, would say that the
// controller holds another configuration there.
bool is_array_state(u8 status) { return status == DED || status == WOL || status == ONL; }

bool delivered(Status status) {
    return status == kSuccess || status == kConfigCopiesDiffer || status == kConfiguredDeviceMissing;
}

void take_config(const CONFIG_IMAGE& image, Status status, bool override_exceptions) {
    const auto defect = find_defect(image);
    // Must come before the fatal checks. Even a status that delivers an image, such as a missing
    // device, gives an empty configuration here.
    if (override_exceptions && (status != kSuccess || defect)) return empty_config(ONL);
    if (!delivered(status))
        fatal_box(
            "FATAL ERROR. Error reading Configuration from FLASH. Invalid status from adapter on Read FLASH configuration");
    if (defect == Defect::raid_level) fatal_box("FATAL ERROR. Invalid RAID level in configuration table.");
    if (defect) fatal_box(kConfigReadError);

    // install_aborted rebuilds the packs itself, so that is done here only in the other case.
    if (status == kConfiguredDeviceMissing)
        install_aborted(image);
    else
        rebuild_packs(image);
    choose_layout_voters(image);
}

}  // namespace

bool held_copy_is_behind() { return held_copy_behind; }

void read_config(bool override_exceptions) {
    held_copy_behind = false;
    CONFIG_IMAGE image;
    const Status status = read_either_form(image);
    // A checksum failure means an empty configuration with or without the override.
    if (status == kConfigChecksumError) return empty_config(DED);
    take_config(image, status, override_exceptions);
}

bool read_config_back(bool held_copy_may_stand) {
    const bool form_held = format32;
    CONFIG_IMAGE image;
    const Status status = read_either_form(image);
    // Tested ahead of take_config, which would end the run on the same failure.
    if (held_copy_may_stand && (!delivered(status) || find_defect(image))) {
        format32 = form_held;  // a refused read says nothing of the form
        held_copy_behind = true;
        return false;
    }
    held_copy_behind = false;
    take_config(image, status, false);
    return true;
}

std::optional<CONFIG_IMAGE> read_held_config() {
    CONFIG_IMAGE image;
    if (!delivered(read_form_in_use(image)) || find_defect(image)) return std::nullopt;
    return image;
}

bool take_states_held_by_controller() {
    if (!held_copy_behind) return true;
    const std::vector<int> disks = disks_of_held_drives();
    if (disks.empty()) return true;
    // The read is complete before the first state is changed, so a failure leaves the working copy
    // untouched.
    const auto held = read_held_config();
    if (!held) return false;
    for (const int position : disks) {
        const P_D_E& entry = held->devices[position];
        if (entry.present && is_array_state(entry.status))
            working.dev_state[position] = DeviceState{entry.status};
    }
    return true;
}

}  // namespace config
