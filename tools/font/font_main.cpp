// frelk-font: builds the scroller's .dff font from a bitmap font, or prints a .dff file's header
// and glyph table.
//
//   frelk-font build FONT OUTPUT.dff [--planes N]
//   frelk-font show FILE.dff
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "font/dff_font.h"
#include "font/scroller_font.h"
#include "formats/byte_output.h"

namespace {

constexpr const char* kUsage =
    "usage: frelk-font build FONT OUTPUT.dff [--planes N]\n"
    "       frelk-font show FILE.dff\n"
    "build: the codes 20h-7Ah of a bitmap font FreeType reads (PCF, BDF), each glyph trimmed to\n"
    "       its ink plus one column, in N identical planes (1 to 4, default 1).\n"
    "show:  the header and the glyph table of a .dff file.\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

int show(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "frelk-font: cannot read %s: %s\n", path, std::strerror(errno));
        return 1;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (in.bad()) {
        std::fprintf(stderr, "frelk-font: cannot read %s\n", path);
        return 1;
    }
    std::fputs(describeDff(bytes).c_str(), stdout);
    return 0;
}

bool parsePlanes(const char* text, uint16_t& planes) {
    if (std::strlen(text) != 1 || text[0] < '1' || text[0] > '4') return false;
    planes = static_cast<uint16_t>(text[0] - '0');
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "show") return show(argv[2]);
    uint16_t planes = 1;
    const bool build = args.size() >= 3 && args[0] == "build";
    if (!build || (args.size() != 3 &&
                   !(args.size() == 5 && args[3] == "--planes" && parsePlanes(argv[5], planes)))) {
        return usage();
    }
    try {
        writeFileBytes(args[2], encodeDff(buildScrollerFont(args[1], planes)));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "frelk-font: %s\n", failure.what());
        return 1;
    }
    return 0;
}
