/*
 * Reads the parameter block from the controller, telling firmware that lacks one from a read that
 * failed.
 */
#include "config/tools/snapshot.h"

#include "config/access/dispatcher.h"
#include "config/shell/boxes.h"

namespace config {

std::optional<CTRL_PARAMS> read_held_params() {
    CTRL_PARAMS params{};
    const Status status = read_record(CMD_READPARAMS, params);
    if (status == kUnknownOpcode) return std::nullopt;
    if (status != kSuccess) fatal_box(kCannotReadForBackup);
    return params;
}

}  // namespace config
