// Opening files to read. Only regular files are read: a FIFO or a device in place of a file would
// make a reader wait for ever or read without end, so such files are refused before anything is
// read, and opening one never waits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Opens an existing regular file for binary reading; null with errno set on failure: the system's
// reason, EISDIR for a folder and EINVAL for anything else that is not a regular file.
std::FILE* openRegularFile(const char* path);

// The whole regular file. A file larger than `maxBytes` is refused before it is read. False with
// `error` saying "PATH: reason" on failure.
bool readRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes,
                     std::string& error);
