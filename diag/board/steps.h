// The tests that the firmware has for its own board, and what their results mean.
#pragma once

#include <string>

#include "protocol/integers.h"
#include "screen/window.h"

namespace diag {

// What a result other than a pass shows, and whether it is a fault of the board.
struct Finding {
    std::string lines;
    bool failure = true;
};

struct BoardStep {
    enum class Reach { board, host_memory, each_channel };

    u8 board_test_code;
    Reach reach;
    const char* label;

    // The result lines. Their number is the channel in a test of each channel, else the pass.
    const char* passed;
    Finding (*not_passed)(u8 result, int number);
};

extern const BoardStep test_dram, test_nvram, test_dram_fill, test_dram_verify;
extern const BoardStep test_bmic, test_loopback, test_dma;
extern const BoardStep test_scsi_cable, test_scsi_parity, test_scsi_loopback;
extern const BoardStep test_siop_data, test_siop_address, test_siop_scripts, test_siop_bmic_loopback;

// The controller must be in its diagnostic mode. Every failure waits for a key.
void run_step(const BoardStep& step, screen::Window& results, int pass);

}  // namespace diag
