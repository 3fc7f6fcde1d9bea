// The three modes that give each working controller one image file. They return only when no upgrade
// has failed.
#pragma once

#include <span>
#include <string>

namespace upgrade {

// Each board's default file, with the version as its extension.
void upgrade_to_version(int totalQel, const std::string& version);

// The operator picks controllers and files.
void upgrade_by_prompts(int totalQel);

// The files in the order of the controllers; those that are missing are asked for.
void upgrade_from_file_list(int totalQel, std::span<const std::string> files);

}  // namespace upgrade
