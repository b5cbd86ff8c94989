// frelk-data OUTDIR: writes the show's pictures and music into OUTDIR.
#include <cstdio>
#include <exception>

#include "data/show_data.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: frelk-data OUTDIR\n");
        return 2;
    }
    try {
        writeShowData(argv[1]);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "frelk-data: %s\n", failure.what());
        return 1;
    }
    return 0;
}
