/*
 * Keeps account of outstanding commands: arming a slot puts its index into the command as the
 * identifier, and file_status uses the returned one to store the status and mark the slot done. An
 * identifier in range is filed even after the warning.
 */
#include "config/access/slots.h"

#include "config/access/table.h"
#include "config/access/watchdog.h"
#include "config/shell/boxes.h"
#include "protocol/bad_blocks.h"

namespace config {

std::array<CMD_SLOT, kCommandSlots> cmd_slots;

void arm_slot(int slot, MBXCMD command) {
    command.CmdId = static_cast<u8>(slot);
    cmd_slots[slot] = {command, kNoIdReturned, kSuccess, false};
}

void fill_slot(int slot, BlockAccess access, u8 drive, u32 first_block, u8 blocks, u32 address) {
    const bool write = access == BlockAccess::write;
    const u8 byte0 = low_byte(first_block), byte1 = low_byte(first_block >> 8),
             byte2 = low_byte(first_block >> 16), byte3 = low_byte(first_block >> 24);
    if (current().firmware >= kFirmwareWith32BitBlocks) {
        arm_slot(slot, {write ? CMD_WRITE32 : CMD_READ32, 0, blocks, 0, byte0, byte1, byte2, byte3, address,
                        drive});
    } else {
        // The older form holds 26 bits of block number: 0x01234567 travels as 0x67, 0x45, 0x23 and
        // 0x01 << 6 = 0x40.
        arm_slot(slot, {write ? CMD_WRITE : CMD_READ, 0, blocks, low_byte(byte3 << 6), byte0, byte1, byte2,
                        drive, address, 0});
    }
}

void file_status(u8 id, Status status) {
    if (id >= kCommandSlots || cmd_slots[id].done) {
        message_box("Invalid sequence number in returned status");
        stamp_command();  // the time that the user took is not the controller's
    }
    if (id < kCommandSlots) cmd_slots[id] = {cmd_slots[id].command, id, status, true};
}

}  // namespace config
