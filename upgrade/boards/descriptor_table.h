// The current controller's flash descriptor table. It is read from and written to the image memory, so
// a change reaches the flash only with ProgramVorrelinImage.
#pragma once

#include <algorithm>
#include <span>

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

// Whether that many bytes from the descriptor's place lie in the current controller's flash. A place at
// its end or beyond has no room even for nothing: whatever is stored there later runs past it.
bool fits_in_flash(const SYSIMAGEDESCRIPTORTBL& descriptor, u64 size);

// Into the three fields of a date.
void stamp_today(u8& month, u8& day, le16& year);

}  // namespace upgrade
