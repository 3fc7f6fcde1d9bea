// The seam's display and keyboard.
#include "host/process/pace.h"
#include "host/process/terminal.h"

using host::terminal;

namespace platform {

void put_cell(int row, int column, Cell cell) { terminal.put({row, column}, cell); }
void clear_screen() { terminal.give_back(); }
void show_cursor(int row, int column) { terminal.place_cursor({{row, column}}); }
void hide_cursor() { terminal.place_cursor(std::nullopt); }
void beep() { terminal.ring(); }

bool key_waiting() {
    // Collects typed keys first, so that a program that only polls here still sees them.
    host::tend_terminal();
    return !terminal.keys.empty();
}

Key read_key() {
    // wait_for_key returns only with a key in the queue, so front() below is valid. Wrapping it in
    // wait_for_user lets virtual time catch up with the wait.
    host::wait_for_user([] { terminal.wait_for_key(); });
    const Key key = terminal.keys.front();
    terminal.keys.pop_front();
    return key;
}

void discard_keys() { terminal.discard_keys(); }

}  // namespace platform
