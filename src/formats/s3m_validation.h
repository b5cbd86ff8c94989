// Checks that a song fits what Scream Tracker 3 can store and play; used before encoding.
#pragma once

#include "formats/s3m_song.h"

// Throws std::invalid_argument naming the first field out of range.
void validateS3mSong(const S3mSong& song);
