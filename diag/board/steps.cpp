/*
 * Holds the table of board tests and turns each raw result into lines on the screen. run_step
 * chooses by the step's reach whether to send one command, one for each channel, or one with a
 * host buffer. run_on_controller sends the command and reduces the status to a byte, where 0 is a
 * pass. report then prints the step's pass line, or calls its `not_passed` function for a Finding,
 * and counts an error only if that Finding is a failure.
 */
#include "diag/board/steps.h"

#include "diag/access/commands.h"
#include "diag/shell/test_run.h"
#include "platform/format.h"
#include "platform/memory.h"

namespace diag {
namespace {

using platform::format;
using enum BoardStep::Reach;

// The low two bits give the byte, 0 to 3, so a result of 0x46 names Byte2.
int byte_lane(u8 result) { return result & 0x03; }
// The low five bits give a number from 0 to 31, so 0x45 is shown as 5.
int signal_line(u8 result) { return result & 0x1F; }

// A result that a test does not name is shown as it came, but only the results named as faults fail.
Finding unnamed(u8 result) { return {format(" Unknown Status received %d", result), false}; }

// The DRAM, fill and verify steps share this function, so a change of wording here shows in all
// three.
Finding dram_failed(u8 result, int pass) {
    return {
        format(" DRAM test failed because of Byte%d error during %d iteration(s)", byte_lane(result), pass)};
}

Finding nvram_failed(u8 result, int pass) {
    return {
        format(" NVRAM test failed because of Byte%d error during %d iteration(s)", byte_lane(result), pass)};
}

Finding bmic_failed(u8, int pass) {
    return {format(" BMIC command register read/write mismatch during %d iteration(s)", pass)};
}

Finding loopback_failed(u8 result, int) {
    return {format(" Loop-Back test failed because of Byte%d error", byte_lane(result))};
}

// The DMA test names three of its four byte-lane results, and every one of them is a fault.
Finding dma_failed(u8 result, int) {
    // Only the lines of unnamed() are taken, so `failure` keeps its default of true. A result of 7
    // has low bits 3 and shows \"Unknown Status received 7\", yet still counts as an error.
    switch (result & 0x03) {
        case 0: return {" Xfr from HSX to Memory failed"};
        case 1: return {" Xfr from Memory to HSX failed"};
        case 2: return {" HSX was not emptied"};
        default: return {unnamed(result).lines};
    }
}

Finding cable_failed(u8 result, int channel) {
    return {format(" SCSI cable test failed on channel %d, Error Code : %d", channel, signal_line(result))};
}

Finding parity_failed(u8 result, int channel) {
    constexpr u8 kParityError = 0x80, kEven = 0x40, kByte = 0x01;
    // Once the even and byte bits are masked out, exactly 0x80 must be left. 0xC1 passes this
    // check and reads as even parity in byte 1, and 0x80 as odd parity in byte 0. 0x90 leaves
    // 0x90, so it is shown as unknown and does not fail.
    if ((result & ~(kEven | kByte)) != kParityError) return unnamed(result);
    return {format(" SCSI parity test failed on channel %d because of\n %s parity problem in byte %d",
                   channel, result & kEven ? "even" : "odd", result & kByte)};
}

Finding scsi_loopback_failed(u8, int channel) {
    return {format(" SCSI Loop-Back test failed on channel %d", channel)};
}

Finding siop_data_failed(u8 result, int channel) {
    return {format(" SCSI I/O Processor Data test failed because of bit %d\n on channel %d",
                   signal_line(result), channel)};
}

// Any result other than 1 or 2 drops `first_line` and is shown as unknown, without counting as a
// failure. 0 does not get this far, because report has already taken it as a pass.
Finding with_siop_reason(const std::string& first_line, u8 result) {
    switch (result) {
        case 1: return {first_line + "\n because of data pattern mismatch"};
        case 2: return {first_line + "\n because of SIOP time out during the test"};
        default: return unnamed(result);
    }
}

Finding siop_address_failed(u8 result, int channel) {
    return with_siop_reason(format(" SCSI I/O Processor Address test failed on channel %d", channel), result);
}

Finding siop_scripts_failed(u8 result, int channel) {
    return with_siop_reason(
        format(" SCSI I/O Processor Scripts execution test failed on channel %d", channel), result);
}

Finding siop_bmic_loopback_failed(u8, int pass) {
    return {format(" SCSI I/O Processor & BMIC Loop-Back Test failed during %d\n iteration(s)", pass)};
}

// 0 for a pass. A test that the firmware does not have counts as passed, and so does one result of the
// NVRAM test on the larger boards.
u8 run_on_controller(const BoardStep& step, u8* buffer, u8 channel) {
    constexpr u8 kOnce = 1, kHarmlessNvramResult = 0x80;
    const CLTR& c = current_controller();
    const Status status = qcmd(c, CMD_DIAGTEST, buffer, {step.board_test_code, kOnce, channel});
    // This compares the whole status, so it has to come before the cut to the low byte.
    if (status == kUnknownOpcode) return 0;
    // The step is recognised by its address, so callers must pass test_nvram itself and not a
    // copy. The exemption needs at least four channels.
    if (&step == &test_nvram && c.channel > 3 && low_byte(status) == kHarmlessNvramResult) return 0;
    return low_byte(status);
}

// `passed` serves as a format string with `number` as its one argument, so a new table entry may
// hold at most one %d. The printed result of an unnamed status does not reach report_test_error.
void report(const BoardStep& step, screen::Window& results, u8 result, int number) {
    if (result == 0) return print_result_line(results, format(step.passed, number));
    const Finding finding = step.not_passed(result, number);
    print_result_line(results, finding.lines);
    if (finding.failure) report_test_error();
}

}  // namespace

// clang-format off
const BoardStep test_dram{0x01, board, "Performing DRAM Test",
    " DRAM test passed %d iteration(s)", dram_failed};
const BoardStep test_nvram{0x03, board, "Performing NVRAM Test",
    " NVRAM test passed %d iteration(s)", nvram_failed};
const BoardStep test_dram_fill{0x04, board, "Performing DRAM Fill Test",
    " Fill DRAM test passed %d iteration(s)", dram_failed};
const BoardStep test_dram_verify{0x05, board, "Performing DRAM Verify Test",
    " Verify DRAM test passed %d iteration(s)", dram_failed};
const BoardStep test_bmic{0x11, board, "Performing BMIC Test",
    " BMIC test passed %d iteration(s)", bmic_failed};
// A step with this reach is given a host buffer by run_step, while the other two kinds send a null
// pointer.
const BoardStep test_dma{0x13, host_memory, "Performing DMA Test",
    " DMA Logic test Passed %d iteration(s)", dma_failed};
const BoardStep test_loopback{0x14, host_memory, "Performing Loop-Back Test",
    " Loop-Back test passed %d iteration(s)", loopback_failed};
// For steps of each channel the number in the texts is the channel, so their lines do not tell the
// pass.
const BoardStep test_siop_data{0x21, each_channel, "Performing SCSI I/O Processor Data Test",
    " SCSI I/O Processor Data test passed on channel %d", siop_data_failed};
const BoardStep test_siop_address{0x22, each_channel, "Performing SCSI I/O Processor Address Test",
    " SCSI I/O Processor Address test passed on channel %d", siop_address_failed};
const BoardStep test_siop_scripts{0x25, each_channel, "Performing SCSI I/O Processor Scripts Test",
    " SCSI I/O Processor Scripts execution test passed on channel %d", siop_scripts_failed};
const BoardStep test_scsi_cable{0x31, each_channel, "Performing SCSI Cable Test",
    " SCSI cable test passed on channel %d", cable_failed};
const BoardStep test_scsi_parity{0x32, each_channel, "Performing SCSI Parity Test",
    " SCSI parity test passed on channel %d", parity_failed};
const BoardStep test_scsi_loopback{0x33, each_channel, "Performing SCSI I/O Processor Loop-Back Test",
    " SCSI Loop-Back test passed on channel %d", scsi_loopback_failed};
// The only pass line without a number. Its address is also what run_passes looks for when it sizes
// the status window.
const BoardStep test_siop_bmic_loopback{0xFF, host_memory, "Performing SCSI I/O Processor & BMIC Loop-Back Test",
    " SCSI I/O Processor & BMIC Loop-Back Test passed", siop_bmic_loopback_failed};
// clang-format on

void run_step(const BoardStep& step, screen::Window& results, int pass) {
    constexpr std::size_t kBufferSize = 8192;
    if (step.reach == board) {
        report(step, results, run_on_controller(step, nullptr, 0), pass);
    } else if (step.reach == each_channel) {
        // On a board with three channels this sends three commands, for channels 0, 1 and 2, and
        // prints a result for each. A fault on one channel does not keep the next from being
        // tested.
        for (u8 channel = 0; channel < current_controller().channel; ++channel)
            report(step, results, run_on_controller(step, nullptr, channel), channel);
    } else if (const platform::DosBuffer buffer{kBufferSize}) {
        // The buffer belongs to this `if` statement, so it lasts through the command and the
        // report and is released before the next step.
        report(step, results, run_on_controller(step, buffer.data(), 0), pass);
    } else {
        // Without a buffer no command is sent, but the step still counts as an error, so the run
        // cannot pass for a full one.
        print_result_line(results, " Insufficient Memory to perform this test");
        report_test_error();
    }
}

}  // namespace diag
