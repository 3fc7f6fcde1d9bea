/*
 * Translates code page 437 bytes to ASCII or UTF-8. glyph picks the symbol, append_glyph encodes
 * it, and convert_output does so for whole strings, letting four control characters through
 * unchanged.
 */
#include "host/code_page.h"

namespace host {
namespace {

// In byte order from 0x80, so that character - 0x80 is the index.
constexpr std::u32string_view kUpperHalf =
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ ";
static_assert(kUpperHalf.size() == 128);

char32_t ascii_likeness(char32_t symbol) {
    if (symbol == U'│' || symbol == U'║') return '|';
    if (symbol == U'─') return '-';
    if (symbol == U'═') return '=';
    // The remaining box corners and junctions become +, and other symbols become ?.
    return symbol > U'─' && symbol <= U'╬' ? '+' : '?';
}

}  // namespace

char32_t glyph(u8 character, Encoding encoding) {
    if (character < 0x80)
        return character == 0 ? ' ' : character < ' ' || character == 0x7F ? '?' : character;
    const char32_t symbol = kUpperHalf[character - 0x80];
    return encoding == Encoding::utf8 ? symbol : ascii_likeness(symbol);
}

void append_glyph(std::string& text, u8 character, Encoding encoding) {
    const char32_t symbol = glyph(character, encoding);
    const auto put = [&](char32_t byte) { text += static_cast<char>(byte); };
    if (symbol < 0x80) return put(symbol);
    if (symbol < 0x800) {
        // Two bytes: é, U+00E9, becomes C3 A9.
        put(0xC0 | symbol >> 6);
    } else {
        // Three bytes are enough, as the table has no symbol above U+FFFF.
        put(0xE0 | symbol >> 12);
        put(0x80 | (symbol >> 6 & 0x3F));
    }
    put(0x80 | (symbol & 0x3F));
}

std::string convert_output(std::string_view text, Encoding encoding) {
    std::string converted;
    for (const char c : text) {
        if (c == '\n' || c == '\r' || c == '\t' || c == '\a') {
            converted += c;
        } else {
            append_glyph(converted, static_cast<u8>(c), encoding);
        }
    }
    return converted;
}

}  // namespace host
