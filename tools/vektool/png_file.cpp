#include "vektool/png_file.h"

#include <png.h>

#include <cstddef>
#include <stdexcept>

#include "formats/byte_output.h"
#include "formats/input_file.h"

namespace {

// Far more than any picture of the show needs, and no more than readPng would decode.
constexpr size_t maxPngFileBytes = size_t{256} << 20;

struct ImageFreer {
    png_image& image;
    ~ImageFreer() { png_image_free(&image); }
};

bool anyTranslucent(const RgbaImage& image) {
    for (size_t at = 3; at < image.rgba.size(); at += 4) {
        if (image.rgba[at] != 255) return true;
    }
    return false;
}

}  // namespace

RgbaImage readPng(const std::string& path) {
    std::vector<uint8_t> file;
    std::string error;
    if (!readRegularFile(path, maxPngFileBytes, file, error)) {
        throw std::runtime_error("cannot read " + error);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ImageFreer freer{image};
    if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) {
        throw std::runtime_error("cannot read " + path + ": " + image.message);
    }
    // Pictures of the show are at most 64000 pixels; refuse sizes whose buffer would be absurd
    // before allocating it.
    constexpr uint64_t maxPixels = uint64_t{1} << 26;
    if (uint64_t{image.width} * image.height > maxPixels) {
        throw std::runtime_error(path + ": " + std::to_string(image.width) + "x" +
                                 std::to_string(image.height) + " is too large a picture");
    }
    image.format = PNG_FORMAT_RGBA;
    RgbaImage result{image.width, image.height, std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
    if (png_image_finish_read(&image, nullptr, result.rgba.data(), 0, nullptr) == 0) {
        throw std::runtime_error("cannot read " + path + ": " + image.message);
    }
    return result;
}

void writePng(const std::string& path, const RgbaImage& image, bool withAlpha) {
    const bool alpha = withAlpha && anyTranslucent(image);
    std::vector<uint8_t> packed;
    if (!alpha) {
        packed.reserve(image.rgba.size() / 4 * 3);
        for (size_t at = 0; at < image.rgba.size(); at += 4) {
            packed.insert(packed.end(), image.rgba.begin() + static_cast<ptrdiff_t>(at),
                          image.rgba.begin() + static_cast<ptrdiff_t>(at) + 3);
        }
    }
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = image.width;
    out.height = image.height;
    out.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    const uint8_t* pixels = alpha ? image.rgba.data() : packed.data();
    ImageFreer freer{out};
    // The whole file in memory first, then written as an output file: a failure leaves what was at
    // the path as it was.
    png_alloc_size_t size = 0;
    std::vector<uint8_t> file;
    if (png_image_write_get_memory_size(out, size, 0, pixels, 0, nullptr) != 0) {
        file.resize(size);
        if (png_image_write_to_memory(&out, file.data(), &size, 0, pixels, 0, nullptr) == 0) {
            file.clear();
        }
    }
    if (file.empty()) throw std::runtime_error("cannot make " + path + ": " + out.message);
    writeFileBytes(path, file);
}
