#include "machine/kit/module_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>

#include "machine/files.h"
#include "machine/kit/music.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

int readModuleFile(const char* name, ModuleFile& file) {
    errno = 0;
    const std::unique_ptr<std::FILE, FileCloser> stream(openDataFile(name));
    if (!stream) return errno == ENOENT ? kitError::fileNotFound : kitError::unableToOpen;

    // fopen succeeds on a directory; reading it would then fail with EISDIR.
    struct stat status {};
    if (fstat(fileno(stream.get()), &status) != 0) return kitError::unableToRead;
    if (!S_ISREG(status.st_mode)) return kitError::unableToOpen;
    if (status.st_size <= 0 || static_cast<uint64_t>(status.st_size) > maxModuleFileBytes) {
        return kitError::invalidModule;
    }

    const size_t size = static_cast<size_t>(status.st_size);
    Block data = obtainBlock(size);
    if (!data) return kitError::outOfMemory;
    if (std::fread(data.get(), 1, size, stream.get()) != size) {
        // A file that shrank while being read ends early; anything else is a read failure.
        return std::ferror(stream.get()) ? kitError::unableToRead : kitError::unexpectedEof;
    }
    file.data = std::move(data);
    file.size = size;
    return 0;
}
