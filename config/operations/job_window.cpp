#include "config/operations/job_window.h"

#include "config/access/table.h"
#include "config/model/copies.h"
#include "config/model/sizes.h"
#include "config/operations/gauge.h"
#include "config/operations/job_state.h"
#include "config/shell/boxes.h"
#include "platform/clock.h"

namespace config {
namespace {

constexpr int kSlots = 8;
constexpr int kPercentOffset = 18;  // in a label

// No taller than its slots, or it would cut into the hint below a narrow grid.
screen::Rect beside_grid() {
    constexpr int kChannelColumns = 9, kNarrowestGrid = 2;
    const int column = kChannelColumns * std::max<int>(current().channels, kNarrowestGrid) + 5;
    return {5, column, 2 * kSlots + 2, platform::kScreenColumns - column};
}

std::string drive_label(int sys_drive) {
    return format("%-*s  0%% ", kPercentOffset, format(" System Drive %d -", sys_drive).c_str());
}

}  // namespace

JobWindow::JobWindow(std::vector<int> affected)
    : affected_{std::move(affected)}, window_{beside_grid(), Look::normal} {
    move_to(0);
}

int JobWindow::label_column() const { return (window_.columns() - 24) / 2; }

// The drives before it are done. Once the slots run out, it takes the last one.
void JobWindow::move_to(int rank) {
    current_ = rank;
    top_ = std::max(rank + 1 - kSlots, 0);
    window_.clear();
    for (int slot = 0; slot < std::min(kSlots, count()); ++slot) {
        window_.box({2 * slot + 1, 1, 2, window_.columns() - 2});
        window_.write(2 * slot + 2, label_column(), drive_label(affected_[top_ + slot]));
    }
    for (int done = top_; done < rank; ++done) show(done, 100);
}

void JobWindow::show(int rank, int percent) {
    const int row = 2 * (rank - top_) + 1;
    window_.fill(row, 2, (window_.columns() - 4) * percent / 100, Look::banner);
    window_.write(row + 1, label_column() + kPercentOffset, format("%3d", percent));
}

bool JobWindow::follow(Job job) {
    constexpr u32 kPollMs = 100;
    Status status;
    for (JobProgress reply{}; (status = read_progress(CMD_PROGRESS, reply)) == kSuccess;
         platform::delay_ms(kPollMs)) {
        const int sys_drive = job == Job::rebuild ? u16{reply.sys_drive} : low_byte(reply.sys_drive);
        const auto rank = static_cast<int>(std::ranges::find(affected_, sys_drive) - affected_.begin());
        if (rank == count()) continue;  // a drive without a bar, or none at all
        if (rank != current_) move_to(rank);
        show(rank,
             percent_done(reply.blocks_remaining, sizes_of(controller_copy.image.drives[sys_drive]).usable));
    }
    show(current_, 100);
    return job_has_ended(status);
}

}  // namespace config
