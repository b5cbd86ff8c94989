// The torus scene: a generated torus turning and swinging through space, lit per corner and
// filled as Gouraud-shaded faces in green under a small overlay picture.
#pragma once

// Entered in mode 13h with the frame clock running. Fades in, runs a little over 400 animation
// steps, fades out and returns; a key press ends it at the end of the current frame, leaving
// that frame and its colours on the display, and the key is consumed.
void runTorusScene();
