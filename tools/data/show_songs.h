// The show's own music, composed and synthesised in code: the same song every call.
#pragma once

#include "formats/s3m_song.h"

// FRELK1.S3M: the main tune, A minor at 125 BPM; 2 min 41 s before it loops.
S3mSong makeMainSong();
// FRELK2.S3M: the calmer credits tune, C major at 90 BPM; 2 min 40 s before it loops.
S3mSong makeCreditsSong();
