#include "vektool/png_file.h"

#include <png.h>

#include <cstddef>
#include <cstdio>
#include <stdexcept>

namespace {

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
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ImageFreer freer{image};
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        throw std::runtime_error("cannot read " + path + ": " + image.message);
    }
    // Pictures of the show are at most 64000 pixels; refuse sizes whose buffer would be absurd
    // before allocating it.
    constexpr uint64_t kMaxPixels = uint64_t{1} << 26;
    if (uint64_t{image.width} * image.height > kMaxPixels) {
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
    if (png_image_write_to_file(&out, path.c_str(), 0, pixels, 0, nullptr) == 0) {
        std::remove(path.c_str());
        throw std::runtime_error("cannot write " + path + ": " + out.message);
    }
}
