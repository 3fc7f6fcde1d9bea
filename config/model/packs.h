// Packs of the working copy: making, arranging and cancelling them.
#pragma once

#include "config/model/copies.h"

namespace config {

// A ready or standby disk that the configuration form has room for.
bool can_join_pack(int position);

// Marks the disk as that member of that pack; the pack's own record is the caller's business.
void take_into_pack(int position, PackSlot slot);

u32 smallest_usable_size(const std::vector<int>& members);

// Disks already taken become the next pack.
void define_pack(const std::vector<int>& members);

bool pack_arranged(int pack);
bool pack_in_use(int pack);  // some system drive lies on one of its disks

// Frees its disks, removes the system drives that lie on them, and renumbers the packs behind it.
void remove_pack(int pack);

// Whether a drive reaches into the last pack from an earlier one, or out of it.
bool last_pack_spanned();

// The same members, with neighbours on different channels where that can be done.
std::vector<int> order_by_channel(std::vector<int> members);

}  // namespace config
