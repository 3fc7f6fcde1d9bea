#include "upgrade/boards/eeprom.h"

#include "platform/console.h"
#include "protocol/enquiry.h"
#include "qellib/470lib/issue.h"
#include "qellib/470lib/table.h"
#include "upgrade/boards/image_memory.h"
#include "upgrade/console/ends.h"
#include "upgrade/files/staging.h"
#include "upgrade/files/trzimg.h"

namespace upgrade {
namespace {

using platform::print;
using qellib::current;

bool dual_eeprom() {
    return current().ver < firmware_version(2, 0) || current().ver >= firmware_version(3, 13);
}

std::span<u8> eeprom_image() { return image().first(dual_eeprom() ? kImageSize : kImageSize / 2); }

// Only the first record is used, but a file that is damaged further on is not to be trusted either.
void check_chain(Record record) {
    while (record.found == Found::record) record = next_record(record);
}

bool read_record(const Record& record, Naming naming) {
    const auto bytes = eeprom_image();
    check_chain(record);
    if (naming == Naming::single_file) ShowImageHeader(record);
    if (record.type() != kBiosAndFirmware) {
        if (naming == Naming::single_file) print("This Image CANNOT be flashed to the controller\n");
        return false;
    }
    return record.data_size() == bytes.size() &&
           ReadFile(record.file, bytes, record.data_offset()) == bytes.size() &&
           CompareVersion(record.header.tzh_MajorVersion);
}

bool read_headerless(const std::string& file, Naming naming) {
    constexpr int kSingleEepromMajor = 2;  // later images of that size all have a header
    const auto bytes = eeprom_image();
    if (GetFileSize(file) != bytes.size()) {
        if (naming == Naming::single_file) print("File size expected=%zu\n", bytes.size());
        return false;
    }
    if (ReadFile(file, bytes, 0) != bytes.size())
        file_error(naming == Naming::single_file ? FileError::image_short : FileError::listed_image_short,
                   file);
    return dual_eeprom() || CompareVersion(kSingleEepromMajor);
}

// The older generation keeps its configuration in the EEPROM; every board has bytes of its own at the end.
bool keep_old_contents(std::span<u8> bytes) {
    constexpr u32 kConfiguration = 0x1D000, kConfigurationSize = 0x1000, kTrailerSize = 16;
    if (qellib::is_older(current())) {
        if (!load_image(kConfiguration, bytes.subspan(kConfiguration, kConfigurationSize))) return false;
        bytes[kConfiguration - 1] = flash_chip::kErased;
    }
    return load_image(bytes.size() - kTrailerSize, bytes.last(kTrailerSize));
}

// The last piece goes first.
bool store_image(u32 qel_offset, std::span<const u8> bytes) {
    if (bytes.size() <= kLargestCopy) return store_piece(qel_offset, bytes);
    return store_image(qel_offset + kLargestCopy, bytes.subspan(kLargestCopy)) &&
           store_piece(qel_offset, bytes.first(kLargestCopy));
}

}  // namespace

void chk_dual_prom() { print("%s", dual_eeprom() ? "\nDual EEPROM Version " : "\nSingle EEPROM Version "); }

bool CompareVersion(int NewVersion) {
    const int major = high_byte(current().ver);
    if (major == NewVersion) return true;
    print("\n Controller#%d can not be flashed.", qellib::curr_qel);
    print("\n Existing Version = %d.xx, New Version = %d.xx", major, NewVersion);
    return fail(kExitFailed);
}

bool read_eeprom_image(const std::string& file, Naming naming) {
    const Record first = GetImageHeader(file);
    const bool read =
        first.found == Found::record ? read_record(first, naming) : read_headerless(file, naming);
    return read || fail(kExitBadFile);
}

bool store_eeprom_image() { return keep_old_contents(eeprom_image()) && store_image(0, eeprom_image()); }

bool program_eeprom() { return qellib::qcmd(CMD_PROGRAM, kWaitedCmdId, nullptr) == kSuccess; }

}  // namespace upgrade
