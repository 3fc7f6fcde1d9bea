/*
 * Models the flash chip: where its components lie, what it holds from the factory and what a
 * stored image says about the board. At construction as_flashed corrects the description from the
 * kept flash, so that new firmware shows after a restart. Flash loads the contents on first use
 * and stores them on commit; the image is a separate copy, which commit does not write. Boards
 * with a known layout carry a descriptor table, and for the rest the version is found by searching
 * for a tag.
 */
#include "sim/firmware/flash.h"

#include <algorithm>
#include <string_view>

namespace sim {
namespace {

constexpr const char* kSection = "flash";
constexpr u16 kInRecovery = 0x01;  // in the device id of a memory-mapped board or a bridge
constexpr u32 kMemoryBoardSize = 0x80000, kBridgeSize = 0x100000;
constexpr u32 kSingleEeprom = 0x20000, kDualEeprom = 0x40000;

constexpr u32 kSignature = 0x544F525A;
constexpr std::size_t kDescriptorCount = 10, kFirstDescriptor = 32, kDescriptorSize = 64;
constexpr u8 kMaxDescriptors = 5, kFirmwareType = 2;
constexpr std::size_t kType = 8, kVersion = 12;  // in a descriptor

// Firmware states its version behind this text, in four bytes laid out as in a descriptor.
constexpr std::string_view kVersionTag = "QEL470 FIRMWARE ";

bool on_bridge(const ControllerDescription& board) {
    return board.attach == Attachment::bridge || board.attach == Attachment::bridge_blank;
}

// The bit means recovery only with these attachments; on other boards it is an ordinary part of
// the device id.
bool in_recovery(const ControllerDescription& board) {
    return (on_bridge(board) || board.attach == Attachment::pci_memory) && board.device_id & kInRecovery;
}

bool memory_board_has_table(const ControllerDescription& board) {
    // The model is the low byte of the board id. Model 0x10 has a table only if its chip is larger
    // than 0x40000 bytes, and 0x11 to 0x16 have one regardless of size.
    const u8 model = static_cast<u8>(board.board_id);
    if (in_recovery(board)) return true;
    return model == 0x10 ? board.flash_size > kDualEeprom : model >= 0x11 && model <= 0x16;
}

// At least what the firmware needs, whatever size it reports.
u32 chip_size(const ControllerDescription& board) {
    const FirmwareVersion version = board.firmware;
    // Firmware 3.12 still gets the single EEPROM, 3.13 the dual one.
    const bool single = version.major == 2 || (version.major == 3 && version.minor < 13);
    const u32 eeprom = single ? kSingleEeprom : kDualEeprom;
    // flash_layout assumes the same minimum for memory-mapped boards, so its offsets stay inside
    // the chip even if the board reports a smaller one.
    const u32 needed = on_bridge(board) ? kBridgeSize : flash_layout(board) ? kMemoryBoardSize : eeprom;
    return std::max(board.flash_size, needed);
}

bool is_erased(std::span<const u8> flash, FlashArea area) {
    return std::ranges::all_of(flash.subspan(area.offset, area.size),
                               [](u8 byte) { return byte == kErased; });
}

// The descriptor table -----------------------------------------------------------------------------

// In the order of their types, from 1.
std::array<FlashArea, kMaxDescriptors> components(const FlashLayout& layout) {
    // The position decides the type: put_empty_table gives entry i the type i + 1, so the firmware
    // must stay second to match kFirmwareType.
    return {layout.boot_block, layout.firmware, layout.bios, layout.bcu, layout.diagnostics};
}

// Index 1 lies 32 + 64 = 96 bytes behind the start of the table.
std::size_t descriptor_at(const FlashLayout& layout, unsigned index) {
    return layout.table + kFirstDescriptor + index * kDescriptorSize;
}

bool has_table(const Bytes& flash, const FlashLayout& layout) {
    return get_le(flash, layout.table, 4) == kSignature;
}

void put_empty_table(Bytes& flash, const FlashLayout& layout) {
    // Clears the erased bytes first. Versions are then zero, which version_in takes for none, so a
    // fresh table does not hide a version found by its tag.
    std::fill_n(&flash[layout.table], kDescriptorTableSize, 0);
    put_le(flash, layout.table, 4, kSignature);
    flash[layout.table + kDescriptorCount] = kMaxDescriptors;
    for (u8 i = 0; i < kMaxDescriptors; ++i) {
        put_le(flash, descriptor_at(layout, i), 4, components(layout)[i].offset);
        flash[descriptor_at(layout, i) + kType] = i + 1;
    }
}

void put_factory_table(Bytes& flash, const FlashLayout& layout, FirmwareVersion firmware) {
    constexpr u32 kBuilt = 1998 << 16 | 9 << 8 | 2, kShipped = 1998 << 16 | 20 << 8 | 3;  // year, day, month
    constexpr FirmwareVersion kOtherComponents{1, 0, '0', 1};
    // Has to come first: it wipes the whole table, and the loop below reads the types that it
    // writes.
    put_empty_table(flash, layout);
    const auto table = std::span{flash}.subspan(layout.table);
    put_le(table, 4, 4, 0x4700A1);  // serial number
    put_le(table, 8, 2, 1);         // times programmed
    std::ranges::copy(std::string_view{"TRLO"}, &table[12]);
    put_le(table, 16, 4, kShipped);
    put_le(table, 20, 4, 550047);  // the part number is D550047-16E-A1
    // The length is given because the text contains a zero byte, at which a plain string would
    // end.
    std::ranges::copy(std::string_view{"DE\x10\0A1", 6}, &table[24]);

    for (u8 i = 0; i < kMaxDescriptors; ++i) {
        const auto descriptor = std::span{flash}.subspan(descriptor_at(layout, i));
        const FirmwareVersion version = descriptor[kType] == kFirmwareType ? firmware : kOtherComponents;
        put_le(descriptor, 4, 4, components(layout)[i].size);
        put_le(descriptor, 10, 2, version.build);
        std::ranges::copy(std::array{version.major, version.minor, version.build, u8(version.letter)},
                          &descriptor[kVersion]);
        put_le(descriptor, 16, 4, kBuilt);
        put_le(descriptor, 20, 4, kShipped);
    }
}

// Its code is made up, but differs from place to place, so that a misplaced copy shows.
Bytes factory_flash(const ControllerDescription& board) {
    Bytes flash(chip_size(board), kErased);
    // A blank board has neither code nor table. as_flashed relies on this to notice when a boot
    // block has been written.
    if (board.attach == Attachment::bridge_blank) return flash;
    // The product wraps at 32 bits and its top byte is used: place 1 holds 0x9E, place 2 holds
    // 0x3C.
    for (u32 i = 0; i < flash.size(); ++i) flash[i] = static_cast<u8>(i * 0x9E3779B1 >> 24);
    if (const auto layout = flash_layout(board)) {
        put_factory_table(flash, *layout, board.firmware);
        // Recovery means that there is no firmware, so its area is erased again after the fill.
        if (in_recovery(board)) std::fill_n(&flash[layout->firmware.offset], layout->firmware.size, kErased);
    }
    return flash;
}

// The version --------------------------------------------------------------------------------------

std::optional<FirmwareVersion> version_in(std::span<const u8> bytes) {
    // Two zero bytes for major and minor count as no version, as does anything shorter than four
    // bytes.
    if (bytes.size() < 4 || get_le(bytes, 0, 2) == 0) return std::nullopt;
    // Stored as major, minor, build, letter, but the structure takes the letter before the build.
    // A zero letter reads as '0', so 4, 6, 2, 0 becomes 4.6, letter '0', build 2.
    return FirmwareVersion{bytes[0], bytes[1], bytes[3] ? static_cast<char>(bytes[3]) : '0', bytes[2]};
}

std::optional<FirmwareVersion> described_version(const Bytes& flash, const FlashLayout& layout) {
    if (!has_table(flash, layout)) return std::nullopt;
    // The count comes from the flash and may be anything; the cap keeps the loop within the five
    // known entries.
    for (u8 i = 0; i < std::min(flash[layout.table + kDescriptorCount], kMaxDescriptors); ++i) {
        const auto descriptor = std::span{flash}.subspan(descriptor_at(layout, i));
        if (descriptor[kType] == kFirmwareType) return version_in(descriptor.subspan(kVersion));
    }
    return std::nullopt;
}

std::optional<FirmwareVersion> tagged_version(const Bytes& flash) {
    // If the tag is not found, the search yields the end of the flash. The span is then empty and
    // there is no version.
    return version_in({std::ranges::search(flash, kVersionTag).end(), flash.end()});
}

}  // namespace

// A memory-mapped board uses the top of a chip that is larger than it needs.
std::optional<FlashLayout> flash_layout(const ControllerDescription& board) {
    if (on_bridge(board)) {
        // A blank bridge gets the same layout as a programmed one, so as_flashed can keep using it
        // after it changes the attachment.
        return FlashLayout{.boot_block = {0x10000, 0x10000},
                           .firmware = {0x40000, 0x40000},
                           .bios = {0, 0xFC00},
                           .bcu = {0x80000, 0x28000},
                           .diagnostics = {0x30000, 0x10000},
                           .table = 0xFC00};
    }
    if (board.attach != Attachment::pci_memory || !memory_board_has_table(board)) return std::nullopt;
    // A chip of 0x100000 bytes gives a base of 0x80000. The maximum keeps the subtraction from
    // wrapping when the reported size is smaller than 0x80000.
    const u32 base = std::max(board.flash_size, kMemoryBoardSize) - kMemoryBoardSize;
    return FlashLayout{.boot_block = {base + 0x7C000, 0x4000},
                       .firmware = {base + 0x30000, 0x38000},
                       .bios = {base + 0x28000, 0x8000},
                       .bcu = {base, 0x28000},
                       .diagnostics = {base + 0x68000, 0x11C00},
                       .table = base + 0x79C00};
}

ControllerDescription as_flashed(ControllerDescription board, const Nvram& nvram) {
    const auto kept = nvram.sections.find(kSection);
    // Without a stored flash the description stands as it is.
    if (kept == nvram.sections.end()) return board;
    const Bytes& flash = kept->second;
    // Taken before the recovery bit can be cleared below, since on some boards that bit alone is
    // what gives them a layout.
    const auto layout = flash_layout(board);

    // A boot block alone turns a blank bridge into one in recovery. The next step lifts that again
    // if firmware is there too, so the order matters.
    if (board.attach == Attachment::bridge_blank && !is_erased(flash, layout->boot_block)) {
        board.attach = Attachment::bridge;
        board.device_id |= kInRecovery;
    }
    if (in_recovery(board) && !is_erased(flash, layout->firmware)) board.device_id &= ~kInRecovery;

    // The table has precedence. The tag serves boards without a table and tables that state no
    // version, and if both fail the described version stays.
    auto version = layout ? described_version(flash, *layout) : std::nullopt;
    if (!version) version = tagged_version(flash);
    board.firmware = version.value_or(board.firmware);
    return board;
}

Bytes& Flash::contents() {
    // Empty means not loaded yet. Later calls return the same buffer, so changes made through the
    // reference last.
    if (contents_.empty()) {
        const auto kept = nvram_.sections.find(kSection);
        contents_ = kept != nvram_.sections.end() ? kept->second : factory_flash(board_);
    }
    return contents_;
}

// Stores the whole chip in the section that as_flashed reads at the next construction.
void Flash::commit() { nvram_.commit(kSection, contents()); }

// A board that was programmed from blank has no table yet, so its firmware starts one.
Bytes& Flash::image() {
    if (image_.empty()) {
        image_ = contents();
        const auto layout = flash_layout(board_);
        // Only a fully erased area gets a new table; one that holds anything else is left as it
        // is.
        if (layout && is_erased(image_, {layout->table, kDescriptorTableSize}))
            put_empty_table(image_, *layout);
    }
    return image_;
}

}  // namespace sim
