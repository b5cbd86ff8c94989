// The show from start to end: the sound set-up, the pictures and scenes in their fixed order,
// the music switch, the closing line. Ends the program through exitProgram on any failure.
#pragma once

void runShow();
