// The warp: a small texture in three transparent layers, bent by sine waves inside a window in
// the middle of the screen. Fades in, runs for a fixed number of ticks, fades out; a key ends it.
#pragma once

void runWarpScene();
