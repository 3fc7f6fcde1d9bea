/*
 * Collects the bad blocks of a device in memory and, if a log is open, in a text file.
 */
#include "diag/device_tests/bad_blocks.h"

#include <utility>

#include "diag/shell/boxes.h"
#include "diag/shell/options.h"
#include "diag/shell/test_run.h"
#include "platform/format.h"

namespace diag {

using namespace platform;

void BadBlocks::open_log(Position at, const char* header) {
    if (!log_base_name) return;
    // Channel and target form the extension in hex, so channel 1, target 10 gives \".1a\".
    log_ = File::open(*log_base_name + format(".%x%x", at.channel, at.target), File::Mode::write_text);
    if (log_) log_->write(format("\n%s Channel %x Target %x", header, at.channel, at.target));
}

bool BadBlocks::close_log() {
    // This empties `log_`, so a second call finds nothing to close and returns true.
    auto log = std::exchange(log_, std::nullopt);
    return !log || log->close();
}

void BadBlocks::log_bad_block(u32 block) {
    error_seen = true;
    if (!list_) list_ = allocate_record<BadBlockList>();
    if (!list_)
        fatal_box(
            " Insufficient Memory to operate this part of the program, please RESET the system. Increase the size of memory in you're system.");
    // Once 199 blocks are listed, further ones go to the log alone.
    if (list_->count < list_->blocks.size()) list_->blocks[list_->count++] = block;
    if (log_) log_->write(format("\n Block# %u", block));
}

std::span<const u32> BadBlocks::listed() const {
    return list_ ? std::span{list_->blocks}.first(list_->count) : std::span<u32>{};
}

}  // namespace diag
