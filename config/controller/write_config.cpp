/*
 * Saves a configuration with two commands, first the image and then a label that carries a time
 * stamp. write_config adds the messages to the user, and format32 decides which form of the image
 * goes out with which command.
 */
#include "config/controller/write_config.h"

#include <tuple>

#include "config/access/dispatcher.h"
#include "config/access/scsi_attached.h"
#include "config/shell/boxes.h"
#include "platform/clock.h"

namespace config {
namespace {

// It only has to differ from one save to the next.
u32 label_stamp() {
    const platform::DateTime now = platform::local_time();
    // Each sum stays below 256 and so keeps to its own byte: 14:30:20 on day 5 gives 19 in the
    // lowest and 50 in the next.
    return (now.hour + now.day) | (now.minute + now.second) << 8 | (now.month + now.year % 100) << 16;
}

}  // namespace

bool send_config(const CONFIG_IMAGE& image) {
    if (!format32) return write_record(CMD_WRITECONFIG, old_config_copy(image)) == kSuccess;
    std::ignore = qcmd(CMD_FLUSH);  // a controller that minds will refuse the write
    return write_record(CMD_WRITECONFIG2, to_new_config(image)) == kSuccess;
}

bool send_label() {
    const Status status = write_record(CMD_WRITELABEL, CONFIG_LABEL{{"TARLO"}, label_stamp(), 0});
    // A controller that does not know the label command counts as a success, so its user sees no
    // error.
    return status == kSuccess || status == kUnknownOpcode || status == kLabelAccepted;
}

void clear_unit_attention() {
    if (current().bus == Bus::scsi) SCSI_clear_target(current().slot);
}

bool write_config(const CONFIG_IMAGE& image) {
    const Window busy = show_help_line(kSavingConfiguration);
    const bool written = send_config(image);
    if (!written) message_box(kConfigWriteError);
    // The label goes out even after a refused configuration, so two refusals bring up two boxes.
    if (!send_label()) message_box(kConfigWriteError);
    clear_unit_attention();
    return written;
}

}  // namespace config
