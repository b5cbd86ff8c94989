/*
 * Pairs each file name the show opens with a function that builds its bytes, and writes them all
 * into one directory. Pictures and songs go through the VEK and S3M encoders by way of template
 * wrappers, so each table entry is a plain no-argument function that fits ShowDataFile::encode.
 * writeShowData makes the directory first, then encodes and writes each file in table order,
 * stopping at the first failure with the earlier files already written.
 */
#include "data/show_data.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "data/show_font.h"
#include "data/show_pictures.h"
#include "data/show_songs.h"
#include "formats/byte_output.h"
#include "formats/s3m_writer.h"
#include "formats/vek.h"

namespace {

template <Picture (*make)()>
std::vector<uint8_t> encodePicture() {
    const Picture picture = make();
    return encodeVek(picture.width, picture.height, picture.palette, picture.pixels);
}

template <S3mSong (*make)()>
std::vector<uint8_t> encodeSong() {
    return encodeS3m(make());
}

constexpr ShowDataFile files[] = {
    {"ppre.vek", encodePicture<makePresentsPicture>},
    {"blowfrk.vek", encodePicture<makeBurstLogoPicture>},
    {"titfrk.vek", encodePicture<makeTitlePicture>},
    {"abom.vek", encodePicture<makeAbominationPicture>},
    {"c96ad.vek", encodePicture<makeClosingPicture>},
    {"FRELK1.S3M", encodeSong<makeMainSong>},
    {"FRELK2.S3M", encodeSong<makeCreditsSong>},
    {"nf5.dff", encodeScrollerFont},
    {"woo.vek", encodePicture<makeWooPicture>},
    {"texture.VEK", encodePicture<makeWarpTexturePicture>},
    {"floormap.vek", encodePicture<makeFloorMapPicture>},
    {"floorlog.vek", encodePicture<makeFloorLogoPicture>},
    {"frelk2.vek", encodePicture<makeGoldRingPicture>},
    {"frelk3.vek", encodePicture<makeStripedRingPicture>},
    {"frelk4.vek", encodePicture<makeStuddedRingPicture>},
};

}  // namespace

std::span<const ShowDataFile> showDataFiles() {
    return files;
}

void writeShowData(const std::string& directory) {
    std::error_code error;
    // The error_code form turns a failure into a runtime_error carrying the system's message; a
    // directory that already exists is not an error.
    std::filesystem::create_directories(directory, error);
    if (error) {
        throw std::runtime_error("cannot create directory " + directory + ": " + error.message());
    }
    for (const ShowDataFile& file : files) {
        const std::string path = (std::filesystem::path(directory) / file.name).string();
        // Only invalid_argument is caught and rethrown with the file name in front, as in
        // "FRELK1.S3M: ..."; any other exception passes through unchanged.
        try {
            writeFileBytes(path, file.encode());
        } catch (const std::invalid_argument& invalid) {
            throw std::invalid_argument(std::string(file.name) + ": " + invalid.what());
        }
    }
}
