// soundgen: renders the game's sound recipes into WAV clips.
//   soundgen RECIPES OUT_FOLDER [STAMP]
// Every Effect and Music element of RECIPES (content-src/sounds/*.xml) becomes OUT_FOLDER/<Name>.wav; the
// build writes effects to content/Sounds and music to content/Music. STAMP, when given, is touched after a
// clean run (the build's record that the clips are up to date). Each clip is written under a temporary name
// and renamed into place, so a game or test reading it meanwhile sees the old clip or the new one whole.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/cipher/file_utils.h"
#include "foundation/content_error.h"
#include "synth.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: soundgen RECIPES OUT_FOLDER [STAMP]\n");
  return 2;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace freerun;
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::printf("usage: soundgen RECIPES OUT_FOLDER [STAMP]\n");
    return 0;
  }
  if (argc < 3 || argc > 4 || argv[1][0] == '-') return Usage();
  const std::filesystem::path recipes = argv[1];
  const std::filesystem::path folder = argv[2];
  pugi::xml_document doc;
  if (const pugi::xml_parse_result parsed = doc.load_file(recipes.c_str()); !parsed) {
    std::fprintf(stderr, "soundgen: %s: %s\n", recipes.c_str(), parsed.description());
    return 1;
  }
  std::vector<tools::Clip> clips;
  try {
    clips = tools::RenderRecipes(doc, recipes.filename().string());
  } catch (const ContentError& e) {
    std::fprintf(stderr, "soundgen: %s\n", e.what());
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::size_t bytes = 0;
  for (const tools::Clip& clip : clips) {
    const std::vector<std::uint8_t> wav = tools::EncodeWav(clip.samples);
    try {
      FileUtils::WriteAllBytes(folder / (clip.name + ".wav"), wav, FileAccess::AsUmaskGives);
    } catch (const std::filesystem::filesystem_error& e) {
      std::fprintf(stderr, "soundgen: %s\n", e.what());
      return 1;
    }
    bytes += wav.size();
  }
  std::printf("soundgen: %zu clips, %zu bytes in %s\n", clips.size(), bytes, folder.c_str());
  if (argc == 4 && !WriteFile(argv[3], {})) return 1;
  return 0;
}
