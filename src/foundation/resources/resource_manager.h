#pragma once
// Read-only access to the packaged content under one content root.
//
// A resource name is a path relative to the root, written with "/" (a "\" counts as "/"), with or without
// an extension: every leading "/" and "\" is removed, then the extension, so "/LevelXmls/level1.xml" and
// "LevelXmls/level1" name the same resource. Since the files on disk keep their extensions, the name is
// looked up in its folder in this order, the first regular file found winning:
//   1. the name with the extension it was given, if any;
//   2. the name with the kind's usual extensions: ".xml", ".txt", ".json" for text, ".bytes" for binary;
//   3. the name itself, for a file without an extension;
//   4. the first file of the folder, in name order, whose name without its extension equals the name.
// Names that would leave the root (a ".." segment, a root name, a NUL, or a file that resolves outside the
// root through a symbolic link) are refused with a logged error and give no resource.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace freerun {

class ResourceManager {
 public:
  enum class Kind { Text, Binary };

  // The content root every name is resolved under ("content" until set).
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();

  // The text of the named resource; "" when there is none.
  static std::string GetTextFromResources(std::string_view path);
  // The bytes of the named resource; nothing when there is none.
  static std::optional<std::vector<std::uint8_t>> GetBinary(std::string_view path);

  // `path` without the extension of its last segment (its last "." and what follows), else unchanged.
  static std::string RemoveExtension(std::string_view path);

  // The file a resource name resolves to, by the rule above; nothing when there is none or it is refused.
  static std::optional<std::filesystem::path> FindResource(std::string_view path, Kind kind);
  // The file of exactly that name, its extension included (step 1 alone), refused as above; nothing when
  // there is none. For a file that only that name may stand for, where the other steps would find another
  // file of the same stem.
  static std::optional<std::filesystem::path> FindExact(std::string_view path);
};

}  // namespace freerun
