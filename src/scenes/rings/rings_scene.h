// The bouncing rings scene: twenty stretched ring sprites rain down the screen, bounce around it
// squashing against its edges, rain down again, and the palette fades to black. Entered in mode
// 13h; returns when the fade is done or at once when a key is waiting (the key is taken).
#pragma once

void runRingsScene();
