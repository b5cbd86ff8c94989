// Ending the show on a failure it can name.
#pragma once

// ": " and the C library's text for `error` on the standard error stream, then status 255. A
// status of 0 here would report the failure as success.
[[noreturn]] void endWithError(int error);
