#include "formats/png.h"

#include <png.h>

#include <cstddef>
#include <span>

#include "formats/input_file.h"

namespace {

// Far more than any picture of the show needs, and no more than readPng would decode.
constexpr size_t maxPngFileBytes = size_t{256} << 20;
// Pictures of the show are at most 640x480; refuse sizes whose buffer would be absurd before
// allocating it.
constexpr uint64_t maxPixels = uint64_t{1} << 26;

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

void writeBytes(png_structp png, png_bytep data, size_t length) {
    OutputFile& file = *static_cast<OutputFile*>(png_get_io_ptr(png));
    if (!writeOutput(file, std::span<const uint8_t>(data, length))) png_error(png, "write failed");
}

void flushNothing(png_structp) {}

// libpng's own handlers would print; the caller reports a failure with its reason.
[[noreturn]] void quietError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void quietWarning(png_structp, png_const_charp) {}

// Out of line: GCC 12 at -O3 fails with an internal error when it inlines this under setjmp.
[[gnu::noinline]] void packRow(const RgbaImage& image, uint32_t y, size_t channels, png_byte* out) {
    const uint8_t* in = &image.rgba[size_t(y) * image.width * 4];
    for (uint32_t x = 0; x < image.width; ++x) {
        for (size_t c = 0; c < channels; ++c) out[x * channels + c] = in[x * 4 + c];
    }
}

// Streams the rows into the file, so a large picture is never held twice. Nothing but libpng's
// calls between setjmp and its end: a longjmp leaves locals changed there undefined.
bool encode(OutputFile& file, const RgbaImage& image, bool alpha) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const size_t channels = alpha ? 4 : 3;
    std::vector<png_byte> row(size_t(image.width) * channels);
    bool ok = png != nullptr && info != nullptr;
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &file, writeBytes, flushNothing);
        png_set_IHDR(png, info, image.width, image.height, 8,
                     alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (uint32_t y = 0; y < image.height; ++y) {
            packRow(image, y, channels, row.data());
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(&png, &info);
    return ok;
}

}  // namespace

bool readPng(const std::string& path, RgbaImage& result, std::string& error) {
    std::vector<uint8_t> file;
    if (!readRegularFile(path, maxPngFileBytes, file, error)) {
        error = "cannot read " + error;
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ImageFreer freer{image};
    if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) {
        error = "cannot read " + path + ": " + image.message;
        return false;
    }
    if (uint64_t{image.width} * image.height > maxPixels) {
        error = path + ": " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                " is too large a picture";
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    result = RgbaImage{image.width, image.height, std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
    if (png_image_finish_read(&image, nullptr, result.rgba.data(), 0, nullptr) == 0) {
        error = "cannot read " + path + ": " + image.message;
        return false;
    }
    return true;
}

bool writePng(OutputFile& file, const RgbaImage& image, bool withAlpha) {
    if (encode(file, image, withAlpha && anyTranslucent(image)) && commitOutput(file)) return true;
    if (file.error.empty()) file.error = file.path + ": cannot make the PNG picture";
    abandonOutput(file);
    return false;
}

bool writePng(const std::string& path, const RgbaImage& image, bool withAlpha, std::string& error) {
    OutputFile file;
    if (openOutput(file, path) && writePng(file, image, withAlpha)) return true;
    error = file.error;
    return false;
}
