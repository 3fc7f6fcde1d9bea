#include "upgrade/boards/table_listing.h"

#include "platform/console.h"
#include "upgrade/boards/descriptor_table.h"
#include "upgrade/console/ends.h"
#include "upgrade/files/trzimg.h"

namespace upgrade {
namespace {

using platform::print;

constexpr const char* MonthName[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void print_date(const char* event, u8 month, u8 day, u16 year) {
    print("%s %s %2.2d %d", event, month < std::size(MonthName) ? MonthName[month] : "???", day, year);
}

bool is_listed(const SYSIMAGEDESCRIPTORTBL& component, TableSource source) {
    constexpr u16 kEarliestYear = 1900;
    return component.Size != 0 && (source == TableSource::file || component.FlashedYear >= kEarliestYear) &&
           component.RecordType >= kBootBlock && component.RecordType <= kBiosAndFirmware;
}

void show_component(const SYSIMAGEDESCRIPTORTBL& component, TableSource source) {
    print("%s: Ver %d.%2.2d-", type_name(component.RecordType), component.MajorVersion,
          component.MinorVersion);
    if (component.RecordType == kBootBlock || component.RecordType == kFirmware) {
        print("%c-%02d ", component.VendorId == 0 ? '0' : component.VendorId, component.TurnNo);
    } else {
        print("%02d ", u16{component.BuildNo});
    }
    print_date("Released on", component.BldMonth, component.BldDate, component.BldYear);
    if (source == TableSource::file) return print("\n");
    print_date(", Flashed on", component.FlashedMonth, component.FlashedDate, component.FlashedYear);
    print(".\n");
}

}  // namespace

bool ShowBinaryVersions(const SYSFLASHDESCRIPTORTBL& table, TableSource source) {
    if (table.Signature != kDescriptorTableSignature) {
        print("Signature Mismatch in the Flash Desc Area\n");
        return fail(kExitFailed);
    }
    for (const SYSIMAGEDESCRIPTORTBL& component : descriptors(table))
        if (is_listed(component, source)) show_component(component, source);
    return true;
}

void ShowBoardData(const SYSFLASHDESCRIPTORTBL& table) {
    if (table.SerialNo == 0 || table.CustomerId[0] == 0) return;
    // The part number is printed as a signed 32-bit long, so one with its top bit set shows as negative.
    print("Serial No: %X, CustomerId: %4.4s, Mfg Part Number: %c%6ld-%d%c-%2.2s\n", u32{table.SerialNo},
          table.CustomerId.data(), table.HwMfgType, long{static_cast<i32>(u32{table.HwMfgNum})},
          u16{table.HwMfgMem}, table.HwMfgMemType, table.HwMfgRev.data());
    print_date("Manufactured on", table.HwMfgMonth, table.HwMfgDate, table.HwMfgYear);
    print(".\n");
}

}  // namespace upgrade
