#include "upgrade/boards/components.h"

#include <optional>

#include "platform/console.h"
#include "qellib/470lib/table.h"
#include "upgrade/boards/descriptor_table.h"
#include "upgrade/boards/image_memory.h"
#include "upgrade/boards/whole_flash.h"
#include "upgrade/console/ends.h"
#include "upgrade/files/flash_map.h"
#include "upgrade/files/staging.h"
#include "upgrade/files/trzimg.h"

namespace upgrade {
namespace {

using platform::print;
using qellib::current;

// The two parts of a combined image.
constexpr u32 kBiosSize = 0x8000, kFirmwareSize = 0x38000;

// What the image memory of the current controller has been given.
bool StoreValid = false;
bool ProgramBoot = false;

// The files of this run, and whether any of them programs a boot block, once that has been asked.
std::span<const std::string> Files;
std::optional<bool> BootBlockInFiles;

// One component ------------------------------------------------------------------------------------

void describe(SYSIMAGEDESCRIPTORTBL& descriptor, u32 size, const ImageHeader& header) {
    const bool normal = descriptor.RecordType == kFirmware || descriptor.RecordType == kBcu;
    descriptor.Size = size;
    descriptor.EncodingFormat = normal ? kEncodingNormal : kEncodingZipped;
    descriptor.VendorId = header.tzh_OEMId;
    descriptor.BuildNo = header.tzh_BuildNumber;
    descriptor.MajorVersion = header.tzh_MajorVersion;
    descriptor.MinorVersion = header.tzh_MinorVersion;
    descriptor.TurnNo = header.tzh_TurnNumber;
    descriptor.BldMonth = header.tzh_BuildMonth;
    descriptor.BldDate = header.tzh_BuildDate;
    descriptor.BldYear = header.tzh_BuildYear;
    stamp_today(descriptor.FlashedMonth, descriptor.FlashedDate, descriptor.FlashedYear);
}

bool programs_boot_block(const std::string& file);

// Whether the program command at the end of this run programs the boot block: on a board that has it
// programmed, if a file stores one. A file that stores one and fails stops the run before that command.
bool run_programs_boot_block() {
    if (!programs_boot_blocks()) return false;
    if (!BootBlockInFiles) BootBlockInFiles = std::ranges::any_of(Files, programs_boot_block);
    return *BootBlockInFiles;
}

// Storing it there would overwrite a component that stays, or the table that says where the rest are,
// or it would not reach the flash, wherever the board may keep its flash.
bool lies_over_another(const SYSIMAGEDESCRIPTORTBL& descriptor, u32 size) {
    const Area area{descriptor.Offset, size};
    for (const u32 base : possible_bases(*SysFlashDescTbl)) {
        const SYSIMAGEDESCRIPTORTBL spared = spared_place(base);
        const bool spares = collide(area, {spared.Offset, spared.Size}) && !run_programs_boot_block();
        if (const SYSIMAGEDESCRIPTORTBL* const other =
                collides_with(*SysFlashDescTbl, area, &descriptor, spares ? &spared : nullptr)) {
            print(
                "An image of type %d of 0x%x bytes at 0x%x lies over the one of type %d at 0x%x in the flash "
                "of Controller#%d\n",
                descriptor.RecordType, size, u32{descriptor.Offset}, other->RecordType, u32{other->Offset},
                qellib::curr_qel);
            return true;
        }
        if (!collide(area, table_area(base))) continue;
        print(
            "An image of type %d of 0x%x bytes at 0x%x lies over the descriptor table in the flash of "
            "Controller#%d\n",
            descriptor.RecordType, size, u32{descriptor.Offset}, qellib::curr_qel);
        return true;
    }
    return false;
}

// The board's own table says where a component goes, and whether it has a place at all; null, after saying
// why, if it has none, if the store would run past the flash and fail as a command, or if it would
// overwrite what stays. A table that an earlier upgrade left behind may place it anywhere.
SYSIMAGEDESCRIPTORTBL* place_for(u8 ImageType, u32 size) {
    if (!ReadFlashDescTbl(SysFlashDescTbl)) qel_error();
    SYSIMAGEDESCRIPTORTBL* const descriptor = find_descriptor(*SysFlashDescTbl, ImageType);
    if (!descriptor) {
        print("Controller#%d has no place in its flash for an image of type %d\n", qellib::curr_qel,
              ImageType);
        return nullptr;
    }
    if (!fits_in_flash(*descriptor, size)) {
        print("An image of type %d of 0x%x bytes at 0x%x runs past the end of the flash of Controller#%d\n",
              ImageType, size, u32{descriptor->Offset}, qellib::curr_qel);
        return nullptr;
    }
    return lies_over_another(*descriptor, size) ? nullptr : descriptor;
}

// A failed command ends the run here, so that a store that fails has always refused the file.
bool StoreVorrelinImage(std::span<const u8> bytes, u8 ImageType, const Record& source, u32 OffsetInType = 0) {
    const u32 size = OffsetInType + bytes.size();
    SYSIMAGEDESCRIPTORTBL* const descriptor = place_for(ImageType, size);
    if (!descriptor) return false;
    describe(*descriptor, size, source.found == Found::record ? source.header : ImageHeader{});
    if (!store_ascending(descriptor->Offset + OffsetInType, bytes) || !write_table(SysFlashDescTbl))
        qel_error();
    StoreValid = true;
    ProgramBoot |= ImageType == kBootBlock;
    return true;
}

// One record ---------------------------------------------------------------------------------------

// Going on without the rest would program half an upgrade.
std::span<const u8> read_data(const Record& source, u64 offset, u32 size) {
    const auto bytes = image().first(size);
    if (ReadFile(source.file, bytes, offset) == size) return bytes;
    print("Err: while reading file =%s at offset = 0x%lx\n", source.file.c_str(), offset);
    refuse(source);
}

bool starts_with_bios(std::span<const u8> bytes) {
    constexpr std::array<u8, 2> kExpansionRomSignature{0x55, 0xAA};
    return bytes.size() >= kExpansionRomSignature.size() &&
           std::ranges::equal(bytes.first<kExpansionRomSignature.size()>(), kExpansionRomSignature);
}

bool store_bios_and_firmware(std::span<const u8> bytes, const Record& source) {
    const u32 bios_size = starts_with_bios(bytes) ? kBiosSize : 0;
    // A file without a header is taken only at the combined size, so only a record can be short.
    const u32 needed = bios_size + kFirmwareSize;
    if (bytes.size() < needed && !fills_its_place(source, needed, qellib::curr_qel)) return false;
    // The firmware's place is looked at before the BIOS is stored, so that neither goes in alone.
    if (bios_size > 0 && !place_for(kFirmware, kFirmwareSize)) return false;
    if (bios_size > 0 && !StoreVorrelinImage(bytes.first(bios_size), kBios, source)) return false;
    return StoreVorrelinImage(bytes.subspan(bios_size, kFirmwareSize), kFirmware, source);
}

// It is twice as large as the staging buffer.
bool store_i2o(const Record& record) {
    if (!fills_its_place(record, 2 * kImageSize, qellib::curr_qel)) return false;
    if (!place_for(kI2O, 2 * kImageSize)) return false;  // before the first half is stored
    for (const u32 half : {0u, kImageSize})
        if (!StoreVorrelinImage(read_data(record, record.data_offset() + half, kImageSize), kI2O, record,
                                half))
            return false;
    return true;
}

bool store_record(const Record& record) {
    const u8 type = record.type();
    if (type == kI2O) return store_i2o(record);

    const FlashMapRecTag* const row = find_in_flash_map(current().device_id, type);
    const u32 room = row ? row->Size : kImageSize;
    const bool may_be_cut = type == kBcu || type == kDiagnostics;
    if (record.data_size() == 0) refuse(record);
    if (!may_be_cut && !fits_its_place(record, room, qellib::curr_qel)) return false;
    if (type == kBootBlock && spares_boot_block()) return true;

    const auto bytes = read_data(record, record.data_offset(), std::min(record.data_size(), kImageSize));
    if (type == kBiosAndFirmware) return store_bios_and_firmware(bytes, record);
    return StoreVorrelinImage(bytes.first(std::min(record.data_size(), room)), type, record);
}

// One file -----------------------------------------------------------------------------------------

// Also for bytes that follow a chain: only a file that has no header at all can be an image by its size.
bool store_headerless(const Record& place) {
    const u64 size = GetFileSize(place.file);
    if (place.offset == 0 && size >= kSmallestWholeFlash) {
        if (!StoreFullImage(place.file, size)) return false;
        StoreValid = ProgramBoot = true;
    } else if (place.offset > 0 || size != kImageSize) {
        print("Expected file size=0x%x, actual size=0x%lx\n", kImageSize, size);
    } else if (const auto bytes = read_data(place, 0, kImageSize); starts_with_bios(bytes)) {
        return store_bios_and_firmware(bytes, place);
    } else {
        print("Bios component not found in the binary\n");
    }
    return true;
}

// Whether storing the file, as the walk below does, stores a boot block or an image of a whole flash,
// either of which has the boot block programmed.
bool programs_boot_block(const std::string& file) {
    Record record = GetImageHeader(file);
    for (; record.found == Found::record; record = next_record(record)) {
        if (!CheckAdpDevId(current().device_id, record)) return false;
        if (record.type() == kBootBlock) return true;
    }
    return record.found == Found::no_header && record.offset == 0 && GetFileSize(file) >= kSmallestWholeFlash;
}

// A file, or the rest of one, that is not for this board is skipped; that is no failure.
bool store_file(const std::string& file) {
    Record record = GetImageHeader(file);
    for (; record.found == Found::record; record = next_record(record)) {
        if (!CheckAdpDevId(current().device_id, record)) {
            report_other_board(current().device_id, record);
            return true;
        }
        if (!store_record(record)) return false;
    }
    return record.found != Found::no_header || store_headerless(record);
}

}  // namespace

bool store_image2(std::span<const std::string> ImageInfo) {
    StoreValid = ProgramBoot = false;
    Files = ImageInfo;
    BootBlockInFiles.reset();
    return (std::ranges::all_of(ImageInfo, store_file) && StoreValid) || fail(kExitBadFile);
}

bool program_components() { return ProgramVorrelinImage(ProgramBoot && programs_boot_blocks()); }

}  // namespace upgrade
