// Replacing a file so that a failed write never destroys the copy already on disk.
#pragma once

#include <string>
#include <string_view>

namespace zt {

// Writes the bytes to a new file beside `path`, flushes it to the disk and renames it over
// `path`. Returns 0 on success, otherwise the errno of the step that failed (never 0); on
// failure the old file is untouched and no temporary file is left behind.
int WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace zt
