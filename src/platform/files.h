// Data files, opened by a fixed name in the current directory and matched without regard to case
// (the show's names come from a DOS disk).
#pragma once

#include <cstdio>

// Opens for binary reading; null with errno set (ENOENT when no name matches) on failure.
std::FILE* openDataFile(const char* name);
