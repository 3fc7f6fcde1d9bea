#include "host/toml_table.h"

#include "host/setup_error.h"

namespace host {
namespace {

SetupError error_at(const std::string& file, const toml::source_region& where, std::string_view complaint) {
    return SetupError{file + ':' + std::to_string(where.begin.line) + ": " + std::string{complaint}};
}

}  // namespace

void TomlTable::read_file(std::string_view text, const std::string& file, const Reader& reader) {
    try {
        read(toml::parse(text), file, reader);
    } catch (const toml::parse_error& error) {
        throw error_at(file, error.source(), error.description());
    }
}

void TomlTable::read(const toml::table& table, const std::string& file, const Reader& reader) {
    TomlTable strict{table, file};
    reader(strict);
    for (const auto& [key, value] : table)
        if (!strict.taken_.contains(key.str())) strict.fail(key.str(), "is an unknown key");
}

void TomlTable::table(std::string_view key, const Reader& reader) {
    const toml::node* const node = take(key);
    if (!node) return;
    if (!node->is_table()) fail(key, "must be a table");
    read(*node->as_table(), file_, reader);
}

void TomlTable::tables(std::string_view key, const Reader& reader) {
    for (const toml::node* const node : list(key)) {
        if (!node->is_table()) fail(key, "must be an array of tables");
        read(*node->as_table(), file_, reader);
    }
}

const toml::node* TomlTable::take(std::string_view key) {
    taken_.emplace(key);
    return table_.get(key);
}

void TomlTable::flag(std::string_view key, bool& into) {
    const toml::node* const node = take(key);
    if (!node) return;
    if (!node->is_boolean()) fail(key, "must be true or false");
    into = node->as_boolean()->get();
}

void TomlTable::text(std::string_view key, std::string& into, std::size_t max_length) {
    const toml::node* const node = take(key);
    if (!node) return;
    if (!node->is_string() || node->as_string()->get().size() > max_length)
        fail(key, "must be a text of at most " + std::to_string(max_length) + " characters");
    into = node->as_string()->get();
}

void TomlTable::numbers(std::string_view key, std::set<u32>& into, u32 max) {
    for (const toml::node* const node : list(key))
        into.insert(static_cast<u32>(number_in(*node, key, 0, max)));
}

std::vector<const toml::node*> TomlTable::list(std::string_view key) {
    std::vector<const toml::node*> elements;
    if (const toml::node* const node = take(key)) {
        if (!node->is_array()) fail(key, "must be an array");
        for (const toml::node& element : *node->as_array()) elements.push_back(&element);
    }
    return elements;
}

i64 TomlTable::number_in(const toml::node& node, std::string_view key, i64 min, i64 max) const {
    const auto value = node.value_exact<i64>();
    if (!value || *value < min || *value > max)
        fail(key, "must be a number from " + std::to_string(min) + " to " + std::to_string(max));
    return *value;
}

void TomlTable::fail(std::string_view key, const std::string& complaint) const {
    const toml::node* const node = table_.get(key);
    throw error_at(file_, node ? node->source() : table_.source(),
                   '\'' + std::string{key} + "' " + complaint);
}

}  // namespace host
