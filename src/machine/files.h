// The show's data files: opened by a fixed name in the current directory, matched without regard to
// case (the show's names come from a DOS disk). Only regular files are opened (see
// formats/input_file.h).
#pragma once

#include <cstdio>

// openRegularFile of the name, or of the one entry of the current directory that differs from it
// only in case; ENOENT when no name matches.
std::FILE* openDataFile(const char* name);
