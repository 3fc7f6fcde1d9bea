#include "upgrade/main.h"

#include <cctype>
#include <optional>

#include "platform/console.h"
#include "qellib/470lib/discovery.h"
#include "qellib/470lib/table.h"
#include "qellib/bfl.h"
#include "upgrade/console/banner.h"
#include "upgrade/console/ends.h"
#include "upgrade/console/opt.h"
#include "upgrade/modes/ctrl_option.h"
#include "upgrade/modes/display.h"
#include "upgrade/modes/i2o.h"
#include "upgrade/modes/one_file_each.h"

namespace upgrade {
namespace {

using platform::print;

struct Run {
    int totalQel;
    std::vector<qellib::PCI_INFO> PciInfo;  // the blank boards
    std::string version;
    bool canExit = false;  // -b or -c: no mode runs, and the run ends in the halt
    bool flashed = false;  // by -c
    // The status of a run that would halt with nothing flashed: that of the first -c list that was declined
    // or named no file. Without one, only -b has stopped the run.
    std::optional<int> unflashed;
};

void note_unflashed(Run& run, CtrlResult result) {
    if (!run.unflashed) run.unflashed = result == CtrlResult::declined ? kExitDeclined : kExitBadFile;
}

void handle_option(Run& run, const Option& option) {
    switch (std::toupper(static_cast<u8>(option.letter))) {
        case 'B':
            print("-b option not working yet...\n");
            run.canExit = true;
            break;
        case 'C':
            switch (const CtrlResult result = CtrlOption(run.totalQel, run.PciInfo, option.vok_optarg)) {
                case CtrlResult::failed: print("Error: CtrlOption failed\n"); platform::exit(ExitCode);
                case CtrlResult::flashed: run.flashed = true; break;
                case CtrlResult::no_file:
                case CtrlResult::declined: note_unflashed(run, result); break;
            }
            run.canExit = true;
            break;
        case 'D': DisplayOption(run.totalQel); platform::exit(ExitCode);
        case 'I': I2OBitOption(run.totalQel, option.vok_optarg); platform::exit(ExitCode);
        case 'Q': QuietMode |= is_word(option.vok_optarg, "silent"); break;
        case 'V': run.version = option.vok_optarg; break;
        default: break;
    }
}

}  // namespace

int main(const platform::Arguments& arguments) {
    DrawBox();
    Run run{.totalQel = qellib::init_all_qel()};
    run.PciInfo = qellib::InitAllBlankTqel(qellib::kMaxControllers, run.totalQel);
    if (run.totalQel == 0 && run.PciInfo.empty()) {
        print("\nNo Tarlo Disk Array Controllers Found\n");
        return kExitNoController;
    }
    print("\n");

    CommandLine line{arguments};
    while (const auto option = line.vok_getopt("b:B:c:C:dDi:I:q:Q:r:R:v:V:")) handle_option(run, *option);
    // -b does nothing yet, and no mode runs after it or -c: unless a -c has flashed, nothing has been
    // upgraded, which the halt would report as done. So also where a mode would have refused the run.
    if (run.canExit && !run.flashed) {
        if (!run.unflashed) return kExitFailed;
        print("... No controller has been flashed");
        return *run.unflashed;
    }
    if (run.canExit) restart();

    require_working_controller(run.totalQel);
    if (!run.version.empty()) {
        upgrade_to_version(run.totalQel, run.version);
    } else if (arguments.size() == 1) {
        upgrade_by_prompts(run.totalQel);
    } else {
        upgrade_from_file_list(run.totalQel, line.rest());
    }
    restart();
}

}  // namespace upgrade
