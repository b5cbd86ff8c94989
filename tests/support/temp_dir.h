// A scratch directory that the test works in: created empty, made current, removed afterwards.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The current directory belongs to the whole process, so while a TempDir is alive every relative
// path in the process resolves inside it.
class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/frelk-test-XXXXXX";
        // mkdtemp swaps the XXXXXX in the buffer for a unique suffix and creates the folder; the
        // path is copied out before the buffer leaves scope.
        path_ = mkdtemp(pattern);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~TempDir() {
        // Going back first means the folder is no longer current when it is removed.
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // The name is relative, so the file lands in the current directory, which is this folder while
    // a TempDir is alive.
    static void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};
