/*
 * The constructor chosen decides who owns the folder: the default one makes a unique folder and
 * sets ownsFolder_, and the destructor deletes only in that case. A folder that cannot be made is
 * logged.
 */
#include "engine/headless/headless_storage.h"

#include <stdlib.h>

#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace freerun::engine {

HeadlessStorage::HeadlessStorage() {
  std::error_code error;
  std::string pattern = (std::filesystem::temp_directory_path(error) / "freerun-data-XXXXXX").string();
  // mkdtemp rewrites the trailing X characters in place, so it needs a writable, null-terminated
  // buffer.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    Log::Error("Storage: could not make a temporary data folder from " + pattern);
    // folder_ stays empty and unowned, so the destructor removes nothing.
    return;
  }
  folder_ = buffer.data();
  ownsFolder_ = true;
}

HeadlessStorage::HeadlessStorage(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) Log::Error("Storage: could not make the data folder " + folder_.string() + ": " + error.message());
}

HeadlessStorage::~HeadlessStorage() {
  if (!ownsFolder_) return;
  std::error_code error;
  std::filesystem::remove_all(folder_, error);
}

}  // namespace freerun::engine
