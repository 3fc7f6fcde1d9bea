/*
 * Holds the drives of one run by rank, the percentage last shown for each and the gravest outcome
 * so far. It also keeps the marks in the working copy in step, which the caller saves afterwards.
 */
#include "config/operations/init_run.h"

#include <utility>

#include "config/model/copies.h"
#include "config/model/sizes.h"
#include "config/operations/gauge.h"

namespace config {
namespace {

// The same spacing as the boxes in the list of selected drives, so each gauge stands beside its
// drive.
Gauge gauge_of(int rank) { return {2 * rank, 12}; }

}  // namespace

InitRun::InitRun(const Selection& selection) : window_{{5, 33, 19, 45}, screen::Look::normal} {
    for (const int number : selection) {
        SYS_DRIVE& drive = working.image.drives[number];
        drive.init_mark = kInitialized;
        // Drawn before the drive is added, while count() is still the rank it will get.
        gauge_of(count()).draw(window_, " 00 % Initialized ");
        drives_.push_back({static_cast<u8>(number), static_cast<u32>(sizes_of(drive).usable)});
    }
}

void InitRun::show(int rank, int percent) {
    // Redraws only on a change. The initial -1 makes sure that even 0 is drawn once.
    if (std::exchange(drives_[rank].percent, percent) != percent) gauge_of(rank).show(window_, percent);
}

void InitRun::drop(int rank, Outcome why) {
    drives_[rank].selected = false;
    working.image.drives[drives_[rank].number].init_mark = kNotInitialized;
    outcome_ = std::max(outcome_, why);
}

}  // namespace config
