/*
 * Reads .vek files whole, under a size limit, and describes their header fields. readVekFile hands
 * the bytes to decodeVek and turns its std::invalid_argument into a std::runtime_error prefixed
 * with the path. describeVek instead reads the header fields itself and reports each disagreement
 * it checks as text, so it also works on files decodeVek would reject.
 */
#include "vektool/vek_file.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "formats/vek.h"
#include "formats/input_file.h"

namespace {

// A picture is at most 774 + 65535 bytes; trailing bytes are allowed but a file this big is not
// a picture.
constexpr size_t maxFileBytes = size_t{16} << 20;

// Little-endian: bytes 0x40, 0x01 give 320.
uint16_t readU16(std::span<const uint8_t> bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// The label is indented two spaces and padded to 16 columns so values line up; a label over 14
// characters would be cut.
std::string line(const std::string& label, const std::string& text) {
    std::string padded = "  " + label;
    padded.resize(16, ' ');
    return padded + text + "\n";
}

}  // namespace

std::vector<uint8_t> readFileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!readRegularFile(path, maxFileBytes, bytes, error)) {
        throw std::runtime_error("cannot read " + error);
    }
    return bytes;
}

Picture readVekFile(const std::string& path) {
    const std::vector<uint8_t> bytes = readFileBytes(path);
    try {
        return decodeVek(bytes);
    } catch (const std::invalid_argument& bad) {
        throw std::runtime_error(path + ": " + bad.what());
    }
}

std::string describeVek(std::span<const uint8_t> bytes) {
    if (bytes.size() < vekHeaderSize) {
        return line("file", std::to_string(bytes.size()) +
                                " bytes: too short for the 6-byte header of a picture");
    }
    const uint16_t width = readU16(bytes, 0);
    const uint16_t height = readU16(bytes, 2);
    const uint16_t size = readU16(bytes, 4);
    // 32 bits hold any product of two 16-bit sides.
    const uint32_t area = uint32_t{width} * height;
    std::string text = line("width", std::to_string(width));
    text += line("height", std::to_string(height));
    std::string sizeText = std::to_string(size) + " pixel bytes";
    if (size != area) {
        sizeText += " (width x height is " + std::to_string(area) +
                    (size < area ? ": the show reads past the pixels)" : ")");
    }
    text += line("size", sizeText);
    std::string fileText = std::to_string(bytes.size()) + " bytes";
    if (bytes.size() < vekPixelsOffset) {
        fileText += ": the palette is cut short";
    } else if (bytes.size() < vekPixelsOffset + size) {
        fileText += ": the pixels are cut short by " +
                    std::to_string(vekPixelsOffset + size - bytes.size()) + " bytes";
    } else if (bytes.size() > vekPixelsOffset + size) {
        fileText +=
            ", " + std::to_string(bytes.size() - vekPixelsOffset - size) + " after the pixels";
    }
    text += line("file", fileText);
    // Without the whole palette nothing more is described.
    if (bytes.size() < vekPixelsOffset) return text;

    // The 768 palette bytes right after the header; an entry's number is its byte offset divided
    // by 3.
    const auto palette = bytes.subspan(vekHeaderSize, 768);
    const auto bright =
        std::find_if(palette.begin(), palette.end(), [](uint8_t c) { return c > 63; });
    if (bright != palette.end()) {
        text += line("palette", "entry " + std::to_string((bright - palette.begin()) / 3) +
                                    " has a component above 63, more than the DAC's 6 bits");
    }
    // Only as many pixel bytes as size names and the file actually holds.
    const auto pixels =
        bytes.subspan(vekPixelsOffset, std::min<size_t>(size, bytes.size() - vekPixelsOffset));
    std::array<bool, 256> used{};
    for (const uint8_t entry : pixels) used[entry] = true;
    const auto count = std::count(used.begin(), used.end(), true);
    if (count == 0) return text;
    const auto first = std::find(used.begin(), used.end(), true) - used.begin();
    // This is a distance from the end, so 255 minus it is the highest entry used: entries 3 and
    // 200 give a first of 3, a distance of 55 and a last of 200.
    const auto last = std::find(used.rbegin(), used.rend(), true) - used.rbegin();
    text += line("entries used", std::to_string(count) + " of 256, from " + std::to_string(first) +
                                     " to " + std::to_string(255 - last));
    return text;
}
