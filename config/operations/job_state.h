// Asking the controller how a long job is getting on, and how it went.
#pragma once

#include "config/access/dispatcher.h"
#include "protocol/jobs.h"

namespace config {

// A controller tells that a job has ended by refusing to report its progress. One refusal may have any
// cause, so it takes a second one. The result is success while the job runs.
template <typename Progress>
[[nodiscard]] Status read_progress(CommandCode opcode, Progress& progress, Parameters parameters = {}) {
    return read_record(opcode, progress, parameters) == kSuccess ? kSuccess
                                                                 : read_record(opcode, progress, parameters);
}

// These two refusals say nothing of the job: it may well be running still.
inline bool job_has_ended(Status refusal) { return refusal != kUnknownOpcode && refusal != kNoStatus; }

// A long job is judged by the state that it leaves its drive in. Success if the drive is online,
// kDependentDiskDead if it is not, and otherwise the status with which the controller declined to say.
[[nodiscard]] inline Status verify_online(int sys_drive) {
    SysDriveInfoTable table{};
    if (const Status status = read_record(CMD_SYSDRVINFO, table); status != kSuccess) return status;
    return table[sys_drive].state == kDriveOnline ? kSuccess : kDependentDiskDead;
}

// A disk may have died in a job, and the controller has recorded that in its configuration by itself. So
// once a job has ended, in whatever way, the run takes up what the controller holds before it shows or
// saves anything, or a later save would put a dead disk back into its array.
//
// Where it cannot be read: after a job whose outcome is another configuration (add capacity moves the
// drives, initialisation saves its marks into what the controller holds) the copy held cannot stand,
// and the run halts. A check or a rebuild changes no more than the states that the controller keeps by
// itself, so the run goes on with the copy held and says so.
enum class JobChanges { configuration, states };
void read_back_after_job(JobChanges changes);

}  // namespace config
