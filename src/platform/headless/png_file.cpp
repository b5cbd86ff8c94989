/*
 * Encodes an RgbImage as an 8-bit RGB PNG through libpng, filling one reused row buffer per image
 * row. libpng errors come back through its setjmp jump buffer, and every path that opened the file
 * destroys the libpng structures and closes it before reporting.
 */
#include "platform/headless/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

bool writePng(const std::string& path, const RgbImage& image, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(size_t(image.width) * 3);
    bool ok = png != nullptr && info != nullptr;
    // libpng reports an error by jumping back here with setjmp returning nonzero, which lands in
    // the else branch and marks the write failed.
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < image.height; ++y) {
            const uint32_t* in = &image.pixels[size_t(y) * image.width];
            for (int x = 0; x < image.width; ++x) {
                // Each pixel holds red in bits 16-23, green in 8-15 and blue in 0-7; 0x00FF8000
                // becomes the bytes FF, 80, 00.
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
    png_destroy_write_struct(&png, &info);
    // A failing fclose can mean buffered bytes never reached the file, so it fails the write too.
    if (std::fclose(file) != 0) ok = false;
    if (!ok) error = path + ": cannot write the PNG file";
    return ok;
}
