// frelkfest: the show in a window with sound. It takes no arguments and plays the files in the
// current directory.
#include "hosts/sdl/window_run.h"
#include "sequence/sequence.h"

int main() {
    return runInWindow("Frelkfest", runShow);
}
