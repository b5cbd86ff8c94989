// A small tmpfs mounted on a fresh folder for the test's lifetime, to see what writers do when the
// disk is full. Mounting needs root; where it is not permitted, `skipReason` says why.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

class SmallDisk {
public:
    explicit SmallDisk(const char* size = "1m") {
        char pattern[] = "/tmp/frelk-disk-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            skipReason = std::string("cannot make a folder: ") + std::strerror(errno);
            return;
        }
        path_ = pattern;
        const std::string options = std::string("size=") + size + ",mode=0755";
        if (mount("tmpfs", pattern, "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            skipReason = std::string("cannot mount a tmpfs (needs root): ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_) umount2(path_.c_str(), MNT_DETACH);
        if (!path_.empty()) rmdir(path_.c_str());
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& path() const { return path_; }

    // Fills the disk up to `leftBytes` (rounded to whole pages) with a file named `name`.
    void fill(const std::string& name, size_t leftBytes) const {
        const std::string filler = path_ + "/" + name;
        const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const std::vector<char> block(4096, 'x');
        off_t size = 0;
        while (write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size())) {
            size += static_cast<off_t>(block.size());
        }
        if (ftruncate(fd, size > static_cast<off_t>(leftBytes)
                              ? size - static_cast<off_t>(leftBytes)
                              : 0) != 0) {
            // the filler keeps its size: the disk is just fuller
        }
        close(fd);
    }

    std::string skipReason;

private:
    std::string path_;
    bool mounted_ = false;
};
