// Commands to a controller, one at a time and each waited for.
#pragma once

#include "diag/access/controller_table.h"

namespace diag {

// The controller's interrupt towards the host. The program has no handler for it.
inline void qeli_en(const CLTR& c) { c.methods->switch_interrupt(c, true); }
inline void qeli_dis(const CLTR& c) { c.methods->switch_interrupt(c, false); }

struct Parameters {
    u8 b2, b3, b4;
};

// The buffer lies in conventional memory and is as large as the opcode's data record.
[[nodiscard]] Status qcmd(const CLTR& c, CommandCode opcode, void* buffer, Parameters parameters = {});

}  // namespace diag
