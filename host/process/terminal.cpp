/*
 * Keeps a grid of cells in memory and shows it through curses, which is opened at the first cell
 * painted. The terminal then passes back and forth: painting or waiting for a key takes it, while
 * ordinary output gives it back. service and wait_for_key both work through collect_key, which
 * shows pending changes before it reads, and put what was typed into `keys`.
 */
#include "host/process/terminal.h"

#define NCURSES_NOMACROS
// Both macros must be set before curses.h is included. The first keeps names such as `clear` and
// `move` from being macros, and the second declares the wide-character calls.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "host/process.h"

namespace host {

Terminal terminal;

namespace {

using namespace platform;

constexpr int kEscDelayMs = 20;  // long enough for the rest of a function key's sequence

struct Style {
    Look look;
    short foreground, background;
    attr_t in_colour, without_colour;
};

// In the order of Look.
constexpr Style kStyles[] = {
    {Look::normal, COLOR_WHITE, COLOR_BLUE, A_BOLD, A_NORMAL},
    {Look::banner, COLOR_BLACK, COLOR_CYAN, A_NORMAL, A_REVERSE},
    {Look::alert, COLOR_WHITE, COLOR_RED, A_BOLD, A_BOLD},
    {Look::inverse, COLOR_BLACK, COLOR_WHITE, A_NORMAL, A_REVERSE},
    {Look::cursor, COLOR_WHITE, COLOR_BLACK, A_REVERSE, A_REVERSE},
    {Look::disabled, COLOR_CYAN, COLOR_BLUE, A_DIM, A_DIM},
    {Look::hotkey, COLOR_YELLOW, COLOR_BLUE, A_BOLD, A_UNDERLINE},
    {Look::marked, COLOR_BLACK, COLOR_GREEN, A_NORMAL, A_BOLD | A_UNDERLINE},
};

// Curses reserves pair 0 for the terminal's default colours, so the looks start at pair 1.
short colour_pair(Look look) { return static_cast<short>(static_cast<int>(look) + 1); }

constexpr std::pair<int, Key> kSpecialKeys[] = {
    {'\n', kEnter},       {KEY_ENTER, kEnter},    {0x7F, kBackspace},  {KEY_BACKSPACE, kBackspace},
    {KEY_BTAB, kBackTab}, {KEY_F(1), kF1},        {KEY_F(2), kF2},     {KEY_F(3), kF3},
    {KEY_F(4), kF4},      {KEY_HOME, kHome},      {KEY_END, kEnd},     {KEY_UP, kUp},
    {KEY_DOWN, kDown},    {KEY_LEFT, kLeft},      {KEY_RIGHT, kRight}, {KEY_PPAGE, kPageUp},
    {KEY_DC, kDelete},    {KEY_NPAGE, kPageDown},
};

// Lies above the codes below 0x80 that translate passes through, so it cannot be mistaken for a
// typed character.
constexpr Key kOtherKey = 0x100;  // good for "press any key" and nothing else

// The table is searched first, because some of its codes, such as 0x7F, are also below 0x80. A key
// that is in neither range, such as F5, becomes kOtherKey.
Key translate(int code) {
    for (const auto& [theirs, ours] : kSpecialKeys)
        if (code == theirs) return ours;
    return code < 0x80 ? static_cast<Key>(code) : kOtherKey;
}

// After a resume the terminal is out of keypad mode until the next key, and sends these instead.
constexpr std::pair<const char*, int> kPlainCursorKeys[] = {
    {"\033[A", KEY_UP},   {"\033[B", KEY_DOWN}, {"\033[C", KEY_RIGHT},
    {"\033[D", KEY_LEFT}, {"\033[H", KEY_HOME}, {"\033[F", KEY_END},
};

// A sequence that curses does not know must not act as Esc and a few selection letters.
bool skip_unknown_sequence() {
    // Without this, a lone Esc would block here until another key was pressed.
    nodelay(stdscr, true);
    int code = getch();
    if (code != '[' && code != 'O') {
        // The character belongs to the next key, so it goes back: Esc followed by "q" remains two
        // keys.
        if (code != ERR) ungetch(code);
        return false;
    }
    // Reads up to the final character, which is '@' or above. In "[15~" the digits are passed over
    // and '~' ends the sequence.
    do code = getch();
    while (code != ERR && code < '@');
    return true;
}

void restore_and_die(int signal) {
    if (!isendwin()) endwin();
    // With the default action restored, raising the signal again ends the process by that signal,
    // after the screen has been put right.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Curses itself sees to suspending, resuming and resizing.
void open_curses() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || !newterm(nullptr, stdout, stdin) ||
        !tigetstr("cup"))
        abort_run(kExitBadSetup, "This program needs a terminal of at least 80 columns and 25 rows.");
    // A signal that was ignored when the program started, as under nohup, is set back to ignored.
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGABRT, SIGSEGV, SIGBUS, SIGFPE})
        if (std::signal(signal, restore_and_die) == SIG_IGN) std::signal(signal, SIG_IGN);
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, true);
    for (const auto& [sequence, code] : kPlainCursorKeys) define_key(sequence, code);
    set_escdelay(kEscDelayMs);
    if (!has_colors()) return;
    start_color();
    use_default_colors();
    for (const Style& style : kStyles) init_pair(colour_pair(style.look), style.foreground, style.background);
}

}  // namespace

