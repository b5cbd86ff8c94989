// What the tools' command lines share: --help anywhere asks for the usage, and a word that starts
// with '-' is an option, never a file name (a file called "-x" is given as "./-x").
#pragma once

#include <string_view>
#include <vector>

inline bool isHelpOption(std::string_view word) {
    return word == "--help" || word == "-h";
}

inline bool asksForHelp(const std::vector<std::string_view>& words) {
    for (const std::string_view word : words) {
        if (isHelpOption(word)) return true;
    }
    return false;
}

inline bool looksLikeOption(std::string_view word) {
    return !word.empty() && word[0] == '-';
}
