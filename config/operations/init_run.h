// One initialisation of several system drives, as both of its methods see it.
#pragma once

#include <vector>

#include "config/operations/drive_choice.h"

namespace config {

inline constexpr int kMaxInitializations = 8;

// The drives count as initialised in the working copy from the start, until `drop` says otherwise.
// A drive's rank is its place among them.
class [[nodiscard]] InitRun {
public:
    enum class Outcome { completed, failed, stopped };  // a later one outweighs an earlier

    struct Drive {
        u8 number;
        u32 blocks;
        bool selected = true;  // its method is still at work on it
        int percent = -1;      // as shown
    };

    explicit InitRun(const Selection& selection);

    int count() const { return static_cast<int>(drives_.size()); }
    Drive& operator[](int rank) { return drives_[rank]; }
    Outcome outcome() const { return outcome_; }

    void show(int rank, int percent);
    void drop(int rank, Outcome why);

private:
    std::vector<Drive> drives_;
    Outcome outcome_ = Outcome::completed;
    screen::Window window_;
};

}  // namespace config
