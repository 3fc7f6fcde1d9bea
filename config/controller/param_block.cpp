/*
 * Reads the parameter block into ctrl_params, forces the bits and options that this run calls for,
 * and writes it back if a second read shows a difference. A block that cannot be read is reported
 * and replaced through params_checksum_error. Where the controller does not know the read command,
 * the adjusted values stay in memory.
 */
#include "config/controller/param_block.h"

#include "config/access/dispatcher.h"
#include "config/access/table.h"
#include "config/model/params.h"
#include "config/options/options.h"
#include "config/shell/boxes.h"

namespace config {
namespace {

// An option without a value leaves the bit as the controller gave it.
void apply_switch(std::optional<bool> option, u8& byte, u8 bit) {
    if (option) byte = *option ? byte | bit : byte & ~bit;
}

void apply_opt_dwt() { apply_switch(options.opt_dwt, ctrl_params.io_opts, kDiskWriteThrough); }
void apply_opt_an() { apply_switch(options.opt_an, ctrl_params.hw_opts, kActiveNegation); }
void apply_opt_dfc() { apply_switch(options.opt_dfc, ctrl_params.mgmt_opts, kNoDisconnectOnFirstCommand); }

void apply_opt_ec() {
    constexpr u8 kEcEnabled = 12;
    if (options.opt_ec) ctrl_params.ec_value = *options.opt_ec ? kEcEnabled : 0;
}

void apply_opt_iop() {
    // 0 stands for no option here, so this path cannot set the value to 0.
    if (options.opt_iop != 0) ctrl_params.iop_value = low_byte(options.opt_iop);
}

// A mask of the management bits that this bus may keep; fix_up_params clears the others, even if
// the controller reported them.
u8 management_options_of_bus() {
    constexpr u8 kEverywhere = kNoDisconnectOnFirstCommand | kAutomaticRebuild | kOperationalFaultMgmt;
    if (current().external()) return kEverywhere;
    return kEverywhere | kEnclosureMgmt | (current().bus == Bus::micro_channel ? 0 : kStorageWorksFaultMgmt);
}

void fix_up_params() {
    constexpr u8 kIoAlwaysSet = 0x10, kIoAlwaysClear = 0x02 | kLeftSymmetric;
    ctrl_params.io_opts = (ctrl_params.io_opts | kIoAlwaysSet) & ~kIoAlwaysClear;
    apply_opt_dwt();
    apply_opt_an();
    apply_opt_ec();
    check_params(ctrl_params);
    ctrl_params.reserved_2 = 0;
    ctrl_params.mgmt_opts &= management_options_of_bus();
    apply_opt_dfc();
    if (current().external()) apply_opt_iop();
}

}  // namespace

void load_params() {
    const Status read = read_record(CMD_READPARAMS, ctrl_params);
    if (read == kUnknownOpcode) {
        ctrl_params.stripe_factor = 0;
        // Returns before the comparison and the write, as there is no block to compare with.
        return fix_up_params();
    }
    // The repair writes the block before the adjustments, so a second write may follow below.
    if (read != kSuccess) params_checksum_error();
    fix_up_params();

    const std::optional<bool> changed = params_changed();
    if (!changed) return params_checksum_error();
    if (!*changed) return;
    const Status written = write_record(CMD_WRITEPARAMS, ctrl_params);
    // A controller that does not know the write command is tolerated here, but not in
    // params_checksum_error, where every failed write is fatal.
    if (written != kSuccess && written != kUnknownOpcode) fatal_box(kConfigWriteError);
}

std::optional<bool> params_changed() {
    // Reads into a record of its own, so that the changes in ctrl_params survive the comparison.
    CTRL_PARAMS held{};
    if (read_record(CMD_READPARAMS, held) != kSuccess) return std::nullopt;
    return held != ctrl_params;
}

void params_checksum_error() {
    ctrl_params.reserved_2 = 0;
    message_box("Checksum error in configuration, default value will be saved. Press any key.");
    if (write_record(CMD_WRITEPARAMS, ctrl_params) != kSuccess) fatal_box(kConfigWriteError);
}

}  // namespace config
