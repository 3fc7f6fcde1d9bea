/*
 * Runs long jobs as plans on the simulated clock: starting one records when each drive's pass
 * begins and ends, and schedules a single callback that settles the result. `controller.job` holds
 * the passes of the running job and, by not being empty, also refuses the next one; an array's
 * `initialization` does the same for that array alone. Progress is worked out from the clock when
 * the host asks. A job that fails takes the same path, with half the time and `completed` false.
 */
#include "sim/firmware/jobs.h"

#include <algorithm>

#include "sim/firmware/arrays.h"
#include "sim/firmware/expansion.h"
#include "sim/stop.h"

namespace sim {
namespace {

constexpr u16 kInconsistent = 0x0003, kNothingRunning = 0x0105;
constexpr u8 kExpansionFailed = 0xF4;

using Drives = std::vector<unsigned>;
using Ending = std::function<void(bool completed)>;

// The time is a fixed set-up plus a share for each block: 2,000,000 blocks take 600 ms + 1500 ms =
// 2.1 s.
Pass plan_pass(const Controller& controller, unsigned drive, u64 start_ns) {
    constexpr u64 kSetUpNs = 600 * kMillisecond, kBlockNs = 750;
    const u64 blocks = controller.arrays[drive].blocks;
    return {drive, blocks, start_ns, kSetUpNs + blocks * kBlockNs};
}

// A job that is to fail loses a disk when it is half done.
void schedule_end(Controller& controller, Job job, u64 end_ns, Address weak_disk, Ending ending) {
    const bool fails = controller.description.failing_job == job;
    const u64 duration_ns = end_ns - controller.clock.now_ns();
    controller.clock.after(fails ? duration_ns / 2 : duration_ns, [&controller, fails, weak_disk, ending] {
        // The disk dies before `ending` runs, so an ending already finds the loss in the device
        // states.
        if (fails) controller.set_device_state(weak_disk, kDead);
        ending(!fails);
    });
}

// Chains the passes, each starting where the one before ends: two drives of 2.1 s each end 2.1 s
// and 4.2 s from now. That keeps `controller.job` sorted by end time, which the search in
// job_progress needs.
void run_job(Controller& controller, Job job, const Drives& drives, Address weak_disk, Ending ending) {
    u64 end_ns = controller.clock.now_ns();
    for (const unsigned drive : drives) {
        controller.job.push_back(plan_pass(controller, drive, end_ns));
        end_ns = controller.job.back().end_ns();
    }
    schedule_end(controller, job, end_ns, weak_disk, [&controller, ending](bool completed) {
        // Emptied first, so that the controller counts as idle once `ending` runs. After a failure
        // this also drops passes whose end was never reached.
        controller.job.clear();
        ending(completed);
    });
}

// The range is checked first because the number comes unchecked from the command. Any state but
// online gives kDiskIsDead, not just offline.
u16 why_not_online(const Controller& controller, unsigned drive) {
    if (drive >= controller.arrays.size()) return kNoSuchDrive;
    return controller.arrays[drive].state == DriveState::online ? kOk : kDiskIsDead;
}

// Callers test the result as a truth value, so kOk has to be zero.
u16 why_no_job_on(const Controller& controller, unsigned drive) {
    return controller.job.empty() ? why_not_online(controller, drive) : kJobRunning;
}

Address first_disk(const Array& array) { return array.layout.spans[0].disks[0]; }

u16 run_check(Controller& controller, unsigned drive, Ending ending) {
    if (const u16 refusal = why_no_job_on(controller, drive)) return refusal;
    // A drive without redundancy has nothing to check against, and is answered as if it did not
    // exist.
    if (!controller.arrays[drive].layout.redundant()) return kNoSuchDrive;
    run_job(controller, Job::check, {drive}, first_disk(controller.arrays[drive]),
            [&controller, drive, ending](bool completed) {
                // Listed after a failure too, and before `ending`, since queued_check reads the
                // list there and start_check may clear it.
                list_inconsistent_ranges(controller, drive);
                ending(completed);
            });
    return kOk;
}

// Gives ascending numbers, each drive once even if several of its spans use the disk. An empty
// result means that the disk belongs to no drive.
Drives drives_on(const Controller& controller, Address disk) {
    Drives drives;
    for (unsigned n = 0; n < controller.arrays.size(); ++n)
        if (std::ranges::any_of(controller.arrays[n].layout.spans,
                                [&](const Span& span) { return std::ranges::count(span.disks, disk) > 0; }))
            drives.push_back(n);
    return drives;
}

// Byte 0 is the number of disks and the two-byte entries start at byte 8, so 22 bytes hold up to
// seven. With a count of 2 the entries end at 12, and bytes 1 to 7 and 12 to 21 must be zero. A
// count of 0 stops the machine, so callers may use the first element.
std::vector<Address> fetch_device_list(const Command& command) {
    constexpr std::size_t kSize = 22, kEntries = 8;
    const Bytes list = command.fetch(kSize);
    const std::size_t end = kEntries + 2 * list[0];
    const auto blank = [&](std::size_t from, std::size_t to) {
        return std::all_of(list.begin() + from, list.begin() + to, [](u8 byte) { return byte == 0; });
    };
    // `end` is compared with kSize before it serves as the start of a range; the other way round,
    // a large count would search past the list.
    if (end == kEntries || end > kSize || !blank(1, kEntries) || !blank(end, kSize))
        stop("malformed list of disks to add");
    std::vector<Address> disks;
    for (std::size_t at = kEntries; at < end; at += 2) disks.push_back({list[at], list[at + 1]});
    return disks;
}

}  // namespace

Reply start_initialization(Controller& controller, const Command& command) {
    const unsigned drive = command.bytes[7];
    if (const u16 refusal = why_not_online(controller, drive)) return refusal;
    Array& array = controller.arrays[drive];
    if (array.initialization) return kJobRunning;
    array.initialization = plan_pass(controller, drive, controller.clock.now_ns());
    schedule_end(controller, Job::initialize, array.initialization->end_ns(), first_disk(array),
                 [&controller, drive](bool completed) {
                     // Found again by number, as the callback runs long after the reference above
                     // was taken.
                     Array& ended = controller.arrays[drive];
                     ended.initialization.reset();
                     // A failed run has covered the first half only: of 1000 blocks, the range {0,
                     // 500}.
                     ended.write({0, completed ? ended.blocks : ended.blocks / 2});
                 });
    return kOk;
}

Reply initialization_status(Controller& controller, const Command& command) {
    const unsigned drive = command.bytes[7];
    if (drive >= controller.arrays.size() || !controller.arrays[drive].initialization) return kNothingRunning;
    Bytes reply(4);
    put_le(reply, 0, 4, controller.arrays[drive].initialization->blocks_done(controller.clock.now_ns()));
    command.deliver(reply);
    return kOk;
}

// Replies kLater and keeps a copy of the command, which the ending finishes. The table is
// delivered before that, so the host has it when it sees the status. A failed check reports
// kDiskIsDead even if it also found inconsistent ranges.
Reply queued_check(Controller& controller, const Command& command) {
    const unsigned drive = command.bytes[7];
    const u16 refusal = run_check(controller, drive, [&controller, command, drive](bool completed) {
        command.deliver(bad_block_table(controller, BadBlockTable::rebuild));
        const bool consistent = controller.arrays[drive].inconsistent.list().empty();
        controller.finish(command, !completed ? kDiskIsDead : consistent ? kOk : kInconsistent);
    });
    return refusal ? refusal : kLater;
}

Reply start_check(Controller& controller, const Command& command) {
    constexpr u8 kCheckAndRestore = 0x1B, kRestore = 0x80;
    // The top bit of the drive byte asks for a restore: 0x82 is drive 2 with restore. The other
    // opcode asks for it whatever that bit says.
    const unsigned drive = command.bytes[7] & ~kRestore;
    const bool restore = command.opcode() == kCheckAndRestore || command.bytes[7] & kRestore;
    return run_check(controller, drive, [&controller, drive, restore](bool completed) {
        if (completed && restore) controller.arrays[drive].inconsistent = {};
    });
}

Reply start_rebuild(Controller& controller, const Command& command) {
    const Address disk = command.device();
    if (!controller.job.empty()) return kJobRunning;
    Drives drives = drives_on(controller, disk);
    // Only redundant drives can be rebuilt; others on the same disk are passed over, and the
    // command is refused if none remain.
    std::erase_if(drives, [&](unsigned n) { return !controller.arrays[n].layout.redundant(); });
    if (drives.empty() || !controller.device(disk) || controller.configuration.device(disk).state == kOnline)
        return kNoSuchPosition;
    for (const unsigned n : drives)
        if (controller.arrays[n].state == DriveState::offline) return kDiskIsDead;
    // The replacement may be larger than the configured size, but not smaller.
    if (controller.device(disk)->description.blocks < controller.configuration.device(disk).blocks)
        return kDiskIsDead;

    // Set only after the last refusal, so a refused command changes no state. The disk stays
    // write-only until the job ends: then it goes online, or schedule_end has already marked it
    // dead.
    controller.set_device_state(disk, kWriteOnly);
    run_job(controller, Job::rebuild, drives, disk, [&controller, disk](bool completed) {
        if (completed) controller.set_device_state(disk, kOnline);
    });
    return kOk;
}

Reply add_capacity(Controller& controller, const Command& command) {
    const unsigned drive = command.bytes[2];
    // Fetched before any refusal, so a malformed list stops the machine even while a job runs.
    const std::vector<Address> disks = fetch_device_list(command);
    if (const u16 refusal = why_no_job_on(controller, drive)) return refusal;
    const Array& array = controller.arrays[drive];
    if (command.bytes[3] != array.layout.level)
        stop("capacity added with another RAID level than the drive's");
    for (const Address disk : disks)
        if (!controller.device(disk) || !drives_on(controller, disk).empty()) return kNoSuchPosition;

    // The expansion takes in every drive that shares the array's first disk, not just the one
    // named. The numbers are collected before the configuration is replaced.
    const Drives drives = drives_on(controller, first_disk(array));
    const auto expanded = expand(controller.configuration, drives, disks);
    if (!expanded) return kNoSuchDrive;
    controller.configuration = *expanded;
    controller.commit_configuration();
    // Clears the result of an earlier expansion; afterwards only a failure sets it again.
    controller.standby_rebuild_state = 0;
    run_job(controller, Job::add_capacity, drives, disks[0], [&controller](bool completed) {
        if (!completed) controller.standby_rebuild_state = kExpansionFailed;
    });
    return kOk;
}

Reply job_progress(Controller& controller, const Command& command) {
    const u64 now_ns = controller.clock.now_ns();
    // Finds the first pass that ends after now. With ends at 2.1 s and 4.2 s, a call at exactly
    // 2.1 s gets the second pass, and one at 4.2 s finds nothing running.
    const auto pass = std::ranges::upper_bound(controller.job, now_ns, {}, &Pass::end_ns);
    if (pass == controller.job.end()) return kNothingRunning;
    Bytes reply(12);
    put_le(reply, 0, 4, pass->drive);
    put_le(reply, 4, 4, static_cast<u32>(pass->blocks));
    put_le(reply, 8, 4, static_cast<u32>(pass->blocks) - pass->blocks_done(now_ns));
    command.deliver(reply);
    return kOk;
}

}  // namespace sim
