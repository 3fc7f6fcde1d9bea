// How far a long operation has got.
#pragma once

#include <string_view>

#include "platform/types.h"
#include "screen/window.h"

namespace config {

// From 0 to 100, whatever the controller reports.
int percent_done(u64 blocks_remaining, u64 blocks);

// A box with a bar inside, and on its top edge a label that begins with the percentage.
struct Gauge {
    int row, label_column;

    void draw(screen::Window& window, std::string_view label) const;
    void show(screen::Window& window, int percent) const;
};

}  // namespace config
