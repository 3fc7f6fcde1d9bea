// The ASPI manager of a SCSI host adapter. It is loaded if there is anything on the adapter's bus.
#pragma once

#include <functional>
#include <map>
#include <set>

#include "platform/aspi.h"
#include "sim/devices/device.h"
#include "sim/pc/pc.h"

namespace sim {

struct ScsiCommand {
    u8 lun;
    Bytes cdb;
    std::optional<DataPhase::Direction> direction;  // none: as the command says
    Bytes data;                                     // as the host's buffer is at the start
};

struct ScsiOutcome {
    ScsiResult result;
    Bytes data;  // for the host
};

using ScsiDone = std::function<void(const ScsiOutcome&)>;
using ScsiTarget = std::function<void(const ScsiCommand&, const ScsiDone&)>;

class AspiManager {
public:
    explicit AspiManager(Pc& pc);
    AspiManager(const AspiManager&) = delete;

    void take(u32 address);  // of a request block

    std::map<u8, ScsiTarget> targets;  // by SCSI id; all are direct-access devices
    std::vector<platform::PostRoutine> post_routines;
    std::function<void(std::span<u8> block)> on_finish;  // sees, and may change, every request that ends

private:
    void execute_io(u32 address);
    void finish_io(u32 address, const ScsiOutcome& outcome);
    void finish(u32 address, std::size_t bytes, u8 status);

    Pc& pc_;
    std::set<u32> pending_;
};

}  // namespace sim
