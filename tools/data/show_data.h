// Every file the show reads, by the name it opens, with the code that makes it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ShowDataFile {
    std::string_view name;
    std::vector<uint8_t> (*encode)();
};

std::span<const ShowDataFile> showDataFiles();

// Writes each file into the directory, creating it if needed; throws std::runtime_error or
// std::invalid_argument naming the file on the first failure.
void writeShowData(const std::string& directory);
