#include "machine/files.h"

#include <dirent.h>
#include <strings.h>

#include <cerrno>
#include <string>

#include "formats/input_file.h"

std::FILE* openDataFile(const char* name) {
    if (std::FILE* file = openRegularFile(name)) return file;
    if (errno != ENOENT) return nullptr;

    // The names were written on a case-blind file system: look for one that differs only in case.
    // Only the entries of the current directory are compared; the name itself is never a path.
    DIR* directory = opendir(".");
    if (directory == nullptr) return nullptr;
    std::string match;
    while (const dirent* entry = readdir(directory)) {
        if (strcasecmp(entry->d_name, name) == 0) {
            match = entry->d_name;
            break;
        }
    }
    closedir(directory);
    if (match.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    return openRegularFile(match.c_str());
}
