/*
 * Lets the user group disks into packs, put the packs in order, cancel them and look at single
 * disks. Each menu item opens the device grid in its own mode and passes it a callback that
 * handles the chosen position; the callback's result says whether the grid stays open. The
 * callbacks change the shared working copy directly, so the side list of packs is redrawn after
 * changes. A pack has to be created before it can be arranged, and system drives are laid on
 * arranged packs only.
 */
#include "config/editor/pack_menu.h"

#include "config/access/table.h"
#include "config/model/devices.h"
#include "config/model/packs.h"
#include "config/options/options.h"
#include "config/shell/boxes.h"
#include "config/views/grid.h"
#include "config/views/lists.h"

namespace config {
namespace {

int pack_count() { return static_cast<int>(working.packs.size()); }

MenuResult grid_add_to_pack(int position, std::vector<int>& pack_buf) {
    // The limit is tested before the disk is touched, so a refused disk keeps its state.
    if (pack_buf.size() == kMaxArms) {
        message_box(
            "Cannot add more physical drives to Pack as number of physical drives in a pack cannot exceed 8.");
        return MenuResult::stay;
    }
    // The pack is not defined yet, so its number is the present count, and the arm is the number
    // of disks chosen so far. With two packs defined and three disks chosen, the next disk gets
    // {2, 3}. The disk must therefore join pack_buf after this line.
    take_into_pack(position, {pack_count(), static_cast<int>(pack_buf.size())});
    // The first disk has nothing to be compared with. The others are compared with the smallest so
    // far: after 100 and 200, another 200 warns again, but another 100 does not. This is a notice
    // and not a question, and the disk is in the pack already.
    if (!pack_buf.empty() && dev_info[position].usable_size != smallest_usable_size(pack_buf))
        message_box(
            "WARNING : Drive of a different size being added. The total capacity of the pack will be determined by the drive with the least capacity.");
    pack_buf.push_back(position);
    return close_if_exhausted(GridMode::add_to_pack);
}

void create_pack(Menu& menu) {
    if (pack_count() >= max_sys_drives())
        return message_box(
            format("Cannot define additional Packs as %d Packs are already defined.", max_sys_drives()));
    std::vector<int> pack_buf;
    device_grid(GridMode::add_to_pack, [&](int position) { return grid_add_to_pack(position, pack_buf); });
    // However the grid was left, the disks chosen up to then become the pack, since they have been
    // taken into it already. With none chosen, no empty pack is defined.
    if (!pack_buf.empty()) define_pack(pack_buf);
    if (grid_has_choice(GridMode::add_to_pack)) menu.select_next();
}

MenuResult grid_cancel_pack(int position, bool& config_changed) {
    // The slot is dereferenced without a test, so this mode of the grid has to offer only disks
    // that belong to a pack.
    const int pack = working.dev_slot[position]->pack;
    // An unarranged pack can go at any time, but an arranged one only from the end of the order.
    // With packs arranged as 0, 2, 1, only pack 1 may be cancelled, whatever the numbers say.
    if (pack_arranged(pack) && pack != working.arranged.back()) {
        message_box("Only the last pack can be deleted. Cannot delete this pack.");
        return MenuResult::stay;
    }
    remove_pack(pack);
    config_changed = true;
    return MenuResult::close;
}

void cancel_pack(SideList& packs, bool& config_changed) {
    device_grid(GridMode::cancel_pack,
                [&](int position) { return grid_cancel_pack(position, config_changed); });
    packs.redraw(true);
}

MenuResult grid_arrange_pack(int position, SideList& packs) {
    if (std::ssize(working.arranged) >= max_sys_drives()) {
        message_box(format("FATAL ERROR. Number of packs arranged is already %d.", max_sys_drives()));
        return MenuResult::stay;
    }
    // The order in which the packs are picked becomes their order in the arrangement.
    working.arranged.push_back(working.dev_slot[position]->pack);
    packs.redraw(true);
    return close_if_exhausted(GridMode::arrange_pack);
}

MenuResult arrange_pack(SideList& packs) {
    device_grid(GridMode::arrange_pack, [&](int position) { return grid_arrange_pack(position, packs); });
    // Without the first test, having no packs at all would count as all arranged, since both
    // counts are 0.
    const bool all_arranged = pack_count() > 0 && std::ssize(working.arranged) == pack_count();
    return all_arranged ? MenuResult::close : MenuResult::stay;
}

MenuResult show_device_info(int position) {
    const DEV_INFO& device = dev_info[position];
    Window window{{12, 47, 12, 31}, Look::normal, Border::twin};
    window.heading("Device Information");
    window.write(2, 1, "Vendor   : " + device.vendor);
    window.write(3, 1, "Model #  : " + device.product);
    window.write(4, 1, "Revision : " + device.revision);
    // A CD-ROM drive has no fixed capacity to show.
    window.write(6, 1,
                 "Size     : " +
                     (device.type == scsi::kCdrom ? "N/A" : format("%ld MB", megabytes(device.usable_size))));
    window.write(8, 1, format("%s%x", "Channel  : ", channel_at(position)));
    window.write(9, 1, format("%s%d", "Target   : ", target_at(position)));
    wait_with_help_line("Press any key to continue");
    return MenuResult::stay;
}

void device_info_item() { device_grid(GridMode::information, show_device_info); }

}  // namespace

void pack_menu(Menu& editor, bool& config_changed) {
    const Window work = open_work_window();
    const Window help = show_help_line(kMenuHelp);
    const ShownGrid grid = draw_device_grid();
    SideList packs = show_packs();
    Menu menu{{4, 52, 8, 26}, "Pack Definition"};
    menu.add({"1. Create  Pack       ", staying([&] { create_pack(menu); }), "", 0});
    menu.add({"2. Cancel  Pack       ", staying([&] { cancel_pack(packs, config_changed); }), "", 0});
    menu.add({"3. Arrange Pack       ", [&] { return arrange_pack(packs); }, "", 0});
    menu.add({"4. Device Information ", staying(device_info_item), "", 0});
    flush_keys();
    // A true result comes from an item that closed the menu, and here only arrange_pack does so,
    // once no pack is left to arrange.
    if (menu.run()) editor.select_next();
}

}  // namespace config
