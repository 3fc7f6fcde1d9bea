#include "upgrade/boards/descriptor_table.h"

#include "platform/clock.h"
#include "platform/console.h"
#include "qellib/470lib/issue.h"
#include "qellib/470lib/table.h"
#include "upgrade/console/ends.h"
#include "upgrade/files/trzimg.h"

namespace upgrade {
namespace {

using platform::print;

Area area_of(const SYSIMAGEDESCRIPTORTBL& descriptor) { return {descriptor.Offset, descriptor.Size}; }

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

bool lies_in(Area area, u64 flash_size) {
    return area.offset < flash_size && area.offset + area.size <= flash_size;
}

bool lies_in(Area area, Area flash) {
    return area.offset >= flash.offset && lies_in({area.offset - flash.offset, area.size}, flash.size);
}

bool fits_in_flash(const SYSIMAGEDESCRIPTORTBL& descriptor, u64 size) {
    return lies_in({descriptor.Offset, size}, flash_bound());
}

u64 flash_bound() {
    constexpr u64 kLargestFlash = 0x100000;  // of either kind of board that keeps a table
    return qellib::in_recovery(qellib::current()) ? kLargestFlash : qellib::current().flash_size;
}

bool collide(Area one, Area other) {
    const auto begins_in = [](Area first, Area second) {
        return first.offset >= second.offset && first.offset - second.offset < second.size;
    };
    return one.offset == other.offset || begins_in(one, other) || begins_in(other, one);
}

const SYSIMAGEDESCRIPTORTBL* collides_with(const SYSFLASHDESCRIPTORTBL& table, Area area,
                                           const SYSIMAGEDESCRIPTORTBL* own,
                                           const SYSIMAGEDESCRIPTORTBL* spared) {
    for (const SYSIMAGEDESCRIPTORTBL& other : descriptors(table))
        if (&other != own && !is_unused(other) && collide(area, area_of(other))) return &other;
    if (!spared || !collide(area, area_of(*spared))) return nullptr;
    // The boot block that stays there is the one that such a descriptor then describes.
    const bool boot_block_on_it = own && own->RecordType == kBootBlock && lies_in(area, area_of(*spared));
    return boot_block_on_it ? nullptr : spared;
}

bool sound_table(const SYSFLASHDESCRIPTORTBL& table, const FlashToDescribe& flash, const std::string& file) {
    const auto in_use = descriptors(table);
    for (const SYSIMAGEDESCRIPTORTBL& component : in_use) {
        if (is_unused(component) || lies_in(area_of(component), flash.filled)) continue;
        print("The table in %s places an image of type %d at 0x%x, outside the flash of Controller#%d\n",
              file.c_str(), component.RecordType, u32{component.Offset}, flash.controller);
        return false;
    }
    for (const SYSIMAGEDESCRIPTORTBL& component : in_use) {
        if (is_unused(component)) continue;
        if (collide(area_of(component), flash.table)) {
            print(
                "The table in %s places an image of type %d at 0x%x over the table itself in the flash of "
                "Controller#%d\n",
                file.c_str(), component.RecordType, u32{component.Offset}, flash.controller);
            return false;
        }
        if (const SYSIMAGEDESCRIPTORTBL* const other =
                collides_with(table, area_of(component), &component, flash.spared)) {
            print(
                "The table in %s places an image of type %d at 0x%x over one of type %d at 0x%x in the flash "
                "of Controller#%d\n",
                file.c_str(), component.RecordType, u32{component.Offset}, other->RecordType,
                u32{other->Offset}, flash.controller);
            return false;
        }
    }
    return true;
}

void stamp_today(u8& month, u8& day, le16& year) {
    const platform::DateTime today = platform::local_time();
    month = low_byte(today.month - 1);
    day = low_byte(today.day);
    year = static_cast<u16>(today.year);
}

}  // namespace upgrade
