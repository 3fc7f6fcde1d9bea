/*
 * Turns a count of remaining blocks into a percentage, and shows a percentage as a number and a
 * bar.
 */
#include "config/operations/gauge.h"

#include <algorithm>

#include "config/shell/boxes.h"

namespace config {

int percent_done(u64 blocks_remaining, u64 blocks) {
    if (blocks_remaining == 0) return 100;
    if (blocks_remaining >= blocks) return 0;
    // Below 100 blocks, blocks / 100 would be a zero divisor. Above, rounding can overshoot: 249
    // of 250 left gives 249 / 2 = 124, which is cut to 100.
    const u64 percent_left =
        blocks < 100 ? blocks_remaining * 100 / blocks : blocks_remaining / (blocks / 100);
    return 100 - static_cast<int>(std::min<u64>(percent_left, 100));
}

void Gauge::draw(Window& window, std::string_view label) const {
    window.box({row, 1, 2, 40});
    window.write(row, label_column, label);
}

void Gauge::show(Window& window, int percent) const {
    constexpr int kBarCells = 38;
    window.write(row, label_column + 1, format("%3d", percent));
    window.fill(row + 1, 2, percent * kBarCells / 100, Look::banner);
}

}  // namespace config
