// The utility's own image of a configuration, which holds either of the controller's two forms.
#pragma once

#include <algorithm>
#include <span>

#include "platform/types.h"
#include "protocol/configuration.h"

namespace config {

// Also the first part of a backup file, so its layout is fixed.
struct CONFIG_IMAGE {
    u8 drive_count;
    std::array<u8, 3> reserved;
    std::array<SYS_DRIVE, kMaxSysDrives> drives;
    std::array<P_D_E, kMaxDevices> devices;  // by position

    std::span<const SYS_DRIVE> sys_drives() const { return std::span{drives}.first(drive_count); }
};
static_assert(sizeof(CONFIG_IMAGE) == 14404);

inline constexpr int kMaxPacks = 32;

// Whether the current controller gave its configuration in the newer form.
extern bool format32;
inline int max_sys_drives() { return format32 ? kMaxSysDrives : kOlderSysDrives; }  // and packs

// The older form has no entry for a target above 6, so it could not remember that such a disk is in use.
bool form_has_entry(int position);

// Whatever a form holds, reading it stays inside both records; `find_defect` judges the result.
CONFIG_IMAGE from_new_config(const NEW_CONFIG& form);
NEW_CONFIG to_new_config(const CONFIG_IMAGE& image);
CONFIG_IMAGE old_config_copy(const OLD_CONFIG& form);
OLD_CONFIG old_config_copy(const CONFIG_IMAGE& image);

int position_of(const SD_SPAN& span);

// Calls `visit` with every span of every arm.
void for_each_span(const SYS_DRIVE& drive, auto visit) {
    for (const SD_ARM& arm : std::span{drive.arms}.first(drive.vdrives))
        for (const SD_SPAN& span : std::span{arm.spans}.first(arm.span_count)) visit(span);
}

bool drive_in_sys_drive(int position, const SYS_DRIVE& drive);

// The first block of the disk behind everything that system drives have on it; 0 if they have nothing.
u32 first_free_block(const CONFIG_IMAGE& image, int position);
bool holds_sys_drive(const CONFIG_IMAGE& image, int position);

// A disk with a system drive on it is never taken for a free one, whatever its entry says.
inline bool is_configured(const CONFIG_IMAGE& image, int position) {
    return image.devices[position].present || holds_sys_drive(image, position);
}

}  // namespace config
