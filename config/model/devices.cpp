#include "config/model/devices.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

#include "config/access/table.h"
#include "config/model/size_table.h"
#include "config/model/sizes.h"
#include "config/options/options.h"
#include "platform/files.h"

namespace config {

std::array<DEV_INFO, kMaxDevices> dev_info;
std::array<DeviceState, kMaxDevices> scan_state;

namespace {

struct StateName {
    u8 state;
    const char *short_name, *long_name;
};

constexpr StateName kStateNames[] = {
    {DED, "DED", "DEAD"},    {WOL, "WOL", "WRITE ONLY"}, {ONL, "ONL", "ONLINE"}, {RDY, "RDY", "READY"},
    {OFL, "OFL", "OFFLINE"}, {FMT, "FMT", "FORMAT"},     {TAP, "TAP", "TAPE"},   {CDR, "CDR", "CDROM"},
    {UNF, "UNF", "ABSENT"},  {SBY, "SBY", "STANDBY"},
};

StateName name_of(u8 state) {
    const auto found = std::ranges::find(kStateNames, state, &StateName::state);
    return found != std::end(kStateNames) ? *found : StateName{state, "", ""};
}

// What the image puts on the disk: the size its entry records, or more where its spans reach further.
u64 blocks_taken(const CONFIG_IMAGE& image, int position) {
    return std::max<u32>(image.devices[position].size, first_free_block(image, position));
}

// Whether the image holds the disk online, and the controller, whose configuration `held` is, has not
// taken it out of its array since: a disk that it holds dead may have been replaced.
bool held_online(const CONFIG_IMAGE& image, const CONFIG_IMAGE& held, int position) {
    const P_D_E &entry = image.devices[position], &now = held.devices[position];
    return entry.present && entry.status == ONL && (!now.present || now.status == ONL);
}

// A configuration that reaches into the larger reserve of the disks that hold it was made with the old
// layout. While it holds any disk online, only those tell, whether or not a start could measure them: a
// replacement not yet rebuilt or a killed disk may be any size. A disk that is not measured, or that
// cannot serve even in the old layout, tells nothing, so an array whose disks have not shown their size
// stays in the new layout, the one with the larger reserve.
bool reserves_fit_new_layout(const CONFIG_IMAGE& image, const CONFIG_IMAGE& held) {
    bool any_online = false;
    for (int position = 0; position < position_count(); ++position)
        any_online |= held_online(image, held, position);
    for (int position = 0; position < position_count(); ++position) {
        const bool votes =
            image.devices[position].present && (!any_online || held_online(image, held, position));
        if (votes && disk_can_serve(image, position, false) && !disk_can_serve(image, position, true))
            return false;
    }
    return true;
}

// So was one with spans that are no multiple of the larger chunk.
bool spans_fit_new_layout(const CONFIG_IMAGE& image) {
    bool aligned = true;
    for (const SYS_DRIVE& drive : image.sys_drives())
        for_each_span(drive, [&](const SD_SPAN& span) {
            aligned &= (span.blocks - span.first_block) % kLargeChunk == 0;
        });
    return aligned;
}

// The table may be large, so it is read once for a pass and only when a disk can take a size from it.
u32 usable_size(int position, std::optional<std::string>& size_table) {
    const DEV_INFO& disk = dev_info[position];
    const u32 reserve = layout_reserve(new_layout);
    if (scan_state[position] != RDY || disk.capacity < reserve) return 0;
    if (!size_table) size_table = platform::read_text_file(kSizeTableFile).value_or("");
    const u32 measured_mb = (disk.capacity - reserve) >> mb_shift();
    return std::min(measured_mb, lookup_size_file(disk.product, *size_table).value_or(measured_mb))
           << mb_shift();
}

}  // namespace

void set_usable_sizes(std::span<const int> positions) {
    std::optional<std::string> size_table;
    for (const int position : positions)
        if (dev_info[position].present) dev_info[position].usable_size = usable_size(position, size_table);
}

void set_usable_sizes(int first_position, int count) {
    std::vector<int> positions(count);
    std::iota(positions.begin(), positions.end(), first_position);
    set_usable_sizes(positions);
}

bool made_in_new_layout(const CONFIG_IMAGE& image, const CONFIG_IMAGE& held) {
    return !options.force_old_format && reserves_fit_new_layout(image, held) && spans_fit_new_layout(image);
}

u32 layout_reserve(bool in_new_layout) { return in_new_layout ? kNewLayoutReserve : kOldLayoutReserve; }

// The spans end no later than the last block address less the reserve, as every size made here does.
bool disk_can_serve(const CONFIG_IMAGE& image, int position, bool in_new_layout) {
    return scan_state[position] == RDY &&
           blocks_taken(image, position) + layout_reserve(in_new_layout) <= u64{dev_info[position].capacity};
}

void set_layout(bool use_new_layout) {
    new_layout = use_new_layout;
    set_usable_sizes(0, position_count());
}

const char* short_state_name(u8 state) { return name_of(state).short_name; }
const char* long_state_name(u8 state) { return name_of(state).long_name; }

}  // namespace config
