#include "upgrade/modes/i2o.h"

#include "platform/console.h"
#include "qellib/470lib/table.h"
#include "upgrade/boards/descriptor_table.h"
#include "upgrade/console/ends.h"
#include "upgrade/console/opt.h"

namespace upgrade {
namespace {

using namespace qellib;
using platform::print;

bool show_usage() {
    print("Usage qel470fl -i<ctrl>=<on|off|show>\n");
    return fail(kExitFailed);
}

bool switch_bit(bool on) {
    SysFlashDescTbl->BootFromI2O = on;
    print("%sI2O bit for the controller %d\n", on ? "Trying to set " : "Trying to clear ", curr_qel);
    return WriteFlashDescTbl(SysFlashDescTbl) && ProgramVorrelinImage(false);
}

bool AccessI2OBit(int Adp, std::string_view Cmd) {
    curr_qel = Adp;
    if (in_recovery(current()) || !TsopPresent(Adp)) {
        print("I2O support not available for Controller %d\n", Adp);
        return fail(kExitFailed);
    }
    print("Accessing I2O bit for Controller %d\n", Adp);
    if (!ReadFlashDescTbl(SysFlashDescTbl)) return false;

    if (is_word(Cmd, "on")) return switch_bit(true);
    if (is_word(Cmd, "off")) return switch_bit(false);
    if (!is_word(Cmd, "show")) return show_usage();
    print("%sfor Controller %d\n",
          SysFlashDescTbl->BootFromI2O ? "I2O Bit is enabled " : "I2O Bit is disabled ", Adp);
    return true;
}

void access_range(int first, int end, std::string_view Cmd) {
    for (int number = first; number < end; ++number)
        if (!AccessI2OBit(number, Cmd))
            return print("Controller %d : I2O bit could not be accessed.\n", number);
}

}  // namespace

void I2OBitOption(int TotalQels, std::string_view CmdArg) {
    const std::string word = GetParam(CmdArg, '=');
    if (is_word(word, "allctl")) return access_range(0, TotalQels, CmdArg);
    const int number = GetANumber(word);
    if (number >= 0 && number < TotalQels) return access_range(number, number + 1, CmdArg);
    show_usage();
}

}  // namespace upgrade
