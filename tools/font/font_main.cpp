// frelk-font: builds the scroller's .dff font from a bitmap font, or prints a .dff file's header
// and glyph table.
//
//   frelk-font build FONT OUTPUT.dff [--planes N]
//   frelk-font show FILE.dff
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "formats/dff.h"
#include "font/scroller_font.h"
#include "formats/byte_output.h"
#include "formats/command_line.h"
#include "formats/input_file.h"

namespace {

// Shown on a usage error, and by printedHelp when help is asked for.
constexpr const char* usageText =
    "usage: frelk-font build FONT OUTPUT.dff [--planes N]\n"
    "       frelk-font show FILE.dff\n"
    "build: the codes 20h-7Ah of a bitmap font FreeType reads (PCF, BDF), each glyph trimmed to\n"
    "       its ink plus one column, in N identical planes (1 to 4, default 1).\n"
    "show:  the header and the glyph table of a .dff file.\n";

// Returns exit status 2 for misuse; an empty problem prints the usage alone.
int usageError(const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "frelk-font: %s\n", problem.c_str());
    std::fputs(usageText, stderr);
    return 2;
}

int show(const std::string& path) {
    // A font file is below 64 KiB (its offsets are 16-bit): anything larger is refused unread.
    std::vector<uint8_t> bytes;
    std::string error;
    // dffMaxFileBytes caps the read, and readRegularFile fills `error` with the reason when it
    // refuses.
    if (!readRegularFile(path, dffMaxFileBytes, bytes, error)) {
        std::fprintf(stderr, "frelk-font: cannot read %s\n", error.c_str());
        return 1;
    }
    std::fputs(describeDff(bytes).c_str(), stdout);
    return 0;
}

bool parsePlanes(std::string_view text, uint16_t& planes) {
    // Exactly one digit from 1 to 4 is accepted; "04" and "10" are refused.
    if (text.size() != 1 || text[0] < '1' || text[0] > '4') return false;
    planes = static_cast<uint16_t>(text[0] - '0');
    return true;
}

int build(const std::vector<std::string_view>& words) {
    std::vector<std::string> files;
    uint16_t planes = 1;
    // Options and file names may come in any order; --planes consumes the word after it.
    for (size_t at = 0; at < words.size(); ++at) {
        if (words[at] == "--planes") {
            if (at + 1 == words.size() || !parsePlanes(words[at + 1], planes)) {
                return usageError("--planes takes a number from 1 to 4");
            }
            ++at;
        } else if (looksLikeOption(words[at])) {
            return usageError("unknown option \"" + std::string(words[at]) + "\"");
        } else {
            files.emplace_back(words[at]);
        }
    }
    // The first file name is the bitmap font and the second is the output.
    if (files.size() != 2) return usageError("build takes a FONT and an OUTPUT.dff");
    try {
        // The whole font is built and encoded before the output is written, so a font that cannot
        // be used throws before writeFileBytes creates the file.
        writeFileBytes(files[1], encodeDff(buildScrollerFont(files[0], planes)));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "frelk-font: %s\n", failure.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // argv[0], the program name, is left out.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (printedHelp(args, usageText)) return 0;
    if (args.empty()) return usageError("");
    const std::vector<std::string_view> rest(args.begin() + 1, args.end());
    if (args[0] == "build") return build(rest);
    if (args[0] == "show") {
        // "show" needs exactly one word, and it must not look like an option.
        if (rest.size() == 1 && !looksLikeOption(rest[0])) return show(std::string(rest[0]));
        return usageError(rest.size() == 1 ? "unknown option \"" + std::string(rest[0]) + "\""
                                           : "show takes one FILE.dff");
    }
    // A leading word that looks like an option is reported as an unknown option, anything else as
    // an unknown command.
    return usageError((looksLikeOption(args[0]) ? "unknown option \"" : "unknown command \"") +
                      std::string(args[0]) + "\"");
}
