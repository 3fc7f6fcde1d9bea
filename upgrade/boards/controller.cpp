#include "upgrade/boards/controller.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/memory.h"
#include "platform/ports.h"
#include "protocol/enquiry.h"
#include "qellib/470lib/issue.h"
#include "qellib/470lib/table.h"
#include "upgrade/boards/components.h"
#include "upgrade/boards/eeprom.h"
#include "upgrade/console/ends.h"
#include "upgrade/console/prompts.h"

namespace upgrade {
namespace {

using namespace qellib;
using platform::print;

platform::Resident<ENQUIRE> enq_info;
platform::Resident<ENQUIRE3> enq_info2;

constexpr u16 nok_vers[] = {firmware_version(0, 0), firmware_version(0, 10), firmware_version(0, 20),
                            firmware_version(0, 21), firmware_version(0, 22)};

void check_that_it_answers(Naming naming) {
    constexpr u8 kSingleFileCmdId = 0x2C, kListedCmdId = 0x37;
    const bool listed = naming == Naming::listed;
    const Status status = is_older(current())
                              ? qcmd(CMD_ENQUIRY, listed ? kListedCmdId : kSingleFileCmdId, enq_info.get())
                              : qcmd(CMD_ENQUIRY3, kWaitedCmdId, enq_info2.get());
    if (status == kSuccess) return;
    print("\n\nUnable to get adapter info, possibly due to firmware");
    print("\ncorruption.");
    if (!GetUserConfirmation(listed ? " Proceed anyway ? [Y/N]:" : " Proceed anyway ? [Y/N] :")) qel_error();
    print(" .... Proceeding");
}

void chk_ver() {
    if (std::ranges::count(nok_vers, current().ver) == 0) return;
    print("\n\nThe existing version of firmware on your system CANNOT");
    print("\nbe upgraded! Please call Tarlo for support.\n\n");
    platform::exit(kExitFailed);
}

// A port read takes about a microsecond, however fast the processor is.
void let_the_flash_settle() {
    constexpr u16 kInterruptMaskPort = 0x21;
    constexpr u32 kReads = 1'000'000;
    for (u32 i = 0; i < kReads; ++i) platform::in8(kInterruptMaskPort);
}

bool program_image() { return TsopPresent(curr_qel) ? program_components() : program_eeprom(); }

void confirm_and_program() {
    if (!GetUserConfirmation("\n\nProgram ? [Y/N]: ")) {
        print("\n... This controller has not been flashed");
        platform::exit(kExitDeclined);
    }
    print("\nProgramming ....");
    if (!program_image()) qel_error();
    let_the_flash_settle();
}

bool flash_current(std::span<const std::string> files, Naming naming) {
    check_that_it_answers(naming);
    chk_ver();
    if (TsopPresent(curr_qel)) {
        if (!store_image2(files)) return false;
    } else {
        for (const std::string& file : files)
            if (!read_eeprom_image(file, naming)) return false;
        if (!store_eeprom_image()) qel_error();
    }
    confirm_and_program();
    return true;
}

}  // namespace

bool Upgrade(const std::string& fw_image) { return flash_current({&fw_image, 1}, Naming::single_file); }

bool FlashOneCard(int Adp, std::span<const std::string> ImageInfo) {
    curr_qel = Adp;
    print("\nController#%d has been selected", Adp);
    chk_dual_prom();
    if (!flash_current(ImageInfo, Naming::listed)) return false;
    print("\nController#%d successfully programmed\n", Adp);
    return true;
}

}  // namespace upgrade
