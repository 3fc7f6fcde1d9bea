#include "upgrade/boards/whole_flash.h"

#include "platform/console.h"
#include "protocol/registers.h"
#include "qellib/470lib/table.h"
#include "upgrade/boards/descriptor_table.h"
#include "upgrade/boards/image_memory.h"
#include "upgrade/boards/table_listing.h"
#include "upgrade/console/ends.h"
#include "upgrade/files/flash_map.h"
#include "upgrade/files/staging.h"

namespace upgrade {
namespace {

using platform::print;
using qellib::current;

TableBuffer TmpFlashDescTbl;  // as it was before the file was stored over it

bool complain(const char* message) {
    print("%s", message);
    return fail(kExitFailed);
}

bool read_fully(const std::string& file, std::span<u8> into, u64 offset, const char* label) {
    const std::size_t count = ReadFile(file, into, offset);
    if (count < into.size())
        print("%s: To read 0x%zx bytes at offset 0x%lx, But read 0x%zx\n", label, into.size(), offset, count);
    return count == into.size();
}

const FlashMapRecTag& descriptor_area() { return GetFlashMapIndex(current().device_id, kDescriptorArea); }

bool ShowFileComponent(const std::string& SrcFile, SYSFLASHDESCRIPTORTBL& table) {
    if (!read_fully(SrcFile, image().first(descriptor_area().Size), descriptor_area().Offset, "Err0"))
        return false;
    std::ranges::copy(image().first(sizeof table), bytes_of(table).begin());
    print("\nDetails of the components present in the file %s\n", SrcFile.c_str());
    return ShowBinaryVersions(table, TableSource::file);
}

// Once programmed, the file's table is the board's, but for a boot block that stays: it takes the place
// of the one that the file lists, and it is in its place all the same where the file lists none.
bool sound_as_the_board_keeps(SYSFLASHDESCRIPTORTBL table, Area filled, const std::string& file) {
    const auto base = static_cast<u32>(filled.offset);
    const auto kept = kept_boot_block(*TmpFlashDescTbl, base, Storing::whole_flash);
    SYSIMAGEDESCRIPTORTBL* const listed = find_descriptor(table, kBootBlock);
    if (kept && listed) *listed = *kept;
    const SYSIMAGEDESCRIPTORTBL* const unlisted = kept && !listed ? &*kept : nullptr;
    return sound_table(table, {filled, table_area(base), qellib::curr_qel, unlisted}, file);
}

// Makes the table that came with the file tell the truth about a boot block that stays.
bool UpdateFlashDate(bool ProgramBootBlock, u32 base) {
    if (!ReadFlashDescTbl(SysFlashDescTbl)) return complain("UpdateFlashDate: Read Flash Desc Failed\n");
    SYSIMAGEDESCRIPTORTBL* descriptor = &SysFlashDescTbl->ImageDescriptor.front();
    if (!ProgramBootBlock) {
        descriptor = find_descriptor(*SysFlashDescTbl, kBootBlock);
        if (!descriptor) return complain("BootBlock record not found in the Image.\n");
        const SYSIMAGEDESCRIPTORTBL* const old = find_descriptor(*TmpFlashDescTbl, kBootBlock);
        if (!old) return complain("BootBlock record not found in the Flash.\n");
        *descriptor = *old;
    }
    const u32 place_in_table = platform::get_phy_addr(descriptor) - SysFlashDescTbl.address();
    return store_piece(base + descriptor_area().Offset + place_in_table, bytes_of(*descriptor)) ||
           fail(kExitFailed);
}

// Where the largest chip of a memory board in recovery would keep its flash.
u32 top_half() { return static_cast<u32>(flash_bound()) - kSmallestWholeFlash; }

// A memory board in recovery reports the flash of the smallest chip of its kind, whatever chip it has. Its
// own table shows where it keeps its flash: each component that it lists at its place in the flash map,
// counted from the start of a small chip or from the top half of the largest, says from where. Nothing if
// none does, or if they disagree.
std::optional<u32> base_shown_by(const SYSFLASHDESCRIPTORTBL& board_table) {
    std::optional<u32> shown;
    for (const SYSIMAGEDESCRIPTORTBL& component : descriptors(board_table)) {
        const FlashMapRecTag* const row = find_in_flash_map(current().device_id, component.RecordType);
        if (is_unused(component) || !row) continue;
        const u32 from = component.Offset - row->Offset;  // wraps below 0, and then counts for nothing
        if (from != 0 && from != top_half()) continue;
        if (shown && *shown != from) return std::nullopt;
        shown = from;
    }
    return shown;
}

bool is_memory_board_in_recovery() { return current().device_id == pci::kMemoryBoardInRecovery; }

// Where a whole-flash image goes: the one place that the board keeps its flash, if it shows only one.
std::optional<u32> image_base(const SYSFLASHDESCRIPTORTBL& board_table) {
    const std::vector<u32> bases = possible_bases(board_table);
    if (bases.size() != 1) return std::nullopt;
    return bases.front();
}

}  // namespace

std::vector<u32> possible_bases(const SYSFLASHDESCRIPTORTBL& board_table) {
    if (is_memory_board_in_recovery()) {
        if (const auto shown = base_shown_by(board_table)) return {*shown};
        return {0, top_half()};
    }
    // A chip too small for the image has no top to use.
    const u32 flash_size = current().flash_size;
    const bool on_top = current().device_id == pci::kMemoryBoard && flash_size > kSmallestWholeFlash;
    return {on_top ? flash_size - kSmallestWholeFlash : 0};
}

Area table_area(u32 base) { return {u64{base} + descriptor_area().Offset, descriptor_area().Size}; }

bool spares_boot_block() {
    const bool spared = qellib::in_recovery(current());
    if (spared) print("Not programming the BootBlock...\n");
    return spared;
}

std::optional<SYSIMAGEDESCRIPTORTBL> kept_boot_block(const SYSFLASHDESCRIPTORTBL& board_table, u32 base,
                                                     Storing storing) {
    const bool in_recovery = qellib::in_recovery(current());
    if (!in_recovery && storing == Storing::whole_flash) return std::nullopt;
    const auto listed = descriptors(board_table);
    const auto found = std::ranges::find(listed, kBootBlock, &SYSIMAGEDESCRIPTORTBL::RecordType);
    if (found != listed.end()) return in_recovery ? std::optional{*found} : std::nullopt;
    const FlashMapRecTag& row = GetFlashMapIndex(current().device_id, kBootBlock);
    return SYSIMAGEDESCRIPTORTBL{.Offset = base + row.Offset, .Size = row.Size, .RecordType = kBootBlock};
}

bool StoreFullImage(const std::string& SrcFile, u64 fileSize) {
    if (!ReadFlashDescTbl(TmpFlashDescTbl)) {
        print("StoreFullImage: REad Flash Desc Failed\n");
        qel_error();
    }
    SYSFLASHDESCRIPTORTBL table;
    if (!ShowFileComponent(SrcFile, table)) return false;
    if (current().flash_size < kSmallestWholeFlash) {
        print("The image in %s does not fit the flash of Controller#%d, 0x%x bytes\n", SrcFile.c_str(),
              qellib::curr_qel, current().flash_size);
        return false;
    }
    const auto base = image_base(*TmpFlashDescTbl);
    if (!base) {
        print(
            "Controller#%d does not show in its table where it keeps its flash; the image of a whole flash is "
            "not stored\n",
            qellib::curr_qel);
        return false;
    }
    // A memory board in recovery keeps as much flash as a whole image fills, from where its table shows.
    // Only what is stored may be described: a place beyond it would send the board to bytes of no image.
    const u64 end = is_memory_board_in_recovery() ? *base + kSmallestWholeFlash : current().flash_size;
    const Area filled{*base, std::min(end - *base, fileSize)};
    if (!sound_as_the_board_keeps(table, filled, SrcFile)) return false;

    for (u64 offset = 0; offset < filled.size; offset += kImageSize) {
        if (!read_fully(SrcFile, image(), offset, "Err")) return false;
        if (!store_ascending(*base + offset, image())) qel_error();
    }

    if (!UpdateFlashDate(!spares_boot_block(), *base)) print("UpdateFlashDate failed\n");
    return true;
}

}  // namespace upgrade
