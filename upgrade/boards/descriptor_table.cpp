#include "upgrade/boards/descriptor_table.h"

#include "platform/clock.h"
#include "qellib/470lib/issue.h"
#include "qellib/470lib/table.h"
#include "upgrade/console/ends.h"
#include "upgrade/files/trzimg.h"

namespace upgrade {
namespace {

bool send(const auto& command) { return qellib::xqcmd(command) == kSuccess || fail(kExitFailed); }

bool transfer(MiscSubOpcode direction, TableBuffer& table) {
    return send(MBXCMD_MISC_FWDESC{
        .Opcode = CMD_MISC, .CmdId = kWaitedCmdId, .SubOpcode = direction, .SystemAddr = table.address()});
}

}  // namespace

TableBuffer SysFlashDescTbl;

bool ReadFlashDescTbl(TableBuffer& table) { return transfer(kReadDescriptorTable, table); }
bool write_table(TableBuffer& table) { return transfer(kWriteDescriptorTable, table); }

bool WriteFlashDescTbl(TableBuffer& table) {
    stamp_today(table->HwMfgMonth, table->HwMfgDate, table->HwMfgYear);
    return write_table(table);
}

bool ProgramVorrelinImage(bool ProgramBootBlk) {
    if (!ReadFlashDescTbl(SysFlashDescTbl)) return false;
    SysFlashDescTbl->NoofFlashes = static_cast<u16>(SysFlashDescTbl->NoofFlashes + 1);
    return write_table(SysFlashDescTbl) &&
           send(MBXCMD_MISC_PROGRAMIMAGE{CMD_MISC, kWaitedCmdId, kProgramImage, ProgramBootBlk});
}

SYSIMAGEDESCRIPTORTBL* find_descriptor(SYSFLASHDESCRIPTORTBL& table, u8 type) {
    const auto in_use = descriptors(table);
    const auto found = std::ranges::find(in_use, type, &SYSIMAGEDESCRIPTORTBL::RecordType);
    return found == in_use.end() ? nullptr : &*found;
}

bool is_unused(const SYSIMAGEDESCRIPTORTBL& descriptor) {
    constexpr u32 kErasedSize = 0xFFFFFFFF;
    return !is_record_type(descriptor.RecordType) && (descriptor.Size == 0 || descriptor.Size == kErasedSize);
}

bool fits_in_flash(const SYSIMAGEDESCRIPTORTBL& descriptor, u64 size) {
    const u64 offset = descriptor.Offset, flash_size = qellib::current().flash_size;
    return offset < flash_size && offset + size <= flash_size;
}

void stamp_today(u8& month, u8& day, le16& year) {
    const platform::DateTime today = platform::local_time();
    month = low_byte(today.month - 1);
    day = low_byte(today.day);
    year = static_cast<u16>(today.year);
}

}  // namespace upgrade
