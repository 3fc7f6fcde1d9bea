/*
 * Draws the channel and target grid from the working copy and lets the user pick a position in it
 * for a given purpose. The picture, its F2 binding and a pointer to the grid being picked from are
 * file-level state, so a callback can refresh both views through redraw_device_grid without
 * holding either. A table with one rule per GridMode decides the help text, which cells are
 * offered and whether picking starts at all.
 */
#include "config/views/grid.h"

#include "config/access/table.h"
#include "config/model/devices.h"
#include "config/model/packs.h"
#include "config/shell/boxes.h"
#include "config/views/paging.h"
#include "screen/grid.h"

namespace config {
namespace {

std::optional<screen::GridDisplay> display;
std::optional<screen::KeyBinding> full_grid_key;
// Set only while device_grid runs its menu; otherwise null, and redrawing then touches just the
// picture.
screen::GridMenu* picker = nullptr;

// Picked to add capacity, and not yet in the pack's own record.
bool joins_defined_pack(PackSlot slot) {
    // The first test guards the index, as a slot may name a pack that has no record yet. With a
    // record of 3 drives, members 0 to 2 are in it and member 3 is the added one.
    return slot.pack < std::ssize(working.packs) && slot.member >= working.packs[slot.pack].pds();
}

screen::Grid working_grid(std::optional<int> sys_drive) {
    // The lambda reads the working copy each time a cell is asked for, so it keeps no snapshot. It
    // captures sys_drive by value because it can outlive this call.
    return {current().channels, current().targets, [sys_drive](int channel, int target) {
                const int position = position_of(channel, target);
                const auto slot = working.dev_slot[position];
                return screen::GridCell{
                    short_state_name(working.dev_state[position]),
                    slot ? format("%c-%d", pack_letter(slot->pack), slot->member) : "",
                    sys_drive && drive_in_sys_drive(position, working.image.drives[*sys_drive]),
                    slot && joins_defined_pack(*slot) ? Look::inverse : Look::normal};
            }};
}

bool in_state(int position, std::initializer_list<DeviceState> states) {
    return std::ranges::count(states, working.dev_state[position]) > 0;
}

bool present(int position) { return dev_info[position].present; }
bool in_pack(int position) { return working.dev_slot[position].has_value(); }

struct ModeRule {
    // A rule that gives only two values uses the same test for both purposes. Cancelling a pack
    // needs two: every pack member is offered, but the grid opens only if some drive is ONL, or is
    // DED and in a pack.
    const char* help;
    bool (*offered)(int position);
    bool (*opens_grid)(int position) =
        offered;  // unless it holds for some position, there is nothing to pick
};

// In the order of GridMode.
const ModeRule kModeRules[] = {
    {"Select drive with Cursor keys, hit <ENTER> to Add to Pack or <ESC> to Close Pack", can_join_pack},
    {"Select a drive of Pack to Cancel, hit <ENTER> to Cancel Pack, <ESC> to quit", in_pack,
     [](int p) { return in_state(p, {ONL}) || (in_state(p, {DED}) && in_pack(p)); }},
    {"For every Pack, select a drive of Pack and hit <ENTER> to Arrange, <ESC> to quit",
     [](int p) { return in_state(p, {ONL}) && in_pack(p) && !pack_arranged(working.dev_slot[p]->pack); }},
    {"Select a drive using cursor keys, hit <ENTER> to View information, <ESC> to quit", present},
    {"Select a drive using cursor keys, hit <ENTER> to Rebuild, <ESC> to quit",
     [](int p) {
         return in_state(p, {DED, WOL}) && present(p);
     }},
    {"Select a drive using cursor keys, hit <ENTER> to View errors, <ESC> to quit",
     [](int p) { return dev_info[p].is_disk(); }},
    {"For every drive, select a drive using cursor keys, hit <ENTER>, <ESC> to Format",
     [](int p) {
         return in_state(p, {DED, RDY, UNF}) && present(p);
     }},
    {"Select a drive using cursor keys, hit <ENTER> to make it Online, <ESC> to quit",
     [](int p) { return in_state(p, {DED}) && present(p); }},
    {"Select a drive using cursor Keys, hit <ENTER> to Kill it, <ESC> to quit",
     [](int p) {
         return in_state(p, {ONL, WOL, SBY});
     }},
};

// The enum value is the index, unchecked, so a new mode needs its row at the same place in the
// table.
const ModeRule& rule_of(GridMode mode) { return kModeRules[static_cast<int>(mode)]; }

const char* why_nothing_to_pick(GridMode mode) {
    if (mode != GridMode::arrange_pack)
        return "There are no drives connected to the adapter OR the state of the connected drives does not support this option.";
    return working.packs.empty() ? "Packs need to be defined before they can be arranged."
                                 : "All the defined groups have been arranged.";
}

void close_device_grid() {
    full_grid_key.reset();
    display.reset();
}

}  // namespace

// The object itself holds nothing; its end clears the shared state. Two of them alive at once
// would therefore share one picture, and the first to end would close it for both.
ShownGrid::~ShownGrid() { close_device_grid(); }

ShownGrid draw_device_grid(std::optional<int> sys_drive) {
    display.emplace(working_grid(sys_drive));
    full_grid_key.emplace(platform::kF2, [sys_drive] { full_device_grid(sys_drive); });
    return {};
}

void redraw_device_grid(std::optional<int> sys_drive) {
    if (display) display->redraw(working_grid(sys_drive));
    if (picker) picker->refresh();
}

void full_device_grid(std::optional<int> sys_drive) {
    const screen::Grid grid = working_grid(sys_drive);
    // F2 does nothing while the full grid is open, so it cannot be opened on top of itself.
    const screen::KeyBinding no_full_grid{platform::kF2, nullptr};
    const auto arrows_off = disable_arrow_keys();
    std::optional<Window> help;
    if (sys_drive) {
        help = show_help_line(grid.scrolls() ? "Use Page Up/ Page Dn to Scroll ... Press ESC to Continue"
                                             : "Press ESC to Continue");
    } else if (grid.scrolls()) {
        help = show_help_line(kPagingHelp);
    }
    browse_grid(grid, Look::alert);
}

bool grid_has_choice(GridMode mode) {
    // One position that passes opens_grid settles the answer, so the loop ends at the first.
    for (int position = 0; position < position_count(); ++position)
        if (rule_of(mode).opens_grid(position)) return false;
    return true;
}

void device_grid(GridMode mode, const std::function<MenuResult(int position)>& grid_enter) {
    if (grid_has_choice(mode)) return message_box(why_nothing_to_pick(mode));

    const ModeRule& rule = rule_of(mode);
    const screen::KeyBinding no_full_grid{platform::kF2, nullptr};
    const Window help = show_help_line(rule.help);
    screen::GridMenu menu{working_grid(std::nullopt), screen::GridMenu::ItemText::on_edge,
                          [&](int channel, int target) { return rule.offered(position_of(channel, target)); },
                          [&](int channel, int target) { return grid_enter(position_of(channel, target)); }};
    // From here a redraw_device_grid call made inside grid_enter also refreshes this menu.
    picker = &menu;
    menu.run();
    // Cleared before `menu` is destroyed, or the next redraw would follow a dangling pointer.
    picker = nullptr;
    redraw_device_grid();
}

}  // namespace config
