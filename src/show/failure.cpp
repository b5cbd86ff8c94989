/*
 * Writes an errno code's text to standard error, then exits with status 255.
 */
#include "show/failure.h"

#include <cstring>
#include <string>

#include "machine/machine.h"

void endWithError(int error) {
    writeStderr(std::string(": ") + std::strerror(error) + "\n");
    exitProgram(255);
}
