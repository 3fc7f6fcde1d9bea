#include "screen/form.h"

#include <charconv>

#include "screen/keys.h"

namespace screen {
namespace {

using namespace platform;

bool accepts(const Field& field, Key key) {
    return field.kind == Field::Kind::digits ? key >= '0' && key <= '9' : key >= ' ' && key <= '~';
}

void draw(Window& window, const Field& field) {
    std::string padded = field.text;
    padded.resize(field.width, ' ');
    window.put(field.row, field.column, padded, Look::inverse);
}

// Returns the key that left the field.
Key edit(Window& window, Field& field) {
    std::string& text = field.text;
    int caret = static_cast<int>(text.size());
    for (bool untouched = true;;) {
        draw(window, field);
        window.show_cursor(field.row, field.column + std::min(caret, field.width - 1));
        const Key key = next_key();
        switch (key) {
            case kNoKey: continue;
            case kEnter:
            case kEsc:
            case kTab:
            case kBackTab:
            case kUp:
            case kDown: return key;
            case kHome: caret = 0; break;
            case kEnd: caret = static_cast<int>(text.size()); break;
            case kLeft: caret -= caret > 0; break;
            case kRight: caret += caret < std::ssize(text); break;
            case kDelete: text.erase(caret, 1); break;
            case kBackspace:
                if (caret > 0) text.erase(--caret, 1);
                break;
            default:
                if (!accepts(field, key) || (!untouched && std::ssize(text) >= field.width)) {
                    beep();
                    continue;
                }
                if (untouched) text.erase(caret = 0);
                text.insert(caret++, 1, static_cast<char>(key));
        }
        untouched = false;
    }
}

}  // namespace

u64 Field::number() const {
    u64 value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool run_form(Window& window, std::span<Field> fields) {
    for (const Field& field : fields) draw(window, field);
    for (std::size_t current = 0;;) {
        const Key key = edit(window, fields[current]);
        if (key == kEsc || (key == kEnter && current + 1 == fields.size())) {
            hide_cursor();
            return key == kEnter;
        }
        current = (current + (key == kUp || key == kBackTab ? fields.size() - 1 : 1)) % fields.size();
    }
}

bool run_form(Window& window, Field& field) { return run_form(window, {&field, 1}); }

}  // namespace screen
