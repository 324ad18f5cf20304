/*
 * Runs the checks that must pass before a level is stepped, each giving false and a one-line
 * reason in `error`. The level file is looked up first, then moves and frames are loaded, then the
 * caller's build is run and its result examined. The two loading checks learn causes from the log:
 * a listener lives beside the load and its first error is quoted in the reason.
 */
#include "level/play/playable_level.h"

#include <system_error>
#include <vector>

#include "character/animation/animation_library.h"
#include "engine/log.h"
#include "foundation/resources/resource_manager.h"
#include "level/build/sets.h"
#include "level/play/level_main_controller.h"
#include "level/play/location.h"

namespace freerun {

namespace {

// Keeps the first error logged while it lives, for the message, and counts them all.
class FirstError {
 public:
  // The sink captures `this`, so the object must stay at its address until the destructor removes
  // the sink; copying is deleted for that reason.
  FirstError()
      : sink_(engine::Log::AddSink([this](const engine::LogRecord& record) {
          if (record.level < engine::LogLevel::Error) return;
          // Three errors leave the text of the first and a count of 3.
          if (count_++ == 0) text_ = record.text;
        })) {}
  ~FirstError() { engine::Log::RemoveSink(sink_); }
  FirstError(const FirstError&) = delete;
  FirstError& operator=(const FirstError&) = delete;

  const std::string& Text() const { return text_; }
  int Count() const { return count_; }
  // ": <first error>", or nothing when none was logged.
  std::string Suffix() const { return text_.empty() ? "" : ": " + text_; }

 private:
  std::string text_;
  int count_ = 0;
  // Declared last so that the text and the count exist before the sink that writes to them is
  // registered.
  int sink_;
};

}  // namespace

ContentRootScope::ContentRootScope(const std::filesystem::path& root) : saved_(ResourceManager::Root()) {
  ResourceManager::SetRoot(root);
}

ContentRootScope::~ContentRootScope() { ResourceManager::SetRoot(saved_); }

bool CheckLevelFile(const std::filesystem::path& content, const std::string& level, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(content, ec)) {
    error = "content folder \"" + content.string() + "\" does not exist";
    return false;
  }
  const std::string levelPath = std::string(Sets::kFolder) + "/" + level;
  // The lookup goes through the global resource root, which is back to its former value on return,
  // found or not.
  const ContentRootScope root(content);
  const bool found = ResourceManager::FindResource(levelPath, ResourceManager::Kind::Text).has_value();
  if (!found) error = "level file \"" + levelPath + "\" not found under \"" + content.string() + "\"";
  return found;
}

bool LoadMovesAndFrames(AnimationLibrary& library, const std::filesystem::path& content, std::string& error) {
  engine::ConsoleHold hold;
  const FirstError movesError;
  if (!library.Loader().Init()) {
    error = "cannot read the moves file under \"" + content.string() + "\"" + movesError.Suffix();
    return false;
  }
  // A fresh listener starts at zero, so an error logged while the moves file was read successfully
  // does not count against the frames.
  const FirstError frameError;
  library.LoadAllFrames();
  if (frameError.Count() > 0) {
    error = "cannot read the moves' frames under \"" + content.string() + "\": " + frameError.Text() +
            (frameError.Count() > 1 ? " (" + std::to_string(frameError.Count()) + " errors in all)" : "") +
            "; the build makes the frame files";
    return false;
  }
  hold.Release();
  return true;
}

bool BuildPlayableLevel(const std::function<void()>& build, const std::string& level, std::string& error) {
  engine::ConsoleHold hold;
  const FirstError firstError;
  build();
  const LevelMainController* running = LevelMainController::current();
  if (!running || !running->IsBuilt()) {
    error = "cannot build level \"" + level + "\"" + firstError.Suffix();
    return false;
  }
  const std::vector<FileFault>& faults = running->Location()->Sets().FileFaults();
  if (!faults.empty()) {
    // With three faults the message names the first and ends in "(and 2 more files)"; with one it
    // has no such ending.
    const std::size_t more = faults.size() - 1;
    error = "level \"" + level + "\" cannot be played: " + faults.front().Text() +
            (more == 0 ? "" : " (and " + std::to_string(more) + (more == 1 ? " more file)" : " more files)"));
    return false;
  }
  hold.Release();
  return true;
}

}  // namespace freerun
