// framedump: prints a frame file as text.
//   framedump [--content DIR] [--models NAMES] FILE
// One line per node per frame: "frame index name x y z", y up as in model files and pose sheets. Node names
// come from the body built from NAMES ("|"-separated model files of DIR/Models, default "0"); points beyond
// the body's nodes are named "-".

#include <cstdio>
#include <string>
#include <vector>

#include "character/animation/animation_binary_parser.h"
#include "character/animation/animation_xml.h"
#include "character/model/model_object.h"
#include "engine/log.h"
#include "foundation/cipher/file_utils.h"
#include "foundation/resources/resource_manager.h"

namespace {

// Asked for (--help), the usage goes to stdout and the program succeeds; otherwise it is an error.
int Usage(bool asked = false) {
  std::fprintf(asked ? stdout : stderr, "usage: framedump [--content DIR] [--models NAMES] FILE\n");
  return asked ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace freerun;
  std::string content = "content";
  std::string models = "0";
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--content" || arg == "--models") && i + 1 < argc) {
      (arg == "--content" ? content : models) = argv[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage(arg == "--help");
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 1) return Usage();
  ResourceManager::SetRoot(content);

  const std::unique_ptr<ModelObject> body = ModelObject::Load(animation_xml::SplitPipe(models));
  if (!body) {
    std::fprintf(stderr, "framedump: the body \"%s\" does not load\n", models.c_str());
    return 1;
  }
  Bytes bytes;
  try {
    bytes = FileUtils::ReadAllBytes(positional[0]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "framedump: %s: %s\n", positional[0].c_str(), e.what());
    return 1;
  }
  const auto frames = AnimationBinaryParser::Decode(bytes, positional[0]);
  if (!frames) return 1;  // the parser has logged why
  for (int k = 0; k < frames->Length(); ++k) {
    const Provider::Frame& frame = (*frames)[k];
    for (std::size_t i = 0; i < frame.size(); ++i) {
      const ModelNode* node = body->GetNode(static_cast<int>(i));
      // The reader made y point down; print it up again, as the sources write it.
      std::printf("%d %zu %s %.9g %.9g %.9g\n", k, i, node ? node->Name().c_str() : "-",
                  static_cast<double>(frame[i].X), static_cast<double>(-frame[i].Y) + 0.0, static_cast<double>(frame[i].Z));
    }
  }
  return 0;
}
