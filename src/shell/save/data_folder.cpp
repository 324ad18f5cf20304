/*
 * Creates the save folder with its parents and turns a failure into a readable message.
 */
#include "shell/save/data_folder.h"

#include <system_error>

namespace freerun {

namespace fs = std::filesystem;

bool MakeDataFolder(const fs::path& folder, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The folder test can fail with an error of its own; the second !ec keeps that error instead of
  // replacing it with not_a_directory.
  if (!ec && !fs::is_directory(folder, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
  if (!ec) return true;
  error = "cannot make the data folder \"" + folder.string() + "\": " + ec.message();
  return false;
}

}  // namespace freerun
