#include "formats/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::FILE* refuse(int fd, int error) {
    close(fd);
    errno = error;
    return nullptr;
}

}  // namespace

std::FILE* openRegularFile(const char* path) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat status {};
    if (fstat(fd, &status) != 0) return refuse(fd, errno);
    if (!S_ISREG(status.st_mode)) return refuse(fd, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    // Reads of a regular file wait for the disk as usual.
    if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) return refuse(fd, errno);
    std::FILE* file = fdopen(fd, "rb");
    return file != nullptr ? file : refuse(fd, errno);
}

bool readRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes,
                     std::string& error) {
    const std::unique_ptr<std::FILE, FileCloser> file(openRegularFile(path.c_str()));
    struct stat status {};
    if (!file || fstat(fileno(file.get()), &status) != 0) {
        error = path + ": " + (errno == EINVAL ? "not a regular file" : std::strerror(errno));
        return false;
    }
    const auto tooLarge = [&](uint64_t size) {
        error = path + ": too large (" + std::to_string(size) + " bytes, at most " +
                std::to_string(maxBytes) + ")";
        return false;
    };
    if (static_cast<uint64_t>(status.st_size) > maxBytes) return tooLarge(status.st_size);
    // One byte more than the file holds is asked for, to see whether it grew since; one that did
    // is read on, and still held to the limit.
    bytes.resize(static_cast<size_t>(status.st_size) + 1);
    size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    while (got == bytes.size() && got <= maxBytes) {
        bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        got += std::fread(bytes.data() + got, 1, bytes.size() - got, file.get());
    }
    if (std::ferror(file.get())) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    if (got > maxBytes) return tooLarge(got);
    bytes.resize(got);
    return true;
}
