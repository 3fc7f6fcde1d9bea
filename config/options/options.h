// The command line.
#pragma once

#include <bit>
#include <optional>
#include <string>

#include "platform/process.h"
#include "platform/types.h"

namespace config {

inline constexpr u32 kLargestBlockSize = 4096;

struct Options {
    bool override_exceptions = false;  // an unreadable configuration counts as empty
    bool scan_serial = false;
    bool force_old_format = false;
    bool bbu_only = false;
    int block_factor = 0;  // 1 or 2 overrides the chunk size
    u32 block_size = 512;  // bytes
    u16 opt_iop = 0;
    std::string inquiry_string;  // eight characters, or empty

    // Switches in the parameter block; without a value the load leaves them alone.
    std::optional<bool> opt_ec, opt_dwt, opt_an;
    std::optional<bool> opt_dfc;  // true disables the disconnect on the first command
};
extern Options options;

// A value is the exit status of a run that ends here.
std::optional<int> parse_options(const platform::Arguments& arguments);

inline int mb_shift() { return 20 - std::countr_zero(options.block_size); }
inline u32 blocks_per_64k() { return 65536 / options.block_size; }
inline u32 blocks_per_16k() { return 16384 / options.block_size; }
inline long megabytes(u64 blocks) { return static_cast<long>(blocks >> mb_shift()); }

}  // namespace config
