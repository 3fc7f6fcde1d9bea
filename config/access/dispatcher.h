// Commands to the current controller, whatever it is attached by.
#pragma once

#include "config/access/request.h"

namespace config {

// Waits for the status. The buffer lies in conventional memory.
[[nodiscard]] Status qcmd(CommandCode opcode, Parameters parameters = {}, std::span<u8> buffer = {});

// The same for a data record that lies anywhere. A read that fails leaves in it what it held, or what
// the controller got as far as delivering.
template <platform::PlainRecord T>
[[nodiscard]] Status read_record(CommandCode opcode, T& record, Parameters parameters = {}) {
    static platform::Resident<T> buffer;
    *buffer = record;
    const Status status = qcmd(opcode, parameters, bytes_of(*buffer));
    record = *buffer;
    return status;
}

template <platform::PlainRecord T>
[[nodiscard]] Status write_record(CommandCode opcode, T record, Parameters parameters = {}) {
    return read_record(opcode, record, parameters);
}

// Queued commands, for controllers with a mailbox.
void post_qcmd(int slot);
void poll_sts();

// A controller's interrupt to the host.
void qeli_dis(int controller);
void qeli_en(int controller);

}  // namespace config
