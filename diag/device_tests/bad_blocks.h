// The bad blocks that a run finds on one device, in the order found.
#pragma once

#include <optional>
#include <span>

#include "diag/access/pass_thru.h"
#include "platform/files.h"
#include "platform/memory.h"

namespace diag {

class BadBlocks {
public:
    // With the -b option they also go to a file, which has room for any number of them.
    void open_log(Position at, const char* header);
    [[nodiscard]] bool close_log();  // false if some of it did not reach the disk

    void log_bad_block(u32 block);
    std::span<const u32> listed() const;

private:
    struct BadBlockList {
        u32 count;
        std::array<u32, 199> blocks;
    };

    platform::DosPtr<BadBlockList> list_;  // from the first bad block on
    std::optional<platform::File> log_;
};

}  // namespace diag
