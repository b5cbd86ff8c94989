// Structural check of an S3M module before it reaches the module library, which reads whatever a
// damaged file holds and plays the rest as silence.
#pragma once

#include <cstdint>
#include <span>

// 0 when every block the header points at lies inside the file; otherwise kitError::invalidModule
// (not an S3M module) or kitError::unexpectedEof (a block reaches past the end).
int checkS3m(std::span<const uint8_t> file);
