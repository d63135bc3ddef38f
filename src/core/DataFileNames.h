#pragma once

#include <string>
#include <string_view>

namespace cardrel {

// The file that a data file path stands for, as an absolute path with no symbolic link in it.
// Links are followed even where the last one leads nowhere yet, so that a new data file is made
// where the link points and the link stays a link. Two names of one file give one path, and with
// it one writers' lock. A path that cannot be resolved is returned as it was.
std::string realDataFilePath(const std::string &path);

// A file that belongs to the data file at `realPath`, in the same folder: prefix, the data file's
// name, suffix. Where that would be longer than a file name may be, the data file's name is cut
// and a digest of the whole name added, so two long names still get companions of their own.
std::string companionPath(const std::string &realPath, std::string_view prefix, std::string_view suffix);

} // namespace cardrel
