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

// Whether a disk whose last block has this address holds all that the image puts on it with this
// reserve behind it. Spans end no later than the last block address less the reserve, as every size made
// here does.
bool room_behind(const CONFIG_IMAGE& image, int position, u32 reserve, u32 last_block) {
    return blocks_taken(image, position) + reserve <= u64{last_block};
}

// Whether the image holds the disk online, and the controller, whose configuration `held` is, has not
// taken it out of its array since: a disk that it holds dead may have been replaced.
bool held_online(const CONFIG_IMAGE& image, const CONFIG_IMAGE& held, int position) {
    const P_D_E &entry = image.devices[position], &now = held.devices[position];
    return entry.present && entry.status == ONL && (!now.present || now.status == ONL);
}

// The layout is stored nowhere, and a disk's state of the moment says little of it: a disk that served its
// array when the run first read the controller's configuration still holds its spans where that layout
// put them after a job or Kill Drive has taken it out, while a disk held dead then may have been replaced
// by one of any size. So the disks that tell are chosen once a run, from that first configuration: those
// it holds online, or every disk it holds where it holds none online. Each keeps the size that it showed
// when first measured, so the layout of a configuration can only go from the new one to the old one as
// the disks that were spinning up show theirs.
struct LayoutVoters {
    bool chosen = false;
    std::array<bool, kMaxDevices> voting{};
    std::array<std::optional<u32>, kMaxDevices> last_block;  // once measured
};

std::array<LayoutVoters, kMaxControllers> layout_voters;  // by controller

std::optional<u32> measured_last_block(int position) {
    if (scan_state[position] != RDY) return std::nullopt;
    return dev_info[position].capacity;
}

// What each disk that tells has shown of its size: the voters chosen, or, where the controller has held no
// configuration in this run, the disks that the judged image holds online, while the controller does not
// hold them dead.
std::array<std::optional<u32>, kMaxDevices> sizes_told(const CONFIG_IMAGE& image, const CONFIG_IMAGE& held) {
    LayoutVoters& voters = layout_voters[curr_qel];
    if (voters.chosen) {
        for (int position = 0; position < position_count(); ++position)
            if (voters.voting[position] && !voters.last_block[position])
                voters.last_block[position] = measured_last_block(position);
        return voters.last_block;
    }
    bool any_online = false;
    for (int position = 0; position < position_count(); ++position)
        any_online |= held_online(image, held, position);
    std::array<std::optional<u32>, kMaxDevices> told;
    for (int position = 0; position < position_count(); ++position)
        if (!any_online || held_online(image, held, position)) told[position] = measured_last_block(position);
    return told;
}

// A configuration that reaches into the larger reserve of the disks that tell, and leaves them room for
// the smaller one, was made with the old layout. A disk that has not shown its size, or that cannot serve
// even in the old layout, tells nothing, so an array whose disks have not shown their size stays in the
// new layout, the one with the larger reserve.
bool reserves_fit_new_layout(const CONFIG_IMAGE& image, const CONFIG_IMAGE& held) {
    const auto told = sizes_told(image, held);
    for (int position = 0; position < position_count(); ++position) {
        if (!image.devices[position].present || !told[position]) continue;
        if (room_behind(image, position, kOldLayoutReserve, *told[position]) &&
            !room_behind(image, position, kNewLayoutReserve, *told[position]))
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

bool disk_can_serve(const CONFIG_IMAGE& image, int position, bool in_new_layout) {
    const auto last_block = measured_last_block(position);
    return last_block && room_behind(image, position, layout_reserve(in_new_layout), *last_block);
}

void choose_layout_voters(const CONFIG_IMAGE& image) {
    LayoutVoters& voters = layout_voters[curr_qel];
    if (voters.chosen || image.drive_count == 0) return;
    voters.chosen = true;
    for (const bool online_only : {true, false}) {
        for (int position = 0; position < position_count(); ++position) {
            const P_D_E& entry = image.devices[position];
            voters.voting[position] = entry.present && (!online_only || entry.status == ONL);
            if (voters.voting[position]) voters.last_block[position] = measured_last_block(position);
        }
        if (std::ranges::find(voters.voting, true) != voters.voting.end()) return;
    }
}

std::vector<int> unmeasured_layout_voters(const CONFIG_IMAGE& image) {
    const LayoutVoters& voters = layout_voters[curr_qel];
    std::vector<int> unmeasured;
    for (int position = 0; position < position_count(); ++position) {
        const P_D_E& entry = image.devices[position];
        const bool votes = voters.chosen ? voters.voting[position] && !voters.last_block[position]
                                         : entry.present && entry.status == ONL;
        if (votes && !measured_last_block(position)) unmeasured.push_back(position);
    }
    return unmeasured;
}

void set_layout(bool use_new_layout) {
    new_layout = use_new_layout;
    set_usable_sizes(0, position_count());
}

const char* short_state_name(u8 state) { return name_of(state).short_name; }
const char* long_state_name(u8 state) { return name_of(state).long_name; }

}  // namespace config
