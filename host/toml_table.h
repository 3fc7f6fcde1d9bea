// One table of a TOML file, read strictly: a value of the wrong kind, or a key that nobody asked for, is
// a SetupError that names the file and the line. A key that is absent leaves its variable alone.
#pragma once

#include <toml++/toml.h>

#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/types.h"

namespace host {

template <typename T>
struct Choice {
    std::string_view name;
    T value;
};

class TomlTable {
public:
    using Reader = std::function<void(TomlTable&)>;
    static void read_file(std::string_view text, const std::string& file, const Reader& reader);

    // Calls the reader for the table, or for each table of the array, under that key.
    void table(std::string_view key, const Reader& reader);
    void tables(std::string_view key, const Reader& reader);

    const toml::node* take(std::string_view key);
    void flag(std::string_view key, bool& into);
    void text(std::string_view key, std::string& into, std::size_t max_length);
    void numbers(std::string_view key, std::set<u32>& into, u32 max);
    std::vector<const toml::node*> list(std::string_view key);

    template <typename T>
    void number(std::string_view key, T& into, i64 min = 0, i64 max = std::numeric_limits<T>::max()) {
        if (const toml::node* const node = take(key)) into = static_cast<T>(number_in(*node, key, min, max));
    }

    template <typename T>
    void number(std::string_view key, std::optional<T>& into, i64 min = 0) {
        if (take(key)) number(key, into.emplace(), min);
    }

    template <typename T, std::size_t N>
    std::optional<T> choice(std::string_view key, const Choice<T> (&choices)[N]) {
        const toml::node* const node = take(key);
        if (!node) return std::nullopt;
        std::string names;
        for (const auto& [name, value] : choices) {
            if (node->value<std::string_view>() == name) return value;
            names.append(names.empty() ? "" : ", ").append(name);
        }
        fail(key, "must be one of " + names);
    }

    i64 number_in(const toml::node& node, std::string_view key, i64 min, i64 max) const;
    [[noreturn]] void fail(std::string_view key, const std::string& complaint) const;

private:
    TomlTable(const toml::table& table, const std::string& file) : table_{table}, file_{file} {}
    static void read(const toml::table& table, const std::string& file, const Reader& reader);

    const toml::table& table_;
    const std::string& file_;
    std::set<std::string, std::less<>> taken_;
};

}  // namespace host
