#include "screen/menu.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace screen {
namespace {

using namespace platform;

Rect message_window_place{kScreenRows - 3, 0, 3, kScreenColumns};

bool is_hotkey(const MenuItem& item, Key key) {
    return item.enabled && item.hotkey != MenuItem::kNoHotkey && key > ' ' && key < 0x7F &&
           std::toupper(static_cast<u8>(item.text.at(item.hotkey))) == std::toupper(key);
}

Key next_key_showing(const std::string& help) {
    if (help.empty()) return next_key();
    Window message{message_window_place, Look::normal, Border::twin};
    message.write(0, 0, help);
    return next_key();
}

}  // namespace

void place_message_window(Rect place) { message_window_place = place; }

Menu::Menu(Rect place, std::string_view title, std::vector<MenuItem> items)
    : window_{place, Look::normal, Border::twin}, next_row_{2} {
    window_.heading(title);
    for (MenuItem& item : items) add(std::move(item));
}

Menu::Menu(Window window, int rows_above, int rows_below)
    : window_{std::move(window)}, rows_above_{rows_above}, rows_below_{rows_below} {}

void Menu::add(MenuItem item) {
    if (item.row == MenuItem::kNextRow) item.row = next_row_;
    next_row_ = item.row + 1;
    items_.push_back(std::move(item));
}

void Menu::select_next() { step(+1); }

// In the order of the items, round and round.
void Menu::step(int direction) {
    for (int distance = 1; distance <= count(); ++distance) {
        const int index = (current_ + count() + direction * distance) % count();
        if (!can_pick(index)) continue;
        current_ = index;
        return;
    }
}

// To the nearest row of the nearest column that has anything to pick.
void Menu::step_sideways(int direction) {
    const MenuItem& from = items_[current_];
    std::optional<std::pair<int, int>> nearest;
    for (int index = 0; index < count(); ++index) {
        const std::pair distance{direction * (items_[index].column - from.column),
                                 std::abs(items_[index].row - from.row)};
        if (!can_pick(index) || distance.first <= 0 || (nearest && distance >= *nearest)) continue;
        nearest = distance;
        current_ = index;
    }
}

// As far up or down its column as so many rows allow.
void Menu::jump(int direction, int rows) {
    const MenuItem& from = items_[current_];
    for (int index = current_; index >= 0 && index < count(); index += direction)
        if (can_pick(index) && items_[index].column == from.column &&
            std::abs(items_[index].row - from.row) <= rows)
            current_ = index;
}

// A letter that several items share only moves the cursor from one to the next.
bool Menu::take_hotkey(Key key) {
    const auto matches =
        std::ranges::count_if(items_, [&](const MenuItem& item) { return is_hotkey(item, key); });
    if (matches == 0) return false;
    do step(+1);
    while (!is_hotkey(items_[current_], key));
    return matches == 1;
}

bool Menu::move_or_pick(Key key) {
    constexpr int kAnyDistance = 1000;
    switch (key) {
        case kEnter: return true;
        case kDown:
        case kTab: step(+1); break;
        case kUp:
        case kBackTab: step(-1); break;
        case kRight: step_sideways(+1); break;
        case kLeft: step_sideways(-1); break;
        case kPageDown: jump(+1, window_.rows() - 1); break;
        case kPageUp: jump(-1, window_.rows() - 1); break;
        case kEnd: jump(+1, kAnyDistance); break;
        case kHome: jump(-1, kAnyDistance); break;
        default: return take_hotkey(key);
    }
    return false;
}

void Menu::draw(std::optional<Look> current_look) {
    for (int index = 0; index < count(); ++index) {
        const MenuItem& item = items_[index];
        const Look resting = item.marked ? Look::marked : item.enabled ? Look::normal : Look::disabled;
        const Look look = index == current_ && item.enabled ? current_look.value_or(resting) : resting;
        window_.put(item.row, item.column, item.text, look);
        if (look == Look::normal && item.hotkey != MenuItem::kNoHotkey)
            window_.put(item.row, item.column + item.hotkey, item.text.substr(item.hotkey, 1), Look::hotkey);
    }
    if (!can_pick(current_)) return;
    const int row = items_[current_].row;
    window_.scroll_to(
        std::min(std::max(window_.top(), row + rows_below_ + 1 - window_.rows()), row - rows_above_));
}

bool Menu::run(int first_item) {
    current_ = first_item;
    std::optional<bool> closed_by_action;
    while (!closed_by_action) {
        if (!can_pick(current_)) step(+1);
        draw(Look::cursor);
        const Key key = next_key_showing(can_pick(current_) ? items_[current_].help : "");
        if (key == kEsc) {
            closed_by_action = false;
        } else if (can_pick(current_) && move_or_pick(key)) {
            draw(Look::inverse);  // the cursor belongs to whatever the action opens
            if (const auto action = items_[current_].action; action() == MenuResult::close)
                closed_by_action = true;
        }
    }
    draw(std::nullopt);
    return *closed_by_action;
}

}  // namespace screen
