// The progress of a rebuild or a migration, beside the device grid: a bar for each system drive affected.
#pragma once

#include <vector>

#include "screen/window.h"

namespace config {

class [[nodiscard]] JobWindow {
public:
    enum class Job { rebuild, migration };

    explicit JobWindow(std::vector<int> affected);  // in rising order, which is the controller's too

    // Until the controller has nothing running any more. That says nothing of how the job ended;
    // false means that it would not even say that much.
    bool follow(Job job);

private:
    int count() const { return static_cast<int>(affected_.size()); }
    int label_column() const;
    void move_to(int rank);
    void show(int rank, int percent);

    std::vector<int> affected_;
    screen::Window window_;
    int current_ = 0, top_ = 0;  // indexes into affected_
};

}  // namespace config
