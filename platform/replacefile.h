#pragma once

#include <string>
#include <string_view>

#include <sys/types.h>

// Replaces the file at `path` with `content` as a whole: the bytes go to a
// temporary file beside it, reach the disk, and are renamed into place, so
// that a failure or a crash never leaves half a file and never damages the
// file that was there. Returns 0, or the errno of the step that failed.
int ReplaceFile(const std::string& path, std::string_view content, mode_t mode);
