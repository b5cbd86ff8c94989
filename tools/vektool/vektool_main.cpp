// vektool: turns PNG pictures into the show's .vek pictures and back, prints a picture's header,
// and lays pictures out on a contact sheet.
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "font/bitmap_font.h"
#include "formats/command_line.h"
#include "formats/png.h"
#include "formats/vek.h"
#include "vektool/contact_sheet.h"
#include "vektool/picture_conversion.h"
#include "vektool/vek_file.h"

namespace {

// Failures end the tool from main, with the path and the reason, as for every file.
RgbaImage readImage(const std::string& path) {
    RgbaImage image;
    std::string error;
    // The error text from readPng becomes a plain runtime_error rather than a UsageError, so main
    // reports it with exit status 1, not 2.
    if (!readPng(path, image, error)) throw std::runtime_error(error);
    return image;
}

// withAlpha is passed straight to writePng; a failed write takes the same exit-status-1 path as a
// failed read.
void writeImage(const std::string& path, const RgbaImage& image, bool withAlpha) {
    std::string error;
    if (!writePng(path, image, withAlpha, error)) throw std::runtime_error(error);
}

// main writes this to stderr when no command is given and after an unknown command; it is also
// handed to printedHelp.
constexpr const char* usageText =
    "usage: vektool frompng IN.png OUT.vek [--dither none|ordered|fs] [--range FIRST-LAST]\n"
    "                                      [--fixed PALETTE.vek[:FIRST-LAST]]\n"
    "       vektool topng IN.vek OUT.png [--transparent-zero]\n"
    "       vektool info FILE.vek...\n"
    "       vektool sheet OUT.png [--columns N] [--font BITMAPFONT] FILE.vek...\n"
    "\n"
    "frompng  reduces the picture to at most 256 colours of 6-bit components (median cut; a\n"
    "         picture that already has few enough colours keeps them exactly). Pixels with\n"
    "         alpha below 128 become entry 0, the see-through colour of sprites and textures.\n"
    "  --dither       none (default), ordered (4x4 Bayer) or fs (Floyd-Steinberg); colours\n"
    "                 the palette shows exactly are never dithered\n"
    "  --range        draw only with entries FIRST to LAST (e.g. 200-255 for the floor logo)\n"
    "  --fixed        start from the palette of PALETTE.vek and keep its entries FIRST to LAST\n"
    "                 (all by default) as they are; entries outside --range are carried over\n"
    "topng    the picture in true colour; --transparent-zero makes entry 0 see-through\n"
    "info     width, height, size, the file's length and the palette entries in use\n"
    "sheet    every picture in one PNG, captioned with its file name and size\n";

// A command line that cannot be carried out as written; everything else that fails is the
// files' doing.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being [[noreturn]] lets parseDither end on a call to fail without a return statement; main turns
// every UsageError into exit status 2.
[[noreturn]] void fail(const std::string& message) {
    throw UsageError(message);
}

// from_chars must consume the whole text: "12x" stops at 'x' and fails, "" gives an error, "300"
// against 0–255 fails the bound, and a value too large for int reports result_out_of_range.
int parseNumber(std::string_view text, int low, int high, std::string_view what) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
        fail(std::string(what) + " \"" + std::string(text) + "\" is not a number from " +
             std::to_string(low) + " to " + std::to_string(high));
    }
    return value;
}

EntryRange parseRange(std::string_view text) {
    // The split is at the first dash, so "200-255" gives {200, 255}, while "-5" leaves an empty
    // first part and fails as the first entry.
    const size_t dash = text.find('-');
    if (dash == std::string_view::npos)
        fail("range \"" + std::string(text) + "\" is not FIRST-LAST");
    EntryRange range{parseNumber(text.substr(0, dash), 0, 255, "first entry"),
                     parseNumber(text.substr(dash + 1), 0, 255, "last entry")};
    // Equal ends such as "7-7" are kept as a one-entry range; only first > last is refused.
    if (range.first > range.last) fail("range \"" + std::string(text) + "\" runs backwards");
    return range;
}

Dither parseDither(std::string_view text) {
    if (text == "none") return Dither::none;
    if (text == "ordered") return Dither::ordered;
    if (text == "fs") return Dither::floydSteinberg;
    fail("dither \"" + std::string(text) + "\" is not none, ordered or fs");
}

// Options come after the positional arguments; each takes the next argument as its value.
class Arguments {
public:
    Arguments(std::vector<std::string> words) : words_(std::move(words)) {}

    bool done() const { return at_ >= words_.size(); }
    // Consumes the word at the cursor; at the end of the words it is a usage error naming what was
    // expected.
    const std::string& next(std::string_view what) {
        if (done()) fail(std::string("missing ") + std::string(what));
        return words_[at_++];
    }
    // A file name: a word that looks like an option is one this command does not know.
    const std::string& nextFile(std::string_view what) {
        // So "topng --x a.vek b.png" reports the unknown option "--x" instead of taking it as the
        // input file.
        if (!done() && looksLikeOption(words_[at_])) fail(unknownOption(words_[at_]));
        return next(what);
    }
    static std::string unknownOption(const std::string& word) {
        return "unknown option \"" + word + "\"";
    }
    // Only an exact match at the cursor is consumed; otherwise the cursor stays put, so the caller
    // can try the next option name.
    bool takeOption(std::string_view name) {
        if (done() || words_[at_] != name) return false;
        ++at_;
        return true;
    }

private:
    std::vector<std::string> words_;
    // Index of the next unread word in words_.
    size_t at_ = 0;
};

