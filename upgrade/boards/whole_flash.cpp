#include "upgrade/boards/whole_flash.h"

#include <optional>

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

// The descriptor with which the date fix-up describes the boot block that stays: the board's own, at the
// place that the program command spares. A board keeps its boot block there also where its table lists it
// elsewhere; the image has just been stored over the place that the table names, and a table that still
// named it would send the next boot block, and the listing of the flash, to those bytes. Nothing if the
// board's table lists no boot block.
std::optional<SYSIMAGEDESCRIPTORTBL> boot_block_that_stays(u32 base) {
    const SYSIMAGEDESCRIPTORTBL* const listed = find_descriptor(*TmpFlashDescTbl, kBootBlock);
    if (!listed) return std::nullopt;
    SYSIMAGEDESCRIPTORTBL stays = *listed;
    const SYSIMAGEDESCRIPTORTBL spared = spared_place(base);
    if (!lies_in({stays.Offset, stays.Size}, {spared.Offset, spared.Size})) {
        stays.Offset = spared.Offset;
        stays.Size = std::min<u32>(stays.Size, spared.Size);
    }
    return stays;
}

// Once programmed, the file's table is the board's: as it is written where the date fix-up fails, and with
// the boot block that the board's table lists in the place of the file's where the fix-up succeeds. Both
// must be sound, and where the boot block stays, with nothing but a boot block on its place.
bool sound_as_the_board_keeps(SYSFLASHDESCRIPTORTBL table, Area filled, const std::string& file) {
    const auto base = static_cast<u32>(filled.offset);
    const SYSIMAGEDESCRIPTORTBL spared = spared_place(base);
    const bool spares = !programs_boot_blocks();
    const FlashToDescribe flash{filled, table_area(base), qellib::curr_qel, spares ? &spared : nullptr};
    if (spares) {
        SYSFLASHDESCRIPTORTBL fixed_up = table;
        SYSIMAGEDESCRIPTORTBL* const listed = find_descriptor(fixed_up, kBootBlock);
        const auto stays = boot_block_that_stays(base);
        if (listed && stays) {
            *listed = *stays;
            if (!sound_table(fixed_up, flash, file)) return false;
        }
    }
    return sound_table(table, flash, file);
}

// Makes the table that came with the file tell the truth about a boot block that stays.
bool UpdateFlashDate(bool ProgramBootBlock, u32 base) {
    if (!ReadFlashDescTbl(SysFlashDescTbl)) return complain("UpdateFlashDate: Read Flash Desc Failed\n");
    SYSIMAGEDESCRIPTORTBL* descriptor = &SysFlashDescTbl->ImageDescriptor.front();
    if (!ProgramBootBlock) {
        descriptor = find_descriptor(*SysFlashDescTbl, kBootBlock);
        if (!descriptor) return complain("BootBlock record not found in the Image.\n");
        const auto stays = boot_block_that_stays(base);
        if (!stays) return complain("BootBlock record not found in the Flash.\n");
        *descriptor = *stays;
    }
    const u32 place_in_table = platform::get_phy_addr(descriptor) - SysFlashDescTbl.address();
    return store_piece(base + descriptor_area().Offset + place_in_table, bytes_of(*descriptor)) ||
           fail(kExitFailed);
}

// Where the largest chip of a memory board in recovery would keep its flash.
u32 top_half() { return static_cast<u32>(flash_bound()) - kSmallestWholeFlash; }

// Which of the places from which a memory board in recovery may keep its flash its own table shows: the
// start of a small chip, the top half of the largest, or both. Each component that it lists at its place in
// the flash map, counted from one of them, shows that one. A table that cannot be read as one shows none.
struct Shown {
    bool start = false, top = false;
};

Shown places_shown_by(const SYSFLASHDESCRIPTORTBL& board_table) {
    Shown shown;
    if (board_table.Signature != kDescriptorTableSignature) return shown;
    for (const SYSIMAGEDESCRIPTORTBL& component : descriptors(board_table)) {
        const FlashMapRecTag* const row = find_in_flash_map(current().device_id, component.RecordType);
        if (is_unused(component) || !row) continue;
        const u32 from = component.Offset - row->Offset;  // wraps below 0, and then counts for nothing
        shown.start |= from == 0;
        shown.top |= from == top_half();
    }
    return shown;
}

bool is_memory_board_in_recovery() { return current().device_id == pci::kMemoryBoardInRecovery; }

// Where a whole-flash image goes. A memory board in recovery whose table shows no place is taken for the
// usual chip, whose flash begins at its start; one whose table shows both cannot be told.
std::optional<u32> image_base(const SYSFLASHDESCRIPTORTBL& board_table) {
    if (!is_memory_board_in_recovery()) return possible_bases(board_table).front();
    const Shown shown = places_shown_by(board_table);
    if (shown.start && shown.top) return std::nullopt;
    return shown.top ? top_half() : 0;
}

}  // namespace

std::vector<u32> possible_bases(const SYSFLASHDESCRIPTORTBL& board_table) {
    if (is_memory_board_in_recovery()) {
        const Shown shown = places_shown_by(board_table);
        if (shown.start != shown.top) return {shown.top ? top_half() : 0};
        return {0, top_half()};
    }
    // A chip too small for the image has no top to use.
    const u32 flash_size = current().flash_size;
    const bool on_top = current().device_id == pci::kMemoryBoard && flash_size > kSmallestWholeFlash;
    return {on_top ? flash_size - kSmallestWholeFlash : 0};
}

Area table_area(u32 base) { return {u64{base} + descriptor_area().Offset, descriptor_area().Size}; }

bool programs_boot_blocks() {
    const u16 id = current().device_id;
    return id == pci::kMemoryBoard || id == pci::kBridgeBoard;
}

bool spares_boot_block() {
    const bool spared = !programs_boot_blocks();
    if (spared) print("Not programming the BootBlock...\n");
    return spared;
}

SYSIMAGEDESCRIPTORTBL spared_place(u32 base) {
    const FlashMapRecTag& row = GetFlashMapIndex(current().device_id, kBootBlock);
    return {.Offset = base + row.Offset, .Size = row.Size, .RecordType = kBootBlock};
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
