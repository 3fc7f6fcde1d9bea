#include "upgrade/modes/display.h"

#include "platform/console.h"
#include "qellib/470lib/table.h"
#include "upgrade/boards/descriptor_table.h"
#include "upgrade/boards/table_listing.h"
#include "upgrade/console/ends.h"

namespace upgrade {
namespace {

using namespace qellib;
using platform::print;

void show_version(const CLTR& controller) {
    print("Firmware Version: %d.%02d", high_byte(controller.ver), low_byte(controller.ver));
    if (reports_build(controller)) print("-%c-%d", controller.firmware_type, controller.turn_id);
    print("\n");
}

void ShowFlashDescTbl() {
    if (!ReadFlashDescTbl(SysFlashDescTbl)) return;
    ShowBoardData(*SysFlashDescTbl);
    ShowBinaryVersions(*SysFlashDescTbl, TableSource::controller);
}

void wait_for_reader() {
    print("Press any key to continue...");
    platform::read_echoed_key();
    print("\n");
}

}  // namespace

void DisplayOption(int TotalQels) {
    for (curr_qel = 0; curr_qel < TotalQels; ++curr_qel) {
        print("\nInformation about the flash for controller: %d, ", curr_qel);
        show_version(current());
        if (!TsopPresent(curr_qel)) continue;
        ShowFlashDescTbl();
        if (TotalQels != 1 && !QuietMode) wait_for_reader();
    }
}

}  // namespace upgrade
