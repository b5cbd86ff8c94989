#include "formats/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

namespace {

// Leaves room for the temporary name's dot, suffix and extension within a name's 255 bytes.
constexpr size_t maxTemporaryBaseName = 200;
constexpr int temporaryNameAttempts = 100;

bool fail(OutputFile& file, const std::string& reason) {
    if (file.error.empty()) file.error = file.path + ": " + reason;
    abandonOutput(file);
    return false;
}

bool failWith(OutputFile& file, int error) {
    return fail(file, std::strerror(error));
}

// Best effort: where the file system keeps no owners or modes, the new file keeps the defaults.
void keepPermissions(int fd, const struct stat& replaced) {
    if (geteuid() == 0 && fchown(fd, replaced.st_uid, replaced.st_gid) != 0) {
        // an owner the file system cannot store: root's stays
    }
    if (fchmod(fd, replaced.st_mode & 07777) != 0) {
        // no modes on this file system
    }
}

// A new, hidden file beside `target`, made with O_EXCL so that nothing already there (a link
// planted under the same name included) is ever opened.
bool createTemporary(OutputFile& file, const std::string& target, const struct stat* replaced) {
    const std::filesystem::path targetPath(target);
    std::string base = targetPath.filename().string();
    if (base.empty() || base == "." || base == "..") return failWith(file, EISDIR);
    base.resize(std::min(base.size(), maxTemporaryBaseName));
    const std::filesystem::path folder =
        targetPath.has_parent_path() ? targetPath.parent_path() : std::filesystem::path(".");
    std::random_device random;
    for (int attempt = 0; attempt < temporaryNameAttempts; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
        const std::string name = (folder / ("." + base + "." + suffix + ".part")).string();
        file.fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (file.fd >= 0) {
            file.temporary = name;
            if (replaced != nullptr) keepPermissions(file.fd, *replaced);
            return true;
        }
        if (errno != EEXIST) return failWith(file, errno);
    }
    return failWith(file, EEXIST);
}

}  // namespace

OutputFile::~OutputFile() {
    abandonOutput(*this);
}

bool openOutput(OutputFile& file, const std::string& path) {
    file.path = path;
    file.target = path;
    file.error.clear();
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0) {
        if (errno != ENOENT) return failWith(file, errno);
        return createTemporary(file, path, nullptr);
    }
    struct stat status = link;
    if (S_ISLNK(link.st_mode) && stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) return fail(file, "a symbolic link to a file that does not exist");
        return failWith(file, errno);
    }
    if (S_ISDIR(status.st_mode)) return failWith(file, EISDIR);
    if (!S_ISREG(status.st_mode)) {
        file.fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        return file.fd >= 0 || failWith(file, errno);
    }
    if (S_ISLNK(link.st_mode)) {
        char* resolved = realpath(path.c_str(), nullptr);
        if (resolved == nullptr) return failWith(file, errno);
        file.target = resolved;
        std::free(resolved);
    }
    // A file the user made read-only stays as it is, as it would for a plain write.
    if (access(file.target.c_str(), W_OK) != 0) return failWith(file, errno);
    return createTemporary(file, file.target, &status);
}

bool openScratchFile(OutputFile& file, const std::string& besidePath) {
    file.path = besidePath;
    file.target.clear();
    file.error.clear();
    return createTemporary(file, besidePath, nullptr);
}

bool writeOutput(OutputFile& file, std::span<const uint8_t> bytes) {
    if (file.fd < 0) return false;
    while (!bytes.empty()) {
        // An interrupted write is a failure: the signal that interrupted it ends the program.
        const ssize_t written = write(file.fd, bytes.data(), bytes.size());
        if (written <= 0) return failWith(file, written < 0 ? errno : EIO);
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return true;
}

bool writeOutputAt(OutputFile& file, uint64_t offset, std::span<const uint8_t> bytes) {
    if (file.fd < 0) return false;
    while (!bytes.empty()) {
        const ssize_t written =
            pwrite(file.fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written <= 0) return failWith(file, written < 0 ? errno : EIO);
        bytes = bytes.subspan(static_cast<size_t>(written));
        offset += static_cast<uint64_t>(written);
    }
    return true;
}

bool commitOutput(OutputFile& file) {
    if (file.fd < 0 || file.target.empty()) return false;
    // A full disk or a failing device may only say so when the data is flushed.
    if (!file.temporary.empty() && fsync(file.fd) != 0) return failWith(file, errno);
    const int closed = close(file.fd);
    file.fd = -1;
    if (closed != 0) return failWith(file, errno);
    if (!file.temporary.empty()) {
        if (std::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
            return failWith(file, errno);
        }
        file.temporary.clear();
    }
    return true;
}

void abandonOutput(OutputFile& file) {
    if (file.fd >= 0) close(file.fd);
    file.fd = -1;
    if (!file.temporary.empty()) unlink(file.temporary.c_str());
    file.temporary.clear();
}

const std::string& outputWritePath(const OutputFile& file) {
    return file.temporary.empty() ? file.target : file.temporary;
}

bool writeWholeOutput(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    OutputFile file;
    if (openOutput(file, path) && writeOutput(file, bytes) && commitOutput(file)) return true;
    error = file.error;
    return false;
}
