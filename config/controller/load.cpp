#include "config/controller/load.h"

#include <vector>

#include "config/access/dispatcher.h"
#include "config/access/identify.h"
#include "config/access/table.h"
#include "config/controller/param_block.h"
#include "config/controller/read_config.h"
#include "config/controller/scan.h"
#include "config/model/copies.h"
#include "config/model/devices.h"
#include "config/options/options.h"
#include "config/shell/boxes.h"

namespace config {
void open_ctrl() {
    clear_model(true);
    qeli_dis(curr_qel);
    const Window help = show_help_line("Initializing tables,  please wait ...");
    Window window = open_work_window();
    const auto announce = [&](std::string_view step) {
        window.clear();
        window.centre(8, step);
    };

    announce("Enquiring adapter");
    enquire_qel(curr_qel);  // if it fails, what the search learned stands
    announce("Reading controller configuration ...");
    load_params();
    announce(kReadingConfiguration);
    read_config(options.override_exceptions);

    announce("Inquiring the devices connected to the adapter.");
    for (int position = 0; position < position_count(); ++position) {
        window.centre(9, format("%s %x    %s %2d", "Channel #", channel_at(position), "Target ID",
                                target_at(position)));
        start_device_once(position, start_state(controller_copy.dev_state[position]));
    }
    recognize_layout();
}

void recognize_layout() { set_layout(made_in_new_layout(controller_copy.image, controller_copy.image)); }

bool judge_layout(const CONFIG_IMAGE& image) {
    // A start puts the disk into the state that it carries, so it is sent only while the copy held shows
    // what the controller holds: a disk that a job has killed since must not come back online. Unmeasured,
    // the disk has no say in the layout.
    if (!held_copy_is_behind()) {
        const std::vector<int> unmeasured = unmeasured_layout_voters(image);
        for (const int position : unmeasured)
            start_device(position, start_state(controller_copy.dev_state[position]));
        set_usable_sizes(unmeasured);
    }
    return made_in_new_layout(image, controller_copy.image);
}

void settle_layout() { set_layout(judge_layout(controller_copy.image)); }

void restart_absent_devices() {
    const Window busy = show_help_line(kStartingDrives);
    std::vector<int> restarted;
    for (int position = 0; position < position_count(); ++position) {
        if (dev_info[position].present) continue;
        start_device(position, start_state(controller_copy.dev_state[position]));
        restarted.push_back(position);
    }
    set_usable_sizes(restarted);
    flush_keys();
}

}  // namespace config
