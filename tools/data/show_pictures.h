// The show's own pictures, drawn by code. Each call draws the whole picture afresh and returns
// the same pixels and palette every time.
#pragma once

#include "formats/picture.h"

// ppre.vek, 320x200: the group's "presents" screen that opens the show.
Picture makePresentsPicture();
// blowfrk.vek, 115x49: the small logo the burst scene blows apart; every pixel lit.
Picture makeBurstLogoPicture();
// titfrk.vek, 320x120: the title banner, shown from line 80 down.
Picture makeTitlePicture();
// abom.vek, 320x200: the abomination.
Picture makeAbominationPicture();
// c96ad.vek, 320x200: the closing screen.
Picture makeClosingPicture();
