/*
 * Maps the kit's error codes to the message texts the show prints when the kit fails.
 */
#include <array>

#include "machine/kit/music.h"

namespace {

// Code n at index n - 1; the texts are what the show prints after "MIDAS Error: ".
constexpr std::array<const char*, kitError::lastCode> errorTexts = {
    "Undefined error",
    "Out of conventional memory",
    "Conventional memory heap corrupted",
    "Invalid conventional memory block",
    "Out of EMS memory",
    "EMS memory heap corrupted",
    "Invalid EMS memory block",
    "Expanded Memory Manager failure",
    "Out of soundcard memory",
    "Soundcard memory heap corrupted",
    "Invalid soundcard memory block",
    "Out of instrument handles",
    "Unable to open file",
    "Unable to read file",
    "Invalid module file",
    "Invalid instrument in module",
    "Invalid pattern data in module",
    "Invalid channel number",
    "Invalid instrument handle",
    "Sound Device channels not open",
    "Sound Device hardware failure",
    "Invalid function arguments",
    "File does not exist",
    "Invalid file handle",
    "Access denied",
    "File exists",
    "Too many open files",
    "Disk full",
    "Unexpected end of file",
    "Invalid path",
    "Unable to write file",
    "Unable to lock Virtual DMA buffer",
    "Unable to use Virtual DMA Services",
    "Invalid Virtual DMA Service version",
    "DPMI failure",
    "Invalid segment descriptor",
    "Out of system resources",
};

}  // namespace

const char* errorText(int code) {
    // A code below undefined or above lastCode is reported with the undefined code's text, so the
    // index used is always one the table has.
    if (code < kitError::undefined || code > kitError::lastCode) {
        code = kitError::undefined;
    }
    return errorTexts[code - 1];
}
