#include "upgrade/boards/blank.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/console.h"
#include "protocol/registers.h"
#include "qellib/flash.h"
#include "upgrade/boards/descriptor_table.h"
#include "upgrade/console/ends.h"
#include "upgrade/files/flash_map.h"
#include "upgrade/files/staging.h"
#include "upgrade/files/trzimg.h"

namespace upgrade {
namespace {

using namespace qellib;
using flash_chip::kBlockSize;
using platform::print;

constexpr u16 kDeviceId = pci::kBridgeBoard;
constexpr u32 kFlashSize = 0x100000;  // all that the flash map of these boards covers

// The table that a record puts on the board becomes the one that its firmware goes by. The chip reads as
// erased behind the record's data.
bool sound_table_in(const Record& record, int number) {
    SYSFLASHDESCRIPTORTBL table;
    std::ranges::fill(bytes_of(table), flash_chip::kErased);
    const auto bytes = bytes_of(table).first(std::min<std::size_t>(record.data_size(), sizeof table));
    if (ReadFile(record.file, bytes, record.data_offset()) < bytes.size()) refuse(record);
    const FlashMapRecTag& row = GetFlashMapIndex(kDeviceId, kDescriptorArea);
    return sound_table(table, {{0, kFlashSize}, {row.Offset, row.Size}, number}, record.file);
}

// Nothing stands between a record and the chip, so every file is judged before the first erase. A record
// for another board is the last one taken from its file. No value if some bytes have no header, or a
// table is unsound, which is said.
std::optional<std::vector<Record>> checked_records(std::span<const std::string> files, int number) {
    std::vector<Record> records;
    for (const std::string& file : files) {
        Record record = GetImageHeader(file);
        for (; record.found == Found::record; record = next_record(record)) {
            records.push_back(record);
            if (!CheckAdpDevId(kDeviceId, record)) break;
            const u32 room = GetFlashMapIndex(kDeviceId, record.type()).Size;
            if (record.data_size() == 0) refuse(record);
            if (!fits_its_place(record, room, number)) return std::nullopt;
            if (record.type() == kDescriptorArea && !sound_table_in(record, number)) return std::nullopt;
        }
        if (record.found == Found::no_header) {
            print("Cannot determine where to flash the binary\n");
            return std::nullopt;
        }
    }
    return records;
}

FlashChip map_flash(const PCI_INFO& board) {
    Write32BitPciConfigValue(board, pci::kExpansionRom, board.MemoryBaseAddr1 | pci::kExpansionRomEnable);
    print("\nMapping Flash to Physical Address %xH",
          Read32BitPciConfigValue(board, pci::kExpansionRom) & ~pci::kExpansionRomEnable);
    return {.ControlReg = board.MemoryBaseAddr0, .FlashBase = board.MemoryBaseAddr1};
}

bool succeeded(FlashResult result, const char* operation, u32 block) {
    if (result == FlashResult::success) return true;
    print("\nError in %s Block %xH Status %xH", operation, block, static_cast<unsigned>(result));
    return fail(kExitFailed);
}

// The other component in a block that two of them share.
const FlashMapRecTag* neighbour_in(u32 block, const FlashMapRecTag& row) {
    for (const FlashMapRecTag& other : flash_map(kDeviceId))
        if (other.Type != row.Type && other.Offset / kBlockSize == block) return &other;
    return nullptr;
}

// What the chip holds there, without the erased bytes at its end.
std::span<const u8> read_component(FlashChip chip, const FlashMapRecTag& row) {
    auto bytes = image().first(row.Size);
    Read08BitsFlashBlock(chip, row.Offset, bytes);
    while (!bytes.empty() && bytes.back() == flash_chip::kErased) bytes = bytes.first(bytes.size() - 1);
    return bytes;
}

// The chip erases whole blocks only, so a neighbour is read first and put back.
bool erase_for(FlashChip chip, const FlashMapRecTag& row, u32 block) {
    const FlashMapRecTag* const neighbour = neighbour_in(block, row);
    const auto kept = neighbour ? read_component(chip, *neighbour) : std::span<const u8>{};
    print("\nErasing Flash BlockNo %xH", block);
    if (!succeeded(Erase08BitsFlashBlock(chip, block * kBlockSize), "Erasing", block)) return false;
    return kept.empty() ||
           succeeded(Program08BitsFlashBlock(chip, neighbour->Offset, kept), "Programming", block);
}

bool write_record(FlashChip chip, const Record& record) {
    const FlashMapRecTag& row = GetFlashMapIndex(kDeviceId, record.type());
    const u32 size = record.data_size();
    for (u32 block = row.Offset / kBlockSize; block <= (row.Offset + size - 1) / kBlockSize; ++block)
        if (!erase_for(chip, row, block)) return false;

    print("\nProgramming %xH bytes of image", size);
    for (u32 done = 0; done < size; done += kBlockSize) {
        const auto piece = image().first(std::min(kBlockSize, size - done));
        if (ReadFile(record.file, image().first(kBlockSize), record.data_offset() + done) < piece.size()) {
            print("file read error\n");
            return fail(kExitBadFile);
        }
        if (!succeeded(Program08BitsFlashBlock(chip, row.Offset + done, piece), "Programming",
                       done / kBlockSize))
            return false;
    }
    return true;
}

}  // namespace

bool BlankFlashOneCard(int number, const PCI_INFO& board, std::span<const std::string> ImageInfo) {
    const FlashChip chip = map_flash(board);
    const auto records = checked_records(ImageInfo, number);
    if (!records) return fail(kExitBadFile);

    bool written = false;
    for (const Record& record : *records) {
        if (!CheckAdpDevId(kDeviceId, record)) {
            report_other_board(kDeviceId, record);
            continue;
        }
        if (!write_record(chip, record)) return false;
        written = true;
    }
    return written || fail(kExitBadFile);
}

}  // namespace upgrade
