/*
 * Converts both of the controller's configuration forms to and from CONFIG_IMAGE, and answers from
 * an image which disks and blocks the system drives use. The newer form lists each span once with
 * the disks of all its arms, while the image gives each arm its own spans, so those conversions
 * swap the two nestings. The older form shares the image's drive and device records, which are
 * copied as they are. Reading limits the copying, not the counts it reports, so an image just read
 * must pass `find_defect` before the span helpers walk it.
 */
#include "config/model/image.h"

#include "config/access/table.h"

namespace config {

bool format32 = false;

namespace {

// Calls `visit` with channel, target and position of each entry that both the form and the image have.
void for_each_entry(int form_channels, int form_targets, auto visit) {
    for (int channel = 0; channel < form_channels; ++channel)
        for (int target = 0; target < std::min<int>(form_targets, current().targets); ++target)
            visit(channel, target, position_of(channel, target));
}

// Only the loops are limited to kMaxArms and kMaxSpans. The arm and span counts are stored as
// read, so that an impossible count is still there for `find_defect` to refuse.
SYS_DRIVE from_new_drive(const NEW_SYS_DRIVE& from) {
    SYS_DRIVE drive{from.state, from.raid, from.arm_count,
                    from.init_mark == kInitialized ? kInitialized : kNotInitialized};
    for (int k = 0; k < std::min<int>(from.arm_count, kMaxArms); ++k) {
        drive.arms[k].span_count = from.span_count;
        for (int j = 0; j < std::min<int>(from.span_count, kMaxSpans); ++j) {
            const NEW_SPAN& span = from.spans[j];
            drive.arms[k].spans[j] = {
                channel_of(span.devices[k]), target_of(span.devices[k]), {}, span.first_block, span.blocks};
        }
    }
    return drive;
}

// Needs an image whose counts are in range, since nothing is limited here. The form has one first
// block and length per span for all arms, and these come from arm 0.
NEW_SYS_DRIVE to_new_drive(const SYS_DRIVE& from) {
    const SD_ARM& first_arm = from.arms[0];
    NEW_SYS_DRIVE drive{from.state, {}, from.raid, from.vdrives, first_arm.span_count};
    if (from.init_mark == kInitialized) drive.init_mark = kInitialized;
    for (int j = 0; j < first_arm.span_count; ++j) {
        drive.spans[j] = {first_arm.spans[j].first_block, first_arm.spans[j].blocks};
        for (int k = 0; k < from.vdrives; ++k)
            drive.spans[j].devices[k] =
                device_address(from.arms[k].spans[j].channel, from.arms[k].spans[j].target);
    }
    return drive;
}

}  // namespace

bool form_has_entry(int position) { return format32 || target_at(position) < kOlderTargets; }

// An excessive drive_count is kept although fewer drives are copied; `sys_drives()` would then
// reach past the array, so it must not be called before the count is checked.
CONFIG_IMAGE from_new_config(const NEW_CONFIG& form) {
    CONFIG_IMAGE image{form.drive_count};
    for (int n = 0; n < std::min<int>(form.drive_count, kMaxSysDrives); ++n)
        image.drives[n] = from_new_drive(form.drives[n]);
    for_each_entry(current().channels, kMaxTargets, [&](int channel, int target, int position) {
        const PHYS_DRV& entry = form.devices[channel][target];
        image.devices[position] = {.present = entry.present,
                                   .type = entry.type,
                                   .status = entry.status,
                                   .size = entry.configured_size};
    });
    return image;
}

NEW_CONFIG to_new_config(const CONFIG_IMAGE& image) {
    NEW_CONFIG form{image.drive_count};
    // Just the drives within drive_count are written; the form's other slots keep their initial
    // value.
    std::ranges::transform(image.sys_drives(), form.drives.begin(), to_new_drive);
    for_each_entry(current().channels, kMaxTargets, [&](int channel, int target, int position) {
        const P_D_E& entry = image.devices[position];
        form.devices[channel][target] = {.present = entry.present,
                                         .type = entry.type,
                                         .status = entry.status,
                                         .configured_size = entry.size};
    });
    return form;
}

CONFIG_IMAGE old_config_copy(const OLD_CONFIG& form) {
    CONFIG_IMAGE image{form.drive_count, form.reserved};
    // Every slot of the older form is taken over, including those behind drive_count.
    std::ranges::copy(form.drives, image.drives.begin());
    for_each_entry(kMaxChannels, kOlderTargets, [&](int channel, int target, int position) {
        image.devices[position] = form.devices[channel][target];
    });
    return image;
}

OLD_CONFIG old_config_copy(const CONFIG_IMAGE& image) {
    OLD_CONFIG form{image.drive_count, image.reserved};
    // The older form's own size sets the number copied, whatever drive_count says. Slots behind
    // the count are written too, so stale drives there would reach the controller's record.
    std::copy_n(image.drives.begin(), form.drives.size(), form.drives.begin());
    for_each_entry(kMaxChannels, kOlderTargets, [&](int channel, int target, int position) {
        form.devices[channel][target] = image.devices[position];
    });
    return form;
}

int position_of(const SD_SPAN& span) { return position_of(span.channel, span.target); }

bool drive_in_sys_drive(int position, const SYS_DRIVE& drive) {
    bool found = false;
    for_each_span(drive, [&](const SD_SPAN& span) { found |= position_of(span) == position; });
    return found;
}

// Gaps between drives are not found. With spans at 0 and 5000, each of 1000 blocks, the result is
// 6000, although 1000 to 4999 are unused. The sum is 32 bits wide and relies on `find_defect`
// having refused spans that end beyond that.
u32 first_free_block(const CONFIG_IMAGE& image, int position) {
    u32 end = 0;
    for (const SYS_DRIVE& drive : image.sys_drives()) {
        for_each_span(drive, [&](const SD_SPAN& span) {
            if (position_of(span) == position) end = std::max(end, span.first_block + span.blocks);
        });
    }
    return end;
}

bool holds_sys_drive(const CONFIG_IMAGE& image, int position) {
    return std::ranges::any_of(image.sys_drives(),
                               [&](const SYS_DRIVE& drive) { return drive_in_sys_drive(position, drive); });
}

}  // namespace config
