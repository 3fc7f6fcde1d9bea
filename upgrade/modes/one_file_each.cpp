#include "upgrade/modes/one_file_each.h"

#include <algorithm>
#include <set>

#include "platform/console.h"
#include "protocol/enquiry.h"
#include "qellib/470lib/table.h"
#include "upgrade/boards/controller.h"
#include "upgrade/boards/eeprom.h"
#include "upgrade/console/ends.h"
#include "upgrade/console/opt.h"
#include "upgrade/console/prompts.h"

namespace upgrade {
namespace {

using platform::print;
using qellib::curr_qel;

struct DefaultFile {
    u32 Id;
    std::string_view FwName;
};

constexpr DefaultFile BoardIdFwName[] = {
    {0x01010001, "fw5.ima"},    {0x01020001, "fw3.ima"},    {0x01040001, "fwa.ima"},
    {0x03020001, "fwp.ima"},    {0x01030001, "fw2.ima"},    {0x02060001, "fwmo.ima"},
    {0x02070001, "fwmm.ima"},   {0x02050001, "fwmc.ima"},   {0x03020002, "fwpn.ima"},
    {0x03020010, "fwpb.ima"},   {0x03020011, "fwph.ima"},   {0x03020012, "fwpc.ima"},
    {0x03020013, "fwpf.ima"},   {0x03020014, "fwpfn0.ima"}, {0x03020015, "fwpcn.ima"},
    {0x03020016, "fwpfn1.ima"},
};

// The default file name of the current controller.
std::string_view check_board_id() {
    const u32 id = board_identity(qellib::current().brd_hid);
    const auto row = std::ranges::find(BoardIdFwName, id, &DefaultFile::Id);
    return row == std::end(BoardIdFwName) ? "Unknown.ima" : row->FwName;
}

// That name with another extension.
std::string modify_all_default_filenames(const std::string& extension) {
    const std::string_view name = check_board_id();
    return std::string{name.substr(0, name.find('.') + 1)} + extension;
}

void upgrade_or_exit(const std::string& file, const char* end_of_complaint) {
    if (!Upgrade(file)) {
        print("\n\nERROR ! Failed to program Controller#%d%s\n", curr_qel, end_of_complaint);
        platform::exit(ExitCode);
    }
    print("\nController#%d successfully programmed\n", curr_qel);
}

void report_all_programmed(int totalQel) {
    if (totalQel > 1) print("\nAll Controllers(%d) have been successfully programmed\n", totalQel);
}

int choose_controller(int totalQel) {
    if (totalQel == 1) {
        print("\nController #0 has been selected.");
        return 0;
    }
    print("\n\nSelect Controller (0 to %d)        :  ", totalQel - 1);
    for (;;) {
        const int number = GetANumber(read_word());
        if (number >= 0 && number < totalQel) return number;
        print("\nEnter a number from 0 to %d : ", totalQel - 1);
    }
}

}  // namespace

void upgrade_to_version(int totalQel, const std::string& version) {
    for (curr_qel = 0; curr_qel < totalQel; ++curr_qel) {
        if (!CompareVersion(version.front() - '0')) platform::exit(ExitCode);
        chk_dual_prom();
        const std::string file = modify_all_default_filenames(version);
        print("\nFirmware image for Controller#%d = %s", curr_qel, file.c_str());
        upgrade_or_exit(file, ".");
    }
    report_all_programmed(totalQel);
}

void upgrade_by_prompts(int totalQel) {
    std::set<int> programmed;
    int upgrades = 0;
    do {
        curr_qel = choose_controller(totalQel);
        print("\rEnter filename for Controller#%d [%s] :  ", curr_qel,
              modify_all_default_filenames("").c_str());
        const std::string file = read_word();
        chk_dual_prom();
        upgrade_or_exit(file, "");
        programmed.insert(curr_qel);
    } while (++upgrades < totalQel && GetUserConfirmation("\nUpgrade another controller ? [Y/N]: "));
    if (std::ssize(programmed) == totalQel) report_all_programmed(totalQel);
}

void upgrade_from_file_list(int totalQel, std::span<const std::string> files) {
    for (curr_qel = 0; curr_qel < totalQel; ++curr_qel) {
        const bool named = curr_qel < std::ssize(files);
        print(named ? "\nController#%d has been selected" : "\nEnter filename for Controller#%d: ", curr_qel);
        const std::string file = named ? files[curr_qel] : read_word();
        chk_dual_prom();
        upgrade_or_exit(file, ".");
    }
    if (totalQel == 1) print("\n");
    report_all_programmed(totalQel);
}

}  // namespace upgrade
