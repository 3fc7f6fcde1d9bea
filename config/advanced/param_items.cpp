/*
 * Builds menu items that read and change ctrl_params in memory; nothing here sends it to the
 * controller. Each item pairs a function that turns the present value into text with one that
 * changes it, and both reach into the live block, so calling the first again after a pick shows
 * the result. The four builders at the end choose items by the bus, model or firmware of the
 * current controller, so a list fits that controller. Picks of start-up items all end in one
 * normalizing step, because those fields depend on each other and one pick may change several
 * rows.
 */
#include "config/advanced/param_items.h"

#include "config/access/table.h"
#include "config/controller/param_block.h"
#include "config/model/params.h"
#include "config/model/transfer_rate.h"
#include "config/shell/boxes.h"
#include "config/shell/number_form.h"

namespace config {
namespace {

// Shows one bit; picking it flips that bit, and sets or clears the others with it.
ParamItem on_off(const char* label, u8& byte, u8 bit, u8 others = 0) {
    // The text follows `bit` alone, and so does the direction of the change: with bit 0x01 and
    // others 0x02, 0x00 becomes 0x03, and 0x03 becomes 0x00. The lambdas keep a reference to the
    // byte, so it must outlive the item.
    return {label, [&byte, bit] { return byte & bit ? "Enabled" : "Disabled"; },
            [&byte, bit, others] { byte = byte & bit ? byte & ~(bit | others) : byte | bit | others; }};
}

// The getter runs each time the text is asked for, not once when the item is built.
ParamItem number(const char* label, std::function<int()> value, std::function<void()> pick) {
    return {label, [value] { return std::to_string(value()); }, std::move(pick)};
}

// Replaces the default letter, the first of the label, where two items of one menu would share it.
ParamItem with_letter(ParamItem item, char letter) {
    item.letter = letter;
    return item;
}

ParamItem rebuild_rate() {
    constexpr u32 kFastest = 50;
    return number(
        fw_at_least(3, 50) ? "Rebuild/Add Capacity rate" : "Rebuild rate",
        [] { return ctrl_params.rebuild_rate; },
        [] {
            // Without a number from the form the rate stays as it was.
            if (const auto rate = number_form("Enter a value", kFastest, 0))
                ctrl_params.rebuild_rate = low_byte(*rate);
        });
}

ParamItem stripe_geometry(const char* label, int (*size_kb)(const CTRL_PARAMS&), bool (*step)(CTRL_PARAMS&)) {
    return number(
        label, [size_kb] { return size_kb(ctrl_params); },
        [step] {
            // The change is already in ctrl_params when the warning appears; a step that returns
            // false gives none.
            if (step(ctrl_params)) message_box(kStripeChangeWarning);
        });
}

// The byte counts units of 512 bytes, so 2 shows as 1024. A pick does not step through sizes but
// sets 1, which is 512 bytes.
ParamItem sector_size(const char* label, u8& sectors) {
    return number(
        label, [&sectors] { return sectors * 512; }, [&sectors] { sectors = 1; });
}

// Disks that spin up on power are not started in groups; others need a group, and on a board a pause.
void normalize_startup() {
    CTRL_PARAMS& params = ctrl_params;
    const bool on_power = params.spinup_mode == kSpinUpOnPower;
    params.devs_per_spin = on_power ? 0 : std::max<u8>(params.devs_per_spin, 1);
    if (current().external()) {
        if (!on_power) params.spin_delay_2 = 0;
    } else if (on_power) {
        params.spin_delay_1 = params.spin_delay_2 = 0;
    } else if (params.spin_delay_1 == 0) {
        // Spin-up on power clears the pause, so after leaving that mode a board starts again from
        // the shortest one.
        params.spin_delay_1 = kSpinDelayStepS;
    }
}

// Picking steps the byte on; behind the last value comes the first.
auto stepping(u8& (*byte)(), int first, int last, int step) {
    // The sum is an int, so it cannot wrap before the comparison. For 1 to 8 in steps of 1, 7
    // becomes 8 and 8 becomes 1. The normalizing has the last word: with spin-up on power, a
    // device count stepped from 0 to 1 goes straight back to 0.
    return [=] {
        byte() = static_cast<u8>(byte() + step > last ? first : byte() + step);
        normalize_startup();
    };
}

// One accessor serves both sides: the text reads through it and the pick writes through it. A step
// that would pass 30 seconds lands on `shortest_s`.
ParamItem delay(const char* label, u8& (*seconds)(), int shortest_s) {
    constexpr int kLongestS = 30;
    return number(label, seconds, stepping(seconds, shortest_s, kLongestS, kSpinDelayStepS));
}

}  // namespace

std::vector<ParamItem> hardware_params() {
    u8& management = ctrl_params.mgmt_opts;
    if (current().external())
        return {on_off("SCSI Active Negation", ctrl_params.hw_opts, kActiveNegation),
                on_off("Automatic Rebuild Management", management, kAutomaticRebuild),
                on_off("Operational Fault Management", management, kOperationalFaultMgmt)};

    // On a board one pick switches fault management along with automatic rebuild; an external
    // controller has an item for each.
    std::vector items{
        on_off("Automatic Rebuild Management", management, kAutomaticRebuild, kOperationalFaultMgmt)};
    // load_params masks this bit out on Micro Channel, so a setting made there would not last.
    if (current().bus != Bus::micro_channel)
        items.push_back(on_off("StorageWorks Fault Mgmt. (TM)", management, kStorageWorksFaultMgmt));
    return items;
}

std::vector<ParamItem> physical_params() {
    std::vector items{rebuild_rate()};
    if (!is_newer_pci_model())
        items.push_back(on_off("Controller read ahead", ctrl_params.io_opts, kReadAhead));
    if (fw_at_least(2, 50) && current().major() != 2 && current().minor() != 72)
        items.push_back(stripe_geometry("Segment size (K bytes)", segment_size_kb, step_segment_size));
    // Segment size and Super read ahead begin with S too, hence the 't'.
    items.push_back(
        with_letter(stripe_geometry("Stripe size (K bytes)", stripe_size_kb, step_stripe_size), 't'));
    if (current().external()) {
        items.push_back(on_off("Super read ahead", ctrl_params.io_opts, kSuperReadAhead));
        items.push_back(sector_size("Logical sector size (bytes)", ctrl_params.log_sector));
        items.push_back(sector_size("Physical sector size (bytes)", ctrl_params.phys_sector));
        items.push_back(on_off("True Verification of Data", ctrl_params.io_opts, kTrueVerification));
    }
    return items;
}

std::vector<ParamItem> scsi_xfer_params(int xfer_channel) {
    // One byte holds the rate, the tagging bit and the width bit of a channel, so the three items
    // share it. The index is not checked here.
    u8& channel = ctrl_params.chan_xfer[xfer_channel];
    const auto rate_text = [&channel] {
        const int rate = transfer_rate_mhz(channel);
        return rate ? format("%d MHz", rate) : "Async.";
    };
    return {{"Data transfer rate (MHz)", rate_text, [&channel] { channel = next_transfer_rate(channel); }},
            on_off("Command tagging", channel, kCommandTagging),
            {"SCSI data bus width", [&channel] { return channel & kNarrowBus ? "8 Bit" : "16 Bit"; },
             [&channel] { channel ^= kNarrowBus; }}};
}

std::vector<ParamItem> startup_params() {
    constexpr int kMostPerSpin = 8;
    // Lambdas without captures convert to the plain function pointers that stepping takes. The
    // return type must be spelled out as a reference, or a pick would have nothing to write to.
    const auto mode = []() -> u8& { return ctrl_params.spinup_mode; };
    const auto devices = []() -> u8& { return ctrl_params.devs_per_spin; };
    std::vector<ParamItem> items{
        {"Spin up option", [] { return spinup_mode_name(ctrl_params); },
         stepping(mode, kSpinUpAutomatic, current().external() ? kSpinUpOnCommand : kSpinUpOnPower, 1)},
        number("Number of devices per spin", devices, stepping(devices, 1, kMostPerSpin, 1))};
    if (current().external()) {
        items.push_back(delay(
            "Initial delay (seconds)", []() -> u8& { return initial_delay_s(ctrl_params); }, 0));
        items.push_back(with_letter(
            delay(
                "Sequence delay (seconds)", []() -> u8& { return sequence_delay_s(ctrl_params); }, 0),
            'd'));
    } else {
        items.push_back(delay(
            "Delay (seconds)", []() -> u8& { return ctrl_params.spin_delay_1; }, kSpinDelayStepS));
    }
    return items;
}

}  // namespace config
