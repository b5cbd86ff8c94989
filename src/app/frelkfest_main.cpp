// frelkfest: the show in a window with sound. It takes no arguments and plays the files in the
// current directory.
#include "platform/sdl/window_run.h"
#include "show/sequence.h"

int main() {
    return runInWindow("Frelkfest", runShow);
}
