/*
 * Builds a mailbox command and has the controller's own transport issue it and wait for the
 * status.
 */
#include "diag/access/commands.h"

#include "platform/memory.h"

namespace diag {

Status qcmd(const CLTR& c, CommandCode opcode, void* buffer, Parameters parameters) {
    // The transports poll for the status, so the interrupt is turned off first, and it stays off
    // afterwards.
    qeli_dis(c);
    return c.methods->issue_cmd(c, {.Opcode = opcode,
                                    .CmdId = kWaitedCmdId,
                                    .b2 = parameters.b2,
                                    .b3 = parameters.b3,
                                    .b4 = parameters.b4,
                                    .SystemAddr = platform::get_phy_addr(buffer)});
}

}  // namespace diag
