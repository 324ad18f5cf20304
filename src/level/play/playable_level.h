#pragma once
// What every program that plays a level (freerun-sim, keysearch, freerun-shot, freerun-uishot, freerun
// --level and --run) checks before its first step, so that content missing a file the run needs is one line
// naming the file and never a result: the content folder and the level file exist, the moves file and every
// frame file read, and the level builds and was built with every file it names (Sets::FileFaults: its object
// files, its props' and figures' models, its scripts' templates file). While a check reads, the log's console
// lines are held back: a refusal drops them for its own line, a check that passes says them.

#include <filesystem>
#include <functional>
#include <string>

namespace freerun {

class AnimationLibrary;

// Sets the resource root for the scope's life and restores the previous one afterwards.
class ContentRootScope {
 public:
  explicit ContentRootScope(const std::filesystem::path& root);
  ~ContentRootScope();
  ContentRootScope(const ContentRootScope&) = delete;
  ContentRootScope& operator=(const ContentRootScope&) = delete;

 private:
  std::filesystem::path saved_;
};

// The content folder exists and holds the level file (named as it lies in LevelXmls); false, with `error`
// saying which is missing, otherwise.
bool CheckLevelFile(const std::filesystem::path& content, const std::string& level, std::string& error);

// Reads the moves file and the frames of every move under the current content root (which `content` names in
// messages) into `library`. False, with `error` naming the first file that cannot be read (and how many errors
// there were), when the moves file or a frame file is missing or damaged: a move without its frames freezes
// the figure, and the run would come to a result the game never gives.
bool LoadMovesAndFrames(AnimationLibrary& library, const std::filesystem::path& content, std::string& error);

// Runs `build`, which builds the level `level` (the engine frame that starts the level scene), and checks the
// running level it leaves current. False, with `error` naming the first file that is missing or damaged (and
// how many more), when the level did not build or was built without a file it names.
bool BuildPlayableLevel(const std::function<void()>& build, const std::string& level, std::string& error);

}  // namespace freerun
