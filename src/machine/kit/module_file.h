// A module file read whole into a memory block, by its fixed name in the current directory.
#pragma once

#include <cstddef>

#include "machine/blocks.h"

// Larger files are refused as not being modules: no S3M the show could use comes near this.
inline constexpr size_t maxModuleFileBytes = size_t{16} << 20;

struct ModuleFile {
    Block data;
    size_t size = 0;
};

// 0, or the kit error: file does not exist, unable to open (exists but is not a readable regular
// file), invalid module (empty or too large), out of memory, unable to read, unexpected end.
int readModuleFile(const char* name, ModuleFile& file);
