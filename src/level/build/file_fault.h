#pragma once
// A file a level's run reads that is missing or cannot be used: its name under the content root and what is
// wrong with it. The level build lists every one it meets (Sets::FileFaults), so that a program that plays
// the level can refuse it in one line naming the file, and contentcheck can name them all.

#include <string>
#include <string_view>

namespace freerun {

struct FileFault {
  // Relative to the content root: "LevelXmls/DOWNTOWN_OBJECTS.xml".
  std::string file;
  // "is missing", "is not well-formed XML: ...", "lacks Root, Root/Objects or Root/Sets".
  std::string what;

  // The file, quoted, and what is wrong with it.
  std::string Text() const { return "\"" + file + "\" " + what; }
};

// Why the XML resource `path` (under the content root) gives no document: it is missing, empty or not
// well-formed XML (with where, in the reader's words).
std::string UnreadXmlReason(std::string_view path);

}  // namespace freerun
