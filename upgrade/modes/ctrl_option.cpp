#include "upgrade/modes/ctrl_option.h"

#include <optional>
#include <vector>

#include "platform/console.h"
#include "upgrade/boards/blank.h"
#include "upgrade/boards/controller.h"
#include "upgrade/console/ends.h"
#include "upgrade/console/opt.h"
#include "upgrade/console/prompts.h"
#include "upgrade/files/trzimg.h"

namespace upgrade {
namespace {

using platform::print;

std::vector<std::string> file_names(std::string_view list) {
    constexpr std::size_t kMaxFiles = 32;
    std::vector<std::string> names;
    while (!list.empty() && names.size() < kMaxFiles)
        if (const std::string name = GetParam(list, ','); !name.empty()) names.push_back(name);
    return names;
}

// False for an empty file.
bool list_file(const std::string& name) {
    Record record = GetImageHeader(name);
    if (record.found == Found::unreadable) refuse(record);
    if (record.found == Found::end_of_file) return false;
    for (; record.found == Found::record; record = next_record(record)) ShowImageHeader(record);
    if (record.found == Found::no_header) ShowImageHeader(record);
    return true;
}

// Why the listed files are not to be flashed, if they are not.
std::optional<CtrlResult> refusal(std::span<const std::string> names) {
    bool any_listed = false;
    for (const std::string& name : names) any_listed |= list_file(name);
    if (!any_listed) {
        print("-c option. No image file to flash\n");
        return CtrlResult::no_file;
    }
    if (GetUserConfirmation("Are all of the above files are OK ? [Y/N]:")) return std::nullopt;
    print("\n");
    return CtrlResult::declined;
}

CtrlResult report(int number, bool upgraded) {
    print(upgraded ? "Controller %d has been Upgraded.\n" : "Controller %d was not Upgraded.\n", number);
    return upgraded ? CtrlResult::flashed : CtrlResult::failed;
}

CtrlResult flash_all(int TotalQels, std::span<const std::string> files) {
    for (int number = 0; number < TotalQels; ++number)
        if (report(number, FlashOneCard(number, files)) == CtrlResult::failed) return CtrlResult::failed;
    print("All the selected Controllers have been Upgraded.\n");
    return CtrlResult::flashed;
}

}  // namespace

CtrlResult CtrlOption(int TotalQels, std::span<const qellib::PCI_INFO> PciInfo, std::string_view CtrlParam) {
    const std::string word = GetParam(CtrlParam, '=');
    const bool all = is_word(word, "allctl");
    const int number = GetANumber(word);
    if (!all && (number < 0 || number >= TotalQels + std::ssize(PciInfo))) {
        print("-c option. qel=%d wrong selection\n", number);
        fail(kExitFailed);
        return CtrlResult::failed;
    }
    if (all) require_working_controller(TotalQels);

    const std::vector<std::string> files = file_names(CtrlParam);
    if (const auto refused = refusal(files)) return *refused;
    if (all) return flash_all(TotalQels, files);
    return report(number, number < TotalQels ? FlashOneCard(number, files)
                                             : BlankFlashOneCard(number, PciInfo[number - TotalQels], files));
}

}  // namespace upgrade
