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
bool sound_as_the_board_keeps(SYSFLASHDESCRIPTORTBL table, const std::string& file) {
    const auto kept = kept_boot_block(*TmpFlashDescTbl);
    SYSIMAGEDESCRIPTORTBL* const listed = find_descriptor(table, kBootBlock);
    if (kept && listed) *listed = *kept;
    const SYSIMAGEDESCRIPTORTBL* const unlisted = kept && !listed ? &*kept : nullptr;
    return sound_table(table, {flash_bound(), table_area(), qellib::curr_qel, unlisted}, file);
}

// Makes the table that came with the file tell the truth about a boot block that stays.
bool UpdateFlashDate(bool ProgramBootBlock) {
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
    return store_piece(image_base() + descriptor_area().Offset + place_in_table, bytes_of(*descriptor)) ||
           fail(kExitFailed);
}

}  // namespace

// A chip too small for the image has no top to use.
u32 image_base() {
    const u32 flash_size = current().flash_size;
    const bool on_top = current().device_id == pci::kMemoryBoard && flash_size > kSmallestWholeFlash;
    return on_top ? flash_size - kSmallestWholeFlash : 0;
}

Area table_area() { return {u64{image_base()} + descriptor_area().Offset, descriptor_area().Size}; }

bool spares_boot_block() {
    const bool spared = qellib::in_recovery(current());
    if (spared) print("Not programming the BootBlock...\n");
    return spared;
}

std::optional<SYSIMAGEDESCRIPTORTBL> kept_boot_block(const SYSFLASHDESCRIPTORTBL& board_table) {
    if (!qellib::in_recovery(current())) return std::nullopt;
    const auto listed = descriptors(board_table);
    const auto found = std::ranges::find(listed, kBootBlock, &SYSIMAGEDESCRIPTORTBL::RecordType);
    if (found != listed.end()) return *found;
    const FlashMapRecTag& row = GetFlashMapIndex(current().device_id, kBootBlock);
    return SYSIMAGEDESCRIPTORTBL{
        .Offset = image_base() + row.Offset, .Size = row.Size, .RecordType = kBootBlock};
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
    if (!sound_as_the_board_keeps(table, SrcFile)) return false;

    const u64 room = current().flash_size - image_base();
    for (u64 offset = 0; offset < std::min(room, fileSize); offset += kImageSize) {
        if (!read_fully(SrcFile, image(), offset, "Err")) return false;
        if (!store_ascending(image_base() + offset, image())) qel_error();
    }

    if (!UpdateFlashDate(!spares_boot_block())) print("UpdateFlashDate failed\n");
    return true;
}

}  // namespace upgrade
