/*
 * Turns resource names into files under one content root and reads them whole. SplitName checks a
 * name as text and breaks it into folder, stem and extension; the finders then try file names in
 * that folder, and InsideRoot confirms, with links followed, that the file lies under the root.
 * The root is shared by the whole process and read afresh for each lookup, so SetRoot has to come
 * before the lookups that depend on it.
 */
#include "foundation/resources/resource_manager.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/log.h"

namespace freerun {
namespace fs = std::filesystem;

namespace {

fs::path& RootStorage() {
  static fs::path root = "content";
  return root;
}

void Refuse(std::string_view path, std::string_view why) {
  engine::Log::Error("[ResourceManager]: refused resource name \"" + std::string(path) + "\": " + std::string(why));
}

// Where the last segment of a "/"-separated name starts.
std::size_t LastSegmentStart(std::string_view path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? 0 : slash + 1;
}

// The dot belongs to the result, and only a dot in the last segment counts: "a.b/c" has no
// extension, "a.b/c.1.xml" has ".xml".
std::string_view ExtensionOf(std::string_view path) {
  std::size_t dot = path.find_last_of('.');
  if (dot == std::string_view::npos || dot < LastSegmentStart(path)) return {};
  return path.substr(dot);
}

// A regular file inside the root (after following links), or nothing.
std::optional<fs::path> InsideRoot(const fs::path& candidate, std::string_view name) {
  std::error_code ec;
  if (!fs::is_regular_file(candidate, ec)) return std::nullopt;
  fs::path root = fs::canonical(ResourceManager::Root(), ec);
  if (ec) return std::nullopt;
  fs::path real = fs::canonical(candidate, ec);
  if (ec) return std::nullopt;
  // Both paths are canonical by now, so comparing them by segment is enough: with root "content",
  // a file in "content2" comes out starting with ".." and is refused.
  fs::path rel = real.lexically_relative(root);
  if (rel.empty() || *rel.begin() == "..") {
    Refuse(name, "it resolves outside the content root");
    return std::nullopt;
  }
  return real;
}

std::optional<std::vector<char>> ReadWhole(const fs::path& file) {
  // One read of the whole file: a character-wise copy costs more than the parsing that follows.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  // The stream was opened at its end, so the position is the file size; a failed open gives -1 and
  // ends in the warning below.
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size < 0 || !in.seekg(0)) {
    engine::Log::Warning("[ResourceManager]: cannot read \"" + file.string() + "\"");
    return std::nullopt;
  }
  std::vector<char> bytes(static_cast<std::size_t>(size));
  in.read(bytes.data(), size);
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace

void ResourceManager::SetRoot(fs::path root) { RootStorage() = std::move(root); }

const fs::path& ResourceManager::Root() { return RootStorage(); }

std::string ResourceManager::RemoveExtension(std::string_view path) {
  std::string_view ext = ExtensionOf(path);
  return std::string(path.substr(0, path.size() - ext.size()));
}

namespace {

// A resource name taken apart: the folder under the root, the last segment without its extension, and that
// extension. Nothing, with a logged error, for a name that would leave the root.
struct NameParts {
  fs::path folder;
  std::string stem;
  std::string ext;
};

std::optional<NameParts> SplitName(std::string_view path) {
  std::string name(path);
  std::replace(name.begin(), name.end(), '\\', '/');
  name.erase(0, name.find_first_not_of('/'));
  if (name.find('\0') != std::string::npos) {
    Refuse(path, "it contains a NUL character");
    return std::nullopt;
  }
  // This test has to see the full name, since taking off the extension turns "a/.." into "a/.".
  if (name == ".." || name.starts_with("../") || name.ends_with("/..") || name.find("/../") != std::string::npos) {
    Refuse(path, "it leaves the content root");
    return std::nullopt;
  }
  const std::string ext(ExtensionOf(name));
  const std::string base = ResourceManager::RemoveExtension(name);

  // Rebuild the name from its segments so that nothing but plain folder and file names reach the file system.
  fs::path rel;
  std::string stem;
  // Each segment waits in stem until the next one shows it was a folder: "a/b/c" ends with rel
  // "a/b" and stem "c". Empty and "." segments add nothing, and a name ending in "/" leaves the
  // stem empty.
  for (std::size_t start = 0; start <= base.size();) {
    std::size_t end = std::min(base.find('/', start), base.size());
    std::string segment = base.substr(start, end - start);
    start = end + 1;
    // A last segment of "..." gets here as "..", because its final dot was taken off as the
    // extension.
    if (segment == "..") {
      Refuse(path, "it leaves the content root");
      return std::nullopt;
    }
    if (!stem.empty()) rel /= stem;
    stem = (segment == ".") ? std::string() : segment;
  }
  // Joining an absolute path to the root below would replace the root instead of extending it.
  if (rel.has_root_name() || rel.is_absolute() || fs::path(stem).has_root_name()) {
    Refuse(path, "it is an absolute path");
    return std::nullopt;
  }
  if (stem.empty()) return std::nullopt;
  return NameParts{ResourceManager::Root() / rel, std::move(stem), ext};
}

}  // namespace

std::optional<fs::path> ResourceManager::FindResource(std::string_view path, Kind kind) {
  std::optional<NameParts> parts = SplitName(path);
  if (!parts) return std::nullopt;
  const fs::path& folder = parts->folder;
  const std::string& stem = parts->stem;
  const std::string& ext = parts->ext;
  std::vector<std::string> names;
  // The asked extension is only the first choice: the text name "a.txt" gives "a.xml" when "a.txt"
  // is absent.
  if (!ext.empty()) names.push_back(stem + ext);
  if (kind == Kind::Text) {
    for (const char* e : {".xml", ".txt", ".json"}) names.push_back(stem + e);
  } else {
    names.push_back(stem + ".bytes");
  }
  names.push_back(stem);
  for (const std::string& n : names) {
    std::error_code ec;
    // The first existing name decides; if InsideRoot refuses it, no later name is tried.
    if (fs::is_regular_file(folder / n, ec)) return InsideRoot(folder / n, path);
  }

  std::vector<std::string> matches;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string file = it->path().filename().string();
    if (RemoveExtension(file) == stem) matches.push_back(std::move(file));
  }
  // Directory order is unspecified, so sorting makes the choice repeatable: "a.csv" wins over
  // "a.dat".
  std::sort(matches.begin(), matches.end());
  for (const std::string& n : matches) {
    if (fs::is_regular_file(folder / n, ec)) return InsideRoot(folder / n, path);
  }
  return std::nullopt;
}

std::optional<fs::path> ResourceManager::FindExact(std::string_view path) {
  std::optional<NameParts> parts = SplitName(path);
  if (!parts) return std::nullopt;
  // No other extension is tried and no folder scanned, so "a" does not find "a.xml" here.
  const fs::path file = parts->folder / (parts->stem + parts->ext);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  return InsideRoot(file, path);
}

std::string ResourceManager::GetTextFromResources(std::string_view path) {
  std::optional<fs::path> file = FindResource(path, Kind::Text);
  // A missing, an unreadable and an empty file all give an empty string; GetBinary returns nothing
  // for the first two and an empty vector for the last.
  if (!file) return {};
  std::optional<std::vector<char>> bytes = ReadWhole(*file);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::optional<std::vector<std::uint8_t>> ResourceManager::GetBinary(std::string_view path) {
  std::optional<fs::path> file = FindResource(path, Kind::Binary);
  if (!file) return std::nullopt;
  std::optional<std::vector<char>> bytes = ReadWhole(*file);
  if (!bytes) return std::nullopt;
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

}  // namespace freerun
