#include "upgrade/boards/image_memory.h"

#include <algorithm>

#include "platform/memory.h"
#include "qellib/470lib/issue.h"

namespace upgrade {
namespace {

bool copy(CommandCode opcode, u32 qel_offset, std::span<const u8> bytes) {
    const MBXCMD_STIMAGE command{.Opcode = opcode,
                                 .CmdId = kWaitedCmdId,
                                 .NoofBytes = static_cast<u16>(bytes.size()),
                                 .Offset = qel_offset,
                                 .SystemAddr = platform::get_phy_addr(bytes.data())};
    return qellib::xqcmd(command) == kSuccess;
}

}  // namespace

bool load_image(u32 qel_offset, std::span<u8> bytes) { return copy(CMD_LOADIMAGE, qel_offset, bytes); }
bool store_piece(u32 qel_offset, std::span<const u8> bytes) {
    return copy(CMD_STOREIMAGE, qel_offset, bytes);
}

bool store_ascending(u32 qel_offset, std::span<const u8> bytes) {
    constexpr std::size_t kPieceSize = 0xF000;
    for (u32 done = 0; done < bytes.size(); done += kPieceSize)
        if (!store_piece(qel_offset + done, bytes.subspan(done, std::min(kPieceSize, bytes.size() - done))))
            return false;
    return true;
}

}  // namespace upgrade
