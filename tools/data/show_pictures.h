// The show's own pictures, drawn by code. Each call draws the whole picture afresh and returns
// the same pixels and palette every time. The full-screen pictures, the title and the burst logo
// get a palette of their own by median cut; the others are drawn in ramps the scenes need.
#pragma once

#include "formats/picture.h"

// ppre.vek, 320x200: the group's "presents" screen that opens the show: night over fractal
// mountains.
Picture makePresentsPicture();
// blowfrk.vek, 115x49: the small logo the burst scene blows apart, on a plasma; every pixel lit.
Picture makeBurstLogoPicture();
// titfrk.vek, 320x120: the title banner, shown from line 80 down.
Picture makeTitlePicture();
// abom.vek, 320x200: the abomination.
Picture makeAbominationPicture();
// c96ad.vek, 320x200: the closing screen, a sunset between mountains.
Picture makeClosingPicture();
// woo.vek, 48x9: the tag over the torus, in the torus scene's green ramp, 0 transparent.
Picture makeWooPicture();
// texture.VEK, 64x64: the warp scene's tile; entry 0 marks the holes the lower layers show through.
Picture makeWarpTexturePicture();
// floormap.vek, 128x128: the floor scene's tiles, texels 0..15, with 13 distance bands of colour.
Picture makeFloorMapPicture();
// floorlog.vek, 320x50: the floor scene's logo, drawn only with entries 200 to 255.
Picture makeFloorLogoPicture();
// frelk2.vek, frelk3.vek, frelk4.vek, 64x64: the rings scene's gold, striped and studded rings,
// all three in one palette (the scene shows only frelk4.vek's), 0 transparent.
Picture makeGoldRingPicture();
Picture makeStripedRingPicture();
Picture makeStuddedRingPicture();