int fromPng(Arguments& args) {
    const std::string input = args.nextFile("IN.png");
    const std::string output = args.nextFile("OUT.vek");
    ConversionOptions options;
    // Options may come in any order, and a repeated option overwrites the earlier value.
    while (!args.done()) {
        if (args.takeOption("--dither")) {
            options.dither = parseDither(args.next("a dither"));
        } else if (args.takeOption("--range")) {
            options.drawWith = parseRange(args.next("a range"));
        } else if (args.takeOption("--fixed")) {
            const std::string value = args.next("a palette picture");
            const size_t colon = value.rfind(':');
            // The text after the last colon counts as a range only if it is non-empty and all
            // digits and dashes: "pal.vek:200-255" splits, while "C:\pal.vek" and "pal.vek:" are
            // read whole as the path.
            const bool hasRange =
                colon != std::string::npos &&
                value.find_first_not_of("0123456789-", colon + 1) == std::string::npos &&
                colon + 1 < value.size();
            // The palette file is read during parsing, so a bad palette stops the tool before the
            // input PNG is opened.
            options.basePalette = readVekFile(hasRange ? value.substr(0, colon) : value).palette;
            if (hasRange) options.fixedEntries = parseRange(value.substr(colon + 1));
        } else {
            // next("") consumes the unrecognised word, so the message quotes it.
            fail(Arguments::unknownOption(args.next("")));
        }
    }
    // The input is read only after every option has been accepted.
    writeVek(output, convertToPicture(readImage(input), options));
    return 0;
}

int toPng(Arguments& args) {
    const std::string input = args.nextFile("IN.vek");
    const std::string output = args.nextFile("OUT.png");
    // The flag is accepted only directly after the two files, and only once; any further word is
    // unknown.
    const bool zeroTransparent = args.takeOption("--transparent-zero");
    if (!args.done()) fail(Arguments::unknownOption(args.next("")));
    // The same flag also decides whether the PNG is written with alpha.
    writeImage(output, pictureToImage(readVekFile(input), zeroTransparent), zeroTransparent);
    return 0;
}

int info(Arguments& args) {
    if (args.done()) fail("missing FILE.vek");
    // The files are handled one at a time, so a file that fails ends the run after the earlier
    // files are already printed.
    while (!args.done()) {
        const std::string path = args.nextFile("FILE.vek");
        std::printf("%s\n%s", path.c_str(), describeVek(readFileBytes(path)).c_str());
    }
    return 0;
}

int sheet(Arguments& args) {
    const std::string output = args.nextFile("OUT.png");
    int columns = 4;
    std::string fontPath = FRELK_LABEL_FONT_FILE;
    std::vector<SheetPicture> pictures;
    // Options and file names may interleave; --columns and --font apply no matter where they
    // appear, with the last value winning.
    while (!args.done()) {
        if (args.takeOption("--columns")) {
            columns = parseNumber(args.next("a column count"), 1, 64, "column count");
        } else if (args.takeOption("--font")) {
            fontPath = args.next("a bitmap font");
        } else {
            const std::string path = args.nextFile("FILE.vek");
            const Picture picture = readVekFile(path);
            // The caption holds the file name without its directory, e.g. "hall.vek  320x200".
            pictures.push_back(SheetPicture{std::filesystem::path(path).filename().string() + "  " +
                                                std::to_string(picture.width) + "x" +
                                                std::to_string(picture.height),
                                            picture});
        }
    }
    // Options alone are not enough; at least one picture is needed.
    if (pictures.empty()) fail("missing FILE.vek");
    // Loads glyphs for the printable ASCII codes, space through tilde.
    const CellFont font = readBitmapFont(fontPath, 0x20, 0x7E);
    // The sheet is always written without alpha.
    writeImage(output, makeContactSheet(pictures, font, columns), false);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> words(argv + 1, argv + argc);
    // A lone "help" is rewritten as "--help" before help detection, so both print the usage.
    if (words.size() == 1 && words[0] == "help") words[0] = "--help";
    if (printedHelp(words, usageText)) return 0;
    // With no arguments at all, the usage goes to stderr with exit status 2.
    if (argc < 2) {
        std::fputs(usageText, stderr);
        return 2;
    }
    const std::string command = argv[1];
    // argv[1] is the command; only the words after it reach the command's parser.
    Arguments args(std::vector<std::string>(argv + 2, argv + argc));
    try {
        if (command == "frompng") return fromPng(args);
        if (command == "topng") return toPng(args);
        if (command == "info") return info(args);
        if (command == "sheet") return sheet(args);
        // A command word that looks like an option is reported as an unknown option, anything else
        // as an unknown command, followed by the usage.
        std::fprintf(stderr, "vektool: %s\n%s",
                     (looksLikeOption(command) ? Arguments::unknownOption(command)
                                               : "unknown command \"" + command + "\"")
                         .c_str(),
                     usageText);
        return 2;
    } catch (const UsageError& usageError) {
        std::fprintf(stderr, "vektool: %s\n", usageError.what());
        return 2;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "vektool: %s\n", failure.what());
        return 1;
    }
}
