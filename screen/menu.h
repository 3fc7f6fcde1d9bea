// Menus: a window with items, a cursor that moves between them, and a function behind each.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "screen/keys.h"
#include "screen/window.h"

namespace screen {

enum class MenuResult { stay, close };

// The action of a menu item that does something and leaves its menu open.
inline auto staying(auto action) {
    return [action] {
        action();
        return MenuResult::stay;
    };
}

struct MenuItem {
    static constexpr int kNoHotkey = -1;
    static constexpr int kNextRow = -1;

    std::string text;
    std::function<MenuResult()> action;
    std::string help;        // shown in the message window while the cursor is on the item
    int hotkey = kNoHotkey;  // where in the text its selection letter stands
    bool enabled = true;
    bool marked = false;
    int row = kNextRow, column = 1;
};

// Where the help of the item under the cursor is shown.
void place_message_window(Rect place);

class [[nodiscard]] Menu {
public:
    // The usual kind: a double border, the title over a rule, the items from row 2.
    Menu(Rect place, std::string_view title, std::vector<MenuItem> items = {});

    // Items in a window that the caller has drawn on. When it scrolls, so many rows above and below the
    // cursor's item stay in view.
    explicit Menu(Window window, int rows_above = 0, int rows_below = 0);

    void add(MenuItem item);

    // Until an action returns `close` (true) or the user presses Esc (false). An action may change the
    // items and move the cursor; the menu is redrawn after it.
    bool run(int first_item = 0);

    Window& window() { return window_; }
    MenuItem& item(int index) { return items_.at(index); }
    int current() const { return current_; }
    void select_next();

private:
    int count() const { return static_cast<int>(items_.size()); }
    bool can_pick(int index) const { return index < count() && items_[index].enabled; }
    void step(int direction);
    void step_sideways(int direction);
    void jump(int direction, int rows);
    bool take_hotkey(Key key);
    bool move_or_pick(Key key);
    void draw(std::optional<Look> current_look);

    Window window_;
    std::vector<MenuItem> items_;
    int next_row_ = 0, rows_above_ = 0, rows_below_ = 0;
    int current_ = 0;
};

}  // namespace screen
