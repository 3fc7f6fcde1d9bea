#include "upgrade/console/banner.h"

#include "platform/console.h"
#include "platform/format.h"
#include "qellib/470lib/banner.h"

namespace upgrade {
namespace {

constexpr const char* UtilityName = "QEL470 Firmware Upgrade Utility";
constexpr const char* ProgVersion = "V4.21 ";
constexpr const char* kBuildDate = "Jul 29 1998";

constexpr const char* kUsage[] = {
    "This utility is used to upgrade the firmware on EISA, PCI and MicroChannel",
    "QEL470 Controllers. Certain early versions of firmware are not supported.",
    "Usage :",
    "FL                   ; prompt driven, allows the user to select options",
    "FL -v<version>       ; upgrades all QELs with the specified version",
    "FL <file> <file> ... ; upgrades QELs sequentially with the files specified",
    "FL -c ctrl=img1,img2, ... ; ctrl is QEL number(0 based), or allctl to flash",
    "all QELs. img1, img2 ... are the filenames of Boot Block, Firmware, Bios,",
    "Diagnostics binaries for QEL470PH and similar controllers.",
    "FL -d                ; displays the details of Boot Block, Bios, Firmware,",
    "BCU, and Diagnostics, flashed on the QEL470PH and similar controllers.",
};

void print_boxed(const char* text) {
    constexpr char kBorder = '\xBA';
    platform::print("\n%c %-75s%c", kBorder, text, kBorder);
}

}  // namespace

void DrawBox() {
    qellib::DrawTop();
    print_boxed(platform::format("%s %s (%s)", UtilityName, ProgVersion, kBuildDate).c_str());
    qellib::DrawMiddle();
    for (const char* const line : kUsage) print_boxed(line);
    qellib::DrawBase();
}

}  // namespace upgrade
