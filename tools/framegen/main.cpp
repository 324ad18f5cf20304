// framegen: turns a pose sheet into a frame file.
//   framegen [--content DIR] SHEET OUTPUT
// The rig the sheet names lists the body's model files, read from DIR/Models (default "content").

#include <cstdio>
#include <string>
#include <vector>

#include "body.h"
#include "engine/log.h"
#include "foundation/content_error.h"
#include "foundation/resources/resource_manager.h"
#include "frame_file.h"
#include "pose_sheet.h"
#include "pose_solver.h"

namespace {

// Asked for (--help), the usage goes to stdout and the program succeeds; otherwise it is an error.
int Usage(bool asked = false) {
  std::fprintf(asked ? stdout : stderr, "usage: framegen [--content DIR] SHEET OUTPUT\n");
  return asked ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace freerun;
  std::string content = "content";
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--content" && i + 1 < argc) {
      content = argv[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage(arg == "--help");
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) return Usage();
  ResourceManager::SetRoot(content);
  try {
    const std::filesystem::path sheetPath = positional[0];
    const std::filesystem::path rigPath = tools::ReadSheetRigPath(sheetPath);
    const tools::Body body = tools::LoadBody(tools::ReadRigModels(rigPath));
    const tools::Rig rig = tools::ReadRig(rigPath, body);
    const tools::PoseSheet sheet = tools::ReadPoseSheet(sheetPath, rig, body);
    std::vector<std::string> warnings;
    const auto frames = tools::SolveFrames(sheet, rig, body, warnings);
    for (const std::string& w : warnings) std::fprintf(stderr, "framegen: %s: warning: %s\n", sheetPath.c_str(), w.c_str());
    tools::WriteFrameFile(positional[1], frames);
  } catch (const ContentError& e) {
    std::fprintf(stderr, "framegen: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "framegen: %s\n", e.what());
    return 1;
  }
  return 0;
}
