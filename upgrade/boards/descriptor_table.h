// The current controller's flash descriptor table. It is read from and written to the image memory, so
// a change reaches the flash only with ProgramVorrelinImage.
#pragma once

#include <algorithm>
#include <span>
#include <string>

#include "platform/memory.h"
#include "protocol/flash.h"

namespace upgrade {

using TableBuffer = platform::Resident<SYSFLASHDESCRIPTORTBL>;
extern TableBuffer SysFlashDescTbl;

// These set ExitCode when they fail.
[[nodiscard]] bool ReadFlashDescTbl(TableBuffer& table);
[[nodiscard]] bool write_table(TableBuffer& table);
[[nodiscard]] bool WriteFlashDescTbl(TableBuffer& table);  // with today as the date of manufacture
[[nodiscard]] bool ProgramVorrelinImage(bool ProgramBootBlk);

// Those in use. The count comes from a flash or a file, and may be anything.
auto descriptors(auto& table) {
    const std::span all{table.ImageDescriptor};
    return all.first(std::min<std::size_t>(table.NoofImages, all.size()));
}

SYSIMAGEDESCRIPTORTBL* find_descriptor(SYSFLASHDESCRIPTORTBL& table, u8 type);

// Cleared or erased: it holds nothing, and has a type that no component is ever stored under.
bool is_unused(const SYSIMAGEDESCRIPTORTBL& descriptor);

// A stretch of the image memory, or of a blank board's chip. Wide enough that no place and size wrap round.
struct Area {
    u64 offset, size;
};

// Whether the area lies in a flash of that size. A place at its end or beyond has no room even for
// nothing: whatever is stored there later runs past it.
bool lies_in(Area area, u64 flash_size);
bool lies_in(Area area, Area flash);  // the same, in the part of a flash that begins at its offset
bool fits_in_flash(const SYSIMAGEDESCRIPTORTBL& descriptor, u64 size);  // the current controller's

// How far a place may reach in the current controller's flash. A board in recovery runs only its boot
// block, which cannot tell the size of the chip, so the largest that its kind is built with bounds it.
u64 flash_bound();

// Storing into one would change the other: one begins where the other does, or inside the other's bytes.
// An empty place is taken all the same, by whatever is stored there next.
bool collide(Area one, Area other);

// The first descriptor in use but `own` that collides with the area, or else the boot block's place that
// the program command spares, where nothing but all of a boot block may lie; null if none does.
const SYSIMAGEDESCRIPTORTBL* collides_with(const SYSFLASHDESCRIPTORTBL& table, Area area,
                                           const SYSIMAGEDESCRIPTORTBL* own = nullptr,
                                           const SYSIMAGEDESCRIPTORTBL* spared = nullptr);

// The flash that a table is about to describe.
struct FlashToDescribe {
    Area filled;  // all that the table may describe: what is stored with it
    Area table;
    int controller;                                 // as the operator numbers it
    const SYSIMAGEDESCRIPTORTBL* spared = nullptr;  // stays as the flash holds it, whatever the table says
};

// Once it is a board's, a table sends every later component where it says, so it must not put one
// outside the flash, into the table itself or into another. Says which, and of which file, if it does.
bool sound_table(const SYSFLASHDESCRIPTORTBL& table, const FlashToDescribe& flash, const std::string& file);

// Into the three fields of a date.
void stamp_today(u8& month, u8& day, le16& year);

}  // namespace upgrade
