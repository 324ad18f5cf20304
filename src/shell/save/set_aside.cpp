/*
 * Moves an unreadable save out of the way under a numbered name and thins out the older copies.
 * The numbers in the file names are the sole record of age: SetAsideCopies reads them back from
 * the folder and sorts by them, and SetAside builds on that order both for the next number and for
 * choosing what to delete.
 */
#include "shell/save/set_aside.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/log.h"
#include "foundation/cipher/file_utils.h"

namespace freerun {

namespace fs = std::filesystem;

namespace {

std::string CopyPrefix(const fs::path& file) { return file.filename().string() + ".bad."; }

// The number of a set-aside copy's name ("UserData.data.bad.3" gives 3); nothing for other names.
std::optional<std::uint64_t> CopyNumber(const std::string& prefix, const std::string& fileName) {
  if (!fileName.starts_with(prefix) || fileName.size() == prefix.size()) return std::nullopt;
  const char* first = fileName.data() + prefix.size();
  const char* last = fileName.data() + fileName.size();
  std::uint64_t number = 0;
  const auto [end, error] = std::from_chars(first, last, number);
  // Digits must fill the rest of the name: "3.old" stops early and a number beyond 64 bits is an
  // error, so neither counts as a copy.
  if (error != std::errc() || end != last) return std::nullopt;
  return number;
}

}  // namespace

std::vector<fs::path> SetAsideCopies(const fs::path& file) {
  const std::string prefix = CopyPrefix(file);
  std::vector<std::pair<std::uint64_t, fs::path>> numbered;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path(), ec)) {
    const std::optional<std::uint64_t> number = CopyNumber(prefix, entry.path().filename().string());
    if (number) numbered.emplace_back(*number, entry.path());
  }
  // Sorted as numbers, so 10 comes after 9.
  std::sort(numbered.begin(), numbered.end());
  std::vector<fs::path> copies;
  for (auto& [number, path] : numbered) copies.push_back(std::move(path));
  return copies;
}

fs::path SetAside(const fs::path& file, std::size_t keep, std::error_code& error) {
  const std::string prefix = CopyPrefix(file);
  const std::vector<fs::path> copies = SetAsideCopies(file);
  std::uint64_t number = copies.empty() ? 1 : CopyNumber(prefix, copies.back().filename().string()).value_or(0) + 1;
  fs::path copy;
  std::error_code ec;
  // If the folder could not be listed, the count starts at 1 and this search steps over names in
  // use. A dangling link counts as in use too.
  do {
    copy = file.parent_path() / (prefix + std::to_string(number++));
  } while (fs::exists(fs::symlink_status(copy, ec)));
  fs::rename(file, copy, error);
  // No old copy is deleted unless the new one is in place.
  if (error) return copy;
  // The newest few stay; older ones make way.
  for (std::size_t i = 0; i + keep < copies.size() + 1; ++i) {
    if (const std::error_code removed = FileUtils::DeleteFile(copies[i])) {
      engine::Log::Warning("Cannot delete " + copies[i].string() + ": " + removed.message());
    }
  }
  return copy;
}

}  // namespace freerun
