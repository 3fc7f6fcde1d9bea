/*
 * Lets the user pick disks to add to the last pack of the working copy, then, once confirmed, has
 * the controller take them and follows the data migration to its end. Each accepted disk is
 * recorded twice: in the working copy through take_into_pack and, as a grid position, in pack_buf,
 * from which the command's list is built. The obstacles are checked before the grid accepts input,
 * because adding a disk reads the last pack without testing that there is one. The working copy is
 * fetched afresh at both ends, so choices that came to nothing do not linger in it.
 */
#include "config/operations/add_capacity.h"

#include "config/access/dispatcher.h"
#include "config/access/identify.h"
#include "config/access/table.h"
#include "config/model/devices.h"
#include "config/model/packs.h"
#include "config/operations/job_state.h"
#include "config/operations/job_window.h"
#include "config/shell/boxes.h"
#include "config/shell/help.h"
#include "config/views/grid.h"
#include "protocol/jobs.h"

namespace config {
namespace {

// Null if it can be.
const char* why_not_expandable() {
    // This test has to stay first: the ones below call back(), which is undefined on an empty
    // vector.
    if (working.packs.empty())
        return "There are no packs defined. Cannot add capacity to existing configuration.";
    if (working.packs.back().pds() == 1) return "A RAID 7 pack cannot be expanded.";
    if (working.packs.back().pds() == kMaxArms)
        return "The last pack already has 8 drives. Cannot add drives to this pack.";
    if (working.image.drive_count >= max_sys_drives())
        return "Maximum number of system drives have already been defined. Cannot add capacity to existing configuration.";
    if (working.packs.size() > 1 && last_pack_spanned())
        return "A spanned pack cannot be expanded. Cannot add capacity to existing configuration.";
    return nullptr;
}

MenuResult add_to_last_pack(int position, std::vector<int>& pack_buf) {
    const PACK& pack = working.packs.back();
    // The zero-based place of the next disk. With 3 disks in the pack and 2 already picked it is
    // 5.
    const int member = pack.pds() + static_cast<int>(pack_buf.size());
    // Equality is enough, since a full pack was turned away beforehand and each accepted disk
    // raises the number by one.
    if (member == kMaxArms) {
        message_box("This pack already has 8 drives. Cannot add more drives to this pack.");
    } else if (dev_info[position].usable_size < pack.disk_blocks) {
        message_box(
            "The drive capacity is too small to be used in the pack. Cannot add this drive to the pack.");
    } else {
        take_into_pack(position, {static_cast<int>(working.packs.size()) - 1, member});
        pack_buf.push_back(position);
    }
    return close_if_exhausted(GridMode::add_to_pack);
}

// False, after saying why, if the controller refused.
bool start_migration(const std::vector<int>& pack_buf) {
    // Zeroed, so that count starts at 0; the entries then follow the order in which the disks were
    // picked.
    AddedDevices list{};
    for (const int position : pack_buf)
        list.entries[list.count++] = {channel_at(position), target_at(position)};
    const SYS_DRIVE& last = working.image.sys_drives().back();
    // The command names the last system drive by its zero-based number, so with 3 drives it
    // carries 2, along with that drive's RAID level.
    const Status status =
        write_record(CMD_ADDCAPACITY, list, {low_byte(working.image.drive_count - 1), raid_level(last.raid)});
    if (status == kSuccess) return true;
    // An unknown opcode is reported first, whatever the state of the drive.
    message_box(status == kUnknownOpcode     ? kNotSupportedByFirmware
                : last.state != kDriveOnline ? "Cannot add capacity to an Off-line or Critical array."
                                             : "Data migration command failed.");
    return false;
}

int first_disk(const SYS_DRIVE& drive) { return position_of(drive.arms[0].spans[0]); }

// The drives that move are those that begin on that disk.
void migration_progress(int position) {
    // Collected before the job, because afterwards the working copy is read back and the drives
    // may be laid out differently.
    std::vector<int> affected;
    for (int n = 0; n < working.image.drive_count; ++n)
        if (first_disk(working.image.drives[n]) == position) affected.push_back(n);
    JobWindow window{affected};
    Window help = show_help_line("Data migration in progress ...");
    const bool ended = window.follow(JobWindow::Job::migration);
    help.close();
    // The controller has changed the configuration, and maybe a disk's state.
    read_back_after_job(JobChanges::configuration);

    // The controller is asked for the result only if the job was followed to its end. An enquiry
    // that cannot be read counts as failure too.
    ENQUIRE3 enquiry{};
    const bool failed =
        !ended || read_enquiry3(enquiry) != kSuccess || enquiry.stby_rbld == kAddCapacityFailed;
    wait_with_help_line(failed ? "Add capacity process failed because of drive problems."
                               : "Data migration completed successfully. Press any key to continue.");
}

}  // namespace

void add_capacity(Menu& editor) {
    const HelpTopic topic{Topic::add_capacity};
    copy_to_working();
    Window work = open_work_window();
    work.write(0, 34, "Add Capacity");
    const ShownGrid grid = draw_device_grid();
    if (const char* const obstacle = why_not_expandable()) return message_box(obstacle);

    std::vector<int> pack_buf;
    device_grid(GridMode::add_to_pack, [&](int position) { return add_to_last_pack(position, pack_buf); });
    // The order matters: without picked disks no question is asked, and nothing is sent before the
    // user has said yes.
    if (!pack_buf.empty() &&
        ask_yes_no("Irreversible process. Do you want to proceed?",
                   "Choose YES to proceed with data migration, NO to cancel operation") &&
        start_migration(pack_buf)) {
        migration_progress(first_disk(working.image.sys_drives().back()));
        editor.select_next();
    }
    copy_to_working();  // disks that the controller has not taken are free again
}

}  // namespace config
