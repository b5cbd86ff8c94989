// The floor: a logo over an endless textured floor in perspective that turns, bobs and drifts.
// The logo fades in, then the floor under it; after a fixed number of ticks everything fades
// out. A key ends it.
#pragma once

void runFloorScene();
