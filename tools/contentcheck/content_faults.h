#pragma once
// The faults of one contentcheck run, listed the same way by every check so that the run stays linear in the
// files' size and its output bounded whatever they hold: each fault once (a level is read in both modes,
// which mostly read the same elements), at most kListedPerFile faults of one file and then how many more
// there are, and an element's path made only for a fault that is listed (a walk of its siblings) and
// shortened (ShortElementPath). Messages quote texts through Quoted, so a text is at most
// content_limits::kQuotedText bytes of a line.
//
// A file that levels need and cannot use (missing or damaged) is named once, under its own name, with the
// levels that need it: in its own fault of the whole file when it has one (it is not well-formed XML), else in
// a fault of its need, unless faults of its own at its elements name it already; a level's needed files past
// kListedPerFile are counted under the level.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <pugixml.hpp>

namespace freerun::tools {

struct ContentFault {
  std::string file;     // relative to the content root
  std::string element;  // element path in the file, or empty
  std::string message;
};

class ContentFaults {
 public:
  static constexpr int kListedPerFile = 100;
  // Levels named in a needed file's fault before "and N more".
  static constexpr std::size_t kLevelsNamed = 3;
  // Steps of an element path shown at each end of a longer one.
  static constexpr std::size_t kPathSteps = 8;

  // Lists into `listed`, which must outlive this.
  explicit ContentFaults(std::vector<ContentFault>& listed) : listed_(listed) {}

  // A fault of `file` at `element` (an element of a document still open), or of the file as a whole when
  // `element` is empty.
  void Add(const std::string& file, pugi::xml_node element, std::string message);
  // A fault of `file` at a place given in words ("the interface", "Shop"), or of the whole file.
  void Add(const std::string& file, std::string_view place, std::string message);

  // `level` (its name in LevelXmls) needs `file`, which `what` says is missing or damaged.
  void Need(const std::string& file, const std::string& what, const std::string& level);

  // Lists the needed files, then one line for each file with faults left out. Call once, after every check.
  void Close();

 private:
  // Whether the fault is new and has room in its file's list; counts it either way.
  bool Admit(const std::string& file, const std::string& place, const std::string& message);

  struct Needed {
    std::string what;
    std::vector<std::string> levels;
  };

  std::vector<ContentFault>& listed_;
  std::unordered_set<std::string> seen_;
  std::unordered_map<std::string, int> listedOf_;
  std::map<std::string, int> unlistedOf_;
  std::unordered_map<std::string, Needed> needed_;
  // By file: where its first fault of the whole file stands in listed_.
  std::unordered_map<std::string, std::size_t> wholeFileFault_;
  std::vector<std::string> neededOrder_;
};

// The path of `element` from its document's root, as ContentError's ElementPath gives it ("Root/Track/
// Street/Content/Image[3]"), with each name quoted short and, past 2 * kPathSteps steps, the middle told by
// its count: a document may nest a hundred thousand deep.
std::string ShortElementPath(pugi::xml_node element);

}  // namespace freerun::tools
