#pragma once
// Whole-file reads and atomic whole-file writes, plain or enciphered with the save key.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "foundation/util/byte_array_extensions.h"

namespace freerun {

// The steps of an atomic write, in order; a failure at any of them leaves the old file untouched.
enum class WriteStage { Create, Write, Sync, Close, Rename };

// Who may read a file that is written.
enum class FileAccess {
  // The player's own files (the save and what the data folder caches): the owner only, whatever the umask.
  OwnerOnly,
  // Files that everyone who uses the folder reads (generated content): the mode the umask gives, as any
  // other program's new file.
  AsUmaskGives,
};

// File-system failures throw std::filesystem::filesystem_error (a missing file has the code
// std::errc::no_such_file_or_directory); a file that does not decipher throws CipherError.
class FileUtils {
 public:
  // Replaces the file with the text (UTF-8), enciphered with the save key when `useEncrypt`; owner-only.
  static void WriteAllText(const std::filesystem::path& path, std::string_view contents, bool useEncrypt);
  // The file's text, deciphered with the save key when `useEncrypt`.
  static std::string ReadAllText(const std::filesystem::path& path, bool useEncrypt);

  // Writes a temporary file beside the target, syncs it to disk and renames it over the target.
  static void WriteAllBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                            FileAccess access = FileAccess::OwnerOnly);
  static Bytes ReadAllBytes(const std::filesystem::path& path);
  // Deletes the file; one that is already gone counts as deleted. The system's error otherwise.
  static std::error_code DeleteFile(const std::filesystem::path& path);

  // Test seam: while set, writes fail at `stage` as if the system call had returned EIO. The first `passing`
  // writes from now on succeed; then `failing` writes fail (every later one when 0) and the rest succeed.
  static void SetWriteFault(std::optional<WriteStage> stage, unsigned passing = 0, unsigned failing = 0);
  // Test seams: while set, reading `path` fails as if read had returned EIO, and deleting it as if the file
  // could not be deleted (EPERM). Nothing: no fault.
  static void SetReadFault(std::optional<std::filesystem::path> path);
  static void SetDeleteFault(std::optional<std::filesystem::path> path);
};

}  // namespace freerun
