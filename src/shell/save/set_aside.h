#pragma once
// A save that cannot be read is kept, never deleted: it is renamed beside itself to "<name>.bad.<n>", n one
// more than the newest copy's, so no copy ever replaces another, and only the newest few copies stay.

#include <cstddef>
#include <filesystem>
#include <system_error>
#include <vector>

namespace freerun {

// The set-aside copies of `file` in its folder, oldest first.
std::vector<std::filesystem::path> SetAsideCopies(const std::filesystem::path& file);

// Renames `file` to its next set-aside copy and deletes the oldest copies beyond `keep`; returns the copy's
// name. When the rename fails `error` is set and `file` stays as it is.
std::filesystem::path SetAside(const std::filesystem::path& file, std::size_t keep, std::error_code& error);

}  // namespace freerun
