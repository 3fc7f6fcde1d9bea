// Firmware image files. One is either a chain of records, each a header and its data, or has no header
// at all, and then only its size tells what it is.
#pragma once

#include <string>

#include "platform/types.h"
#include "protocol/flash.h"

namespace upgrade {

struct ImageHeader {
    std::array<char, 4> tzh_CommonId, tzh_Signature;
    le32 tzh_Size;  // of header and data
    u8 tzh_EncodingFormat, tzh_ImageType, tzh_OEMId, tzh_Reserved1;
    u8 tzh_MajorVersion, tzh_MinorVersion, tzh_TurnNumber, tzh_BuildNumber;
    u8 tzh_BuildDate, tzh_BuildMonth;  // the month counts from 0
    le16 tzh_BuildYear;
    std::array<char, 64> tzh_VersionString;
    le16 tzh_PciDevId;
    std::array<u8, 422> unused;
};
static_assert(sizeof(ImageHeader) == 512);

// The types that a record can carry, and so the only ones that a component is stored under.
inline constexpr u8 kLastRecordType = kFixedArea;
constexpr bool is_record_type(u8 type) { return type >= kBootBlock && type <= kLastRecordType; }

enum class Found { record, no_header, end_of_file, unreadable };

// What stands at one place of a file.
struct Record {
    std::string file;
    u64 offset;
    Found found;
    ImageHeader header;

    u8 type() const { return header.tzh_ImageType; }
    u16 pci_device_id() const;
    u64 data_offset() const { return offset + sizeof header; }
    u32 data_size() const { return header.tzh_Size - u32{sizeof header}; }
};

// A record that these find lies wholly in its file; one that does not is refused.
Record GetImageHeader(const std::string& ImageName, u64 Offset = 0);
Record next_record(const Record& record);

// Ends the run: the file is damaged, or holds something that must not be flashed.
[[noreturn]] void refuse(const Record& record);

// Whether the record's data is no larger than the room of its place in the flash of that controller, so
// that it runs into no other component, and no smaller than a size that it must fill there. Says so if not.
bool fits_its_place(const Record& record, u32 room, int controller);
bool fills_its_place(const Record& record, u32 size, int controller);

void ShowImageHeader(const Record& record);
const char* type_name(u8 type);

// Whether the record is built for that controller.
bool CheckAdpDevId(u16 AdpPciDevId, const Record& record);
void report_other_board(u16 AdpPciDevId, const Record& record);

}  // namespace upgrade
