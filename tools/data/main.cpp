// frelk-data OUTDIR: writes the show's pictures and music into OUTDIR.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "data/show_data.h"
#include "formats/command_line.h"

namespace {

constexpr const char* usageText =
    "usage: frelk-data OUTDIR\n"
    "Writes the show's pictures, music and font into OUTDIR, creating it if needed.\n";

}  // namespace

int main(int argc, char** argv) {
    // Drops the program name, so the directory must be the only entry.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (printedHelp(args, usageText)) return 0;
    const auto option = std::find_if(args.begin(), args.end(), looksLikeOption);
    // Any option-like argument is named before the usage text is printed. Exit 2 means bad usage,
    // 1 means writing failed, and 0 means success or help.
    if (option != args.end() || args.size() != 1) {
        if (option != args.end()) {
            std::fprintf(stderr, "frelk-data: unknown option \"%s\"\n",
                         std::string(*option).c_str());
        }
        std::fputs(usageText, stderr);
        return 2;
    }
    try {
        // Any std::exception from writing ends the run with its message instead of aborting.
        writeShowData(argv[1]);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "frelk-data: %s\n", failure.what());
        return 1;
    }
    return 0;
}
