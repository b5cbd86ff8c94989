/*
 * Writes an RgbImage as an 8-bit RGB PNG through libpng, sending every byte to an OutputFile
 * through writeBytes. An error inside libpng longjmps back to the setjmp in writePng instead of
 * printing. Every failure therefore ends on one path, which frees the libpng structures, sets a
 * reason if none is set yet, and abandons the file; success commits the file.
 */
#include "hosts/headless/png_file.h"

#include <png.h>

#include <span>
#include <vector>

namespace {

void writeBytes(png_structp png, png_bytep data, size_t length) {
    OutputFile& file = *static_cast<OutputFile*>(png_get_io_ptr(png));
    // png_error does not return: through quietError it jumps back to the setjmp in writePng.
    if (!writeOutput(file, std::span<const uint8_t>(data, length))) png_error(png, "write failed");
}

void flushNothing(png_structp) {}

// libpng's own handlers would print; the caller reports a failure with its reason.
[[noreturn]] void quietError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void quietWarning(png_structp, png_const_charp) {}

}  // namespace

bool writePng(OutputFile& file, const RgbImage& image) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // One row buffer reused for every line: width pixels of 3 bytes each.
    std::vector<png_byte> row(size_t(image.width) * 3);
    bool ok = png != nullptr && info != nullptr;
    // setjmp returns nonzero when libpng reports an error later, which lands in the else branch
    // with ok false.
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &file, writeBytes, flushNothing);
        png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < image.height; ++y) {
            const uint32_t* in = &image.pixels[size_t(y) * image.width];
            for (int x = 0; x < image.width; ++x) {
                // Each pixel is 0xRRGGBB in a uint32_t and its top byte is dropped: 0x00336699
                // becomes the bytes 0x33, 0x66, 0x99.
                row[x * 3] = static_cast<png_byte>(in[x] >> 16);
                row[x * 3 + 1] = static_cast<png_byte>(in[x] >> 8);
                row[x * 3 + 2] = static_cast<png_byte>(in[x]);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    // Runs on both paths, including after a longjmp, so the libpng structures are freed before the
    // file is committed or abandoned.
    png_destroy_write_struct(&png, &info);
    if (ok && commitOutput(file)) return true;
    // A reason already set by the output-file layer is kept; otherwise a general one naming the
    // path is used.
    if (file.error.empty()) file.error = file.path + ": cannot make the PNG picture";
    abandonOutput(file);
    return false;
}

bool writePng(const std::string& path, const RgbImage& image, std::string& error) {
    OutputFile file;
    if (openOutput(file, path) && writePng(file, image)) return true;
    error = file.error;
    return false;
}
