#include "upgrade/files/trzimg.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/files.h"
#include "protocol/registers.h"
#include "upgrade/console/ends.h"
#include "upgrade/files/flash_map.h"

namespace upgrade {
namespace {

using platform::File;
using platform::print;

constexpr std::string_view kMagic = "TIMGTORZ";

constexpr const char* TrzImgType[] = {
    "",
    "Boot Block ",
    "Firmware   ",
    "Bios       ",
    "BCU        ",
    "Diagnostics",
    "Bios+Fw    ",
    "I2O        ",
};

// Judges the header by as many of its bytes as the file has.
bool starts_like_a_header(const ImageHeader& header, std::size_t bytes_read) {
    const std::size_t count = std::min(bytes_read, kMagic.size());
    if (!std::ranges::equal(bytes_of(header).first(count), kMagic.substr(0, count))) return false;
    if (bytes_read <= offsetof(ImageHeader, tzh_ImageType)) return true;
    return is_record_type(header.tzh_ImageType);
}

Found read_header(File& file, Record& record) {
    if (record.offset >= file.length()) return Found::end_of_file;
    const std::size_t bytes_read = file.seek(record.offset) ? file.read(bytes_of(record.header)) : 0;
    if (bytes_read == 0) return Found::unreadable;
    if (!starts_like_a_header(record.header, bytes_read)) return Found::no_header;
    const u32 size = record.header.tzh_Size;
    if (size < sizeof record.header || record.offset + size > file.length()) refuse(record);
    return Found::record;
}

}  // namespace

// The first images were built before the header had this field.
u16 Record::pci_device_id() const {
    return header.tzh_PciDevId == 0 ? pci::kMemoryBoard : u16{header.tzh_PciDevId};
}

Record GetImageHeader(const std::string& ImageName, u64 Offset) {
    Record record{ImageName, Offset, Found::unreadable};
    if (auto file = File::open(ImageName, File::Mode::read)) {
        record.found = read_header(*file, record);
    } else {
        print("Cannot Open the file %s\n", ImageName.c_str());
    }
    return record;
}

Record next_record(const Record& record) {
    const Record next = GetImageHeader(record.file, record.offset + record.header.tzh_Size);
    if (next.found == Found::unreadable) refuse(next);
    return next;
}

void refuse(const Record& record) { file_error(FileError::bad_record, record.file); }

bool fits_its_place(const Record& record, u32 room, int controller) {
    if (record.data_size() <= room) return true;
    print(
        "\nAn image of type %d of 0x%x bytes is larger than its place of 0x%x bytes in the flash of "
        "Controller#%d\n",
        record.type(), record.data_size(), room, controller);
    return false;
}

bool fills_its_place(const Record& record, u32 size, int controller) {
    if (record.data_size() >= size) return true;
    print(
        "\nAn image of type %d of 0x%x bytes falls short of the 0x%x bytes of its place in the flash of "
        "Controller#%d\n",
        record.type(), record.data_size(), size, controller);
    return false;
}

void ShowImageHeader(const Record& record) {
    if (record.found != Found::record) return print("File: %s, Absolute Binary\n", record.file.c_str());
    print("File: %s, ", record.file.c_str());
    if (record.type() == kFirmware) print("VendorId: %c, ", record.header.tzh_OEMId);
    print("ImageType: %s\n", type_name(record.type()));

    const auto& text = record.header.tzh_VersionString;
    const std::string info{text.begin(), std::ranges::find(text, '\0')};
    if (record.type() == kBcu) return print("File Info: %s\n", info.c_str());
    print("File Info: %s, for PCI Device ID: 0x%X\n", info.c_str(), record.pci_device_id());
}

const char* type_name(u8 type) { return type < std::size(TrzImgType) ? TrzImgType[type] : ""; }

bool CheckAdpDevId(u16 AdpPciDevId, const Record& record) {
    return record.type() == kBcu || board_family(AdpPciDevId) == record.pci_device_id();
}

void report_other_board(u16 AdpPciDevId, const Record& record) {
    print("\nFile %s has binary for Pci Id: 0x%X, but controller Id: 0x%X\n", record.file.c_str(),
          record.pci_device_id(), AdpPciDevId);
}

}  // namespace upgrade
