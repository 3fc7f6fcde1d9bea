/*
 * Runs small programs built from windows, menus, a grid and a form, each with a story that presses
 * keys. The programs print what was picked or entered, so the order of the output shows the order
 * of events; where the picture itself matters, `wait_key` holds it still while the story compares
 * the screen.
 */
#include "platform/console.h"
#include "screen/form.h"
#include "screen/grid.h"
#include "screen/shell.h"
#include "tests/harness/scenario.h"

using namespace harness;
using namespace platform;
using namespace screen;

namespace {

// The comma runs the program and then gives 0, so an exit status of 0 means that it returned by
// itself.
void play(const std::function<void()>& program, const Story& story) {
    Scenario{}.run([&](const Arguments&) { return program(), 0; }, story);
}

// Only the top rows are compared. Blanks at a row's end are not in the text, so an empty row is a
// bare line feed.
void expect_screen(const User& user, const std::string& top_rows) {
    EXPECT_EQ(user.screen().substr(0, top_rows.size()), top_rows);
}

TEST(Window, WrapsClipsJoinsAndUncovers) {
    const auto program = [] {
        Window back{{0, 0, 5, 20}, Look::normal};
        back.write(2, 2, "A");
        back.box({0, 0, 2, 4});
        // The second box starts on the last row of the first, so the shared corners become tees,
        // and the A written there earlier stays in the line.
        back.box({2, 0, 2, 4});
        Window front{{0, 6, 5, 11}, Look::normal, Border::twin};
        // The window is 9 columns wide inside. "more words" needs 10, so it is broken, but on the
        // last row there is nowhere to go on and "words than" is cut to "words tha".
        front.write(0, 0, "a text of more words than fit");
        // The text starts in column 8 and the front window reaches to column 16, so just "ext"
        // shows until that window closes.
        back.write(1, 8, "covered text");
        wait_key();
        front.close();
        wait_key();
    };
    play(program, [](User& user) {
        expect_screen(user,
                      "┌───┐ ╔═════════╗\n"
                      "│   │ ║a text of║ext\n"
                      "├─A─┤ ║more     ║\n"
                      "│   │ ║words tha║\n"
                      "└───┘ ╚═════════╝\n\n");
        user.press(' ');
        expect_screen(user, "┌───┐\n│   │   covered text\n");
    });
}

TEST(Window, AppendedLinesScrollUp) {
    const auto program = [] {
        Window log{{0, 0, 3, 9}, Look::normal};
        log.append("one\ntwo\n");
        // That makes four lines for three rows: "three and" fills all 9 columns, "four" wraps, and
        // "one" scrolls out.
        log.append("three and four\n");
        wait_key();
    };
    play(program, [](User& user) { expect_screen(user, "two\nthree and\nfour\n\n"); });
}

TEST(Menu, SkipsWhatCannotBePickedAndKnowsItsLetters) {
    const auto program = [] {
        setup_message_window();
        // The binding works while this object lives, so F1 prints from within the menu.
        const KeyBinding f1{kF1, [] { print("F1"); }};
        const auto says = [](const char* word) {
            return [word] { return print("%s", word), MenuResult::stay; };
        };
        Menu menu{{0, 0, 8, 20},
                  "Title",
                  {{"Alpha", says("a"), "About alpha", 0},
                   {"Beta", says("b"), "", 0, false},
                   {"Gamma", says("g"), "", 0},
                   {"Gimel", says("i"), "", 0}}};
        print("%d", menu.run());
    };
    play(program, [](User& user) {
        user.see("About alpha");
        user.press(kDown);
        EXPECT_EQ(user.text_in(Look::cursor), "Gamma");
        user.see_no("About alpha");
        // Beta cannot be picked, so "b" does nothing. Two items begin with G, so "g" moves on from
        // Gamma to Gimel without running it.
        user.type("bg");
        EXPECT_EQ(user.text_in(Look::cursor), "Gimel");
        // Enter runs Gimel, "a" runs Alpha at once as the only item with that letter, F1 calls its
        // binding, and Esc makes `run` return the final 0.
        for (const Key key : {kEnter, Key{'a'}, kF1, kEsc}) user.press(key);
        EXPECT_EQ(user.output(), "iaF10");
    });
}

TEST(Grid, MovesFourWaysScrollsAndLeavesWithNothingToPick) {
    const auto program = [] {
        // Channel 1 has nothing to pick, so a move sideways has to cross it to get from channel 0
        // to 2.
        std::set<std::pair<int, int>> left{{0, 1}, {0, 15}, {2, 0}, {2, 14}};
        const Grid grid{3, 16, [](int, int) { return GridCell{"RDY"}; }};
        GridMenu{grid, GridMenu::ItemText::on_edge,
                 [&](int c, int t) {
                     return left.contains({c, t});
                 },
                 [&](int c, int t) {
                     print("%d:%d ", c, t);
                     // The test for what can be picked reads this set, so a cell drops out as soon
                     // as it has been picked.
                     left.erase({c, t});
                     return MenuResult::stay;
                 }}
            .run();
    };
    play(program, [](User& user) {
        for (const Key key : {kDown, kRight}) user.press(key);
        user.see("15│");
        for (const Key key : {kEnter, kRight, kLeft, kEnter}) user.press(key);
        user.pick_device(2, 0);
        // The first Enter takes 0:15, the last cell left; the keys after it must add nothing to
        // the output.
        for (const Key key : {kEnter, kEnter, kDown, kEsc}) user.press(key);
        EXPECT_EQ(user.output(), "2:14 0:1 2:0 0:15 ");
        EXPECT_EQ(user.exit_status(), 0);
    });
}

TEST(Form, EditsItsFields) {
    const auto program = [] {
        Window window{{0, 0, 2, 20}, Look::normal};
        Field fields[] = {{0, 0, 3, Field::Kind::digits, "500"}, {1, 0, 8, Field::Kind::text, "name"}};
        const bool entered = run_form(window, fields);
        print("%d %d %s", entered, static_cast<int>(fields[0].number()), fields[1].text.c_str());
    };
    play(program, [](User& user) {
        // The first digit replaces the preset 500, "x" is refused, and "4" finds the three places
        // full, which leaves 123. The carriage return goes on to the next field.
        user.type("1x234\r");
        // Editing keys keep the preset text: "name" becomes "nam", then "am", and "r" goes in
        // after the "a". Enter in the last field ends the form with true, printed as 1.
        for (const Key key : {kBackspace, kHome, kDelete, kRight, Key{'r'}, kEnter}) user.press(key);
        EXPECT_EQ(user.output(), "1 123 arm");
    });
}

}  // namespace
