// What the tools' command lines share: --help anywhere asks for the usage, and a word that starts
// with '-' is an option, never a file name (a file called "-x" is given as "./-x").
#pragma once

#include <cstdio>
#include <string_view>
#include <vector>

// Prints `usage` on standard output when the words ask for help anywhere.
inline bool printedHelp(const std::vector<std::string_view>& words, const char* usage) {
    for (const std::string_view word : words) {
        if (word == "--help" || word == "-h") {
            std::fputs(usage, stdout);
            return true;
        }
    }
    return false;
}

inline bool looksLikeOption(std::string_view word) {
    return !word.empty() && word[0] == '-';
}
