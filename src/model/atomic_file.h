// Replacing a file so that a failed write never destroys the copy already on disk.
#pragma once

#include <string>
#include <string_view>

namespace zt {

// Saves the bytes as `path`, the way a careful editor does:
// - A symbolic link is followed (a chain of them too): its target gets the bytes and the link
//   stays a link. A link whose target does not exist yet creates that target.
// - An existing target that is not a regular file (a folder, a device, a pipe) is refused and
//   left alone, and so is one the caller may not write, or one without any write permission
//   bit (root too would otherwise replace a file its owner made read-only).
// - Normally the bytes go to a new file beside the target, reach the disk and are renamed over
//   it, so a failed write leaves the old file whole. The new file gets the old one's permission
//   bits, and its owner and group where the caller may give them.
// - The file is written in place instead (overwritten from the start, then cut to length)
//   where renaming would change what the file is to others: when it has further hard links, or
//   when its owner or group cannot be kept. It is written in place as well when the folder
//   cannot take the new file but the target itself may be written (a read-only folder holding
//   a writable file). A configuration is rewritten with the same length, so that takes no new
//   room on the disk.
// Returns 0 on success, otherwise an errno value (never 0); no temporary file is left behind.
int WriteFileAtomically(const std::string& path, std::string_view bytes);

// Whether WriteFileAtomically(path, ...) would be let through, without touching anything: 0, or
// the errno that would refuse it. A later save can still fail (the disk full, the folder gone).
int CheckFileWritable(const std::string& path);

}  // namespace zt