Encoding terminal_encoding() {
    static const Encoding encoding =
        std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0 ? Encoding::utf8 : Encoding::ascii;
    return encoding;
}

void Terminal::take() {
    end_line();  // curses leaves the cursor in column 0, where it would write over the line
    // Curses is opened only once. After a give_back, the refresh in show brings its screen back,
    // and setting changed_ makes sure that show runs.
    if (!opened_) open_curses();
    opened_ = taken_ = changed_ = true;
    if (LINES < kScreenRows || COLS < kScreenColumns)
        abort_run(kExitBadSetup, "This program needs a terminal of at least 80 x 25; this one is " +
                                     std::to_string(COLS) + " x " + std::to_string(LINES) + '.');
}

void Terminal::give_back() {
    // stdscr is null until curses has been opened. The cells are kept, so their text can still be
    // printed afterwards.
    if (stdscr && !isendwin()) endwin();
    taken_ = false;
}

void Terminal::print(const std::string& text) {
    give_back();
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    // An empty text leaves the cursor where it was, so it must not change the flag.
    if (!text.empty()) mid_line_ = text.back() != '\n';
}

void Terminal::end_line() {
    if (mid_line_) print("\n");
}

void Terminal::put(Position at, Cell cell) {
    if (!taken_) take();
    cells_[at.row][at.column] = cell;
    changed_ = true;
}

void Terminal::place_cursor(std::optional<Position> at) {
    cursor_ = at;
    changed_ = true;
}

void Terminal::ring() {
    if (taken_) ::beep();
}

// Curses sends only the cells that differ from what the terminal shows.
void Terminal::show() {
    const bool colour = has_colors();
    for (int row = 0; row < kScreenRows; ++row) {
        std::array<cchar_t, kScreenColumns> line;
        for (int column = 0; column < kScreenColumns; ++column) {
            const Cell cell = cells_[row][column];
            const Style& style = kStyles[static_cast<int>(cell.look)];
            const wchar_t text[] = {static_cast<wchar_t>(glyph(cell.character, terminal_encoding())), 0};
            setcchar(&line[column], text, colour ? style.in_colour : style.without_colour,
                     colour ? colour_pair(cell.look) : 0, nullptr);
        }
        mvadd_wchnstr(row, 0, line.data(), kScreenColumns);
    }
    if (cursor_) move(cursor_->row, cursor_->column);
    leaveok(stdscr, !cursor_);
    refresh();
    curs_set(cursor_ ? 1 : 0);
    changed_ = false;
}

bool Terminal::collect_key() {
    if (changed_) show();
    // getch returns ERR for no key, for the end of input and for an interrupting signal. Clearing
    // errno first keeps an old EINTR from passing for a new one. Only an interruption returns
    // true, which tells the caller to try again.
    errno = 0;
    const int code = getch();
    if (code == ERR) return errno == EINTR;
    if (code == KEY_RESIZE) {
        // Has the whole screen redrawn at the next refresh, which the next collect_key makes
        // because changed_ is set.
        clear();
        changed_ = true;
    } else {
        keys.push_back(code == kEsc && skip_unknown_sequence() ? kOtherKey : translate(code));
    }
    return true;
}

void Terminal::service() {
    if (!taken_) return;
    nodelay(stdscr, true);
    while (collect_key()) {
    }
}

void Terminal::wait_for_key() {
    if (!taken_) take();
    // service and skip_unknown_sequence leave getch non-blocking. Without this reset it would
    // return ERR at once, which the loop below takes for the end of input.
    nodelay(stdscr, false);
    while (keys.empty())
        if (!collect_key()) abort_run(kExitFailure, "The input has ended.");
}

// Without showing anything first: whoever sees a prompt can be sure that the answer will count.
void Terminal::discard_keys() {
    keys.clear();
    // Drops what was typed but not yet collected. Curses is certain to be open only while the
    // terminal is taken.
    if (taken_) flushinp();
}

}  // namespace host
