// videogen: paints and encodes the game's video clips.
//   videogen CLIPS SOUNDTRACKS OUT_FOLDER [STAMP]
// Every Clip element of CLIPS (content-src/videos/clips.xml) becomes OUT_FOLDER/<Name>.mp4: its Scene painted
// at Fps pictures a second for Seconds, Width x Height pixels, with the Music of SOUNDTRACKS (soundgen's
// recipes) that its Sound names as its sound. The build writes content/Videos. STAMP, when given, is touched
// after a clean run. Each clip is written under a temporary name and renamed into place, so a game or test
// playing it meanwhile (from another build of the same sources) sees the old clip or the new one whole.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <pugixml.hpp>
#include <unistd.h>

extern "C" {
#include <libavutil/log.h>
}

#include "../soundgen/synth.h"
#include "encoder.h"
#include "foundation/content_error.h"
#include "scenes.h"

namespace {

using namespace freerun;
using namespace freerun::tools;

constexpr const char* kUsage = "usage: videogen CLIPS SOUNDTRACKS OUT_FOLDER [STAMP]";
// Bounds on what a recipe may ask for.
constexpr int kMaxSide = 1920;
constexpr int kMaxFps = 60;
constexpr double kMaxSeconds = 30;

struct ClipRecipe {
  std::string name;
  std::string scene;
  std::string sound;
  double seconds = 0;
  ClipFormat format;
};

int Number(const pugi::xml_node& node, const char* name, int low, int high) {
  const pugi::xml_attribute attribute = node.attribute(name);
  const int value = attribute.as_int(-1);
  if (!attribute || value < low || value > high) {
    throw ContentError(std::string("needs ") + name + " from " + std::to_string(low) + " to " + std::to_string(high),
                       ElementPath(node));
  }
  return value;
}

std::vector<ClipRecipe> ReadClips(const pugi::xml_document& doc) {
  std::vector<ClipRecipe> clips;
  for (const pugi::xml_node node : doc.document_element().children("Clip")) {
    ClipRecipe clip;
    clip.name = node.attribute("Name").as_string();
    clip.scene = node.attribute("Scene").as_string();
    clip.sound = node.attribute("Sound").as_string();
    if (clip.name.empty() || clip.name.find_first_of("/\\.") != std::string::npos) {
      throw ContentError("needs a plain Name", ElementPath(node));
    }
    if (!IsScene(clip.scene)) throw ContentError("names no scene (rooftops, fireworks)", ElementPath(node));
    clip.seconds = node.attribute("Seconds").as_double(0);
    if (!(clip.seconds > 0 && clip.seconds <= kMaxSeconds)) throw ContentError("needs Seconds up to 30", ElementPath(node));
    // Even sides: the video's colour planes are half the size.
    clip.format.width = Number(node, "Width", 16, kMaxSide) / 2 * 2;
    clip.format.height = Number(node, "Height", 16, kMaxSide) / 2 * 2;
    clip.format.fps = Number(node, "Fps", 1, kMaxFps);
    clip.format.soundRate = kSampleRate;
    clips.push_back(std::move(clip));
  }
  return clips;
}

bool Encode(const ClipRecipe& clip, const std::vector<float>* sound, const std::filesystem::path& file) {
  std::string error;
  std::unique_ptr<ClipEncoder> encoder = ClipEncoder::Open(file, clip.format, error);
  if (!encoder) {
    std::fprintf(stderr, "videogen: %s\n", error.c_str());
    return false;
  }
  if (sound) {
    std::vector<float> samples = *sound;
    samples.resize(static_cast<std::size_t>(clip.seconds * kSampleRate), 0.0f);
    encoder->SetSound(std::move(samples));
  }
  const int pictures = static_cast<int>(clip.seconds * clip.format.fps + 0.5);
  for (int i = 0; i < pictures; ++i) {
    Picture picture(clip.format.width, clip.format.height);
    PaintScene(clip.scene, static_cast<double>(i) / clip.format.fps, clip.seconds, picture);
    if (!encoder->AddPicture(picture.rgba(), error)) {
      std::fprintf(stderr, "videogen: %s: %s\n", file.c_str(), error.c_str());
      return false;
    }
  }
  if (!encoder->Finish(error)) {
    std::fprintf(stderr, "videogen: %s: %s\n", file.c_str(), error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::printf("%s\n\nPaints the clips of CLIPS and encodes them with their soundtracks into OUT_FOLDER.\n", kUsage);
    return 0;
  }
  if (argc < 4 || argc > 5 || argv[1][0] == '-') {
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
  }
  // The encoders' own progress notes are not this tool's output.
  av_log_set_level(AV_LOG_ERROR);
  const std::filesystem::path clipsFile = argv[1];
  const std::filesystem::path soundsFile = argv[2];
  const std::filesystem::path folder = argv[3];
  pugi::xml_document clipsDoc;
  pugi::xml_document soundsDoc;
  for (const auto& [doc, file] : {std::pair{&clipsDoc, clipsFile}, std::pair{&soundsDoc, soundsFile}}) {
    if (const pugi::xml_parse_result parsed = doc->load_file(file.c_str()); !parsed) {
      std::fprintf(stderr, "videogen: %s: %s\n", file.c_str(), parsed.description());
      return 1;
    }
  }
  std::vector<ClipRecipe> clips;
  std::map<std::string, std::vector<float>> sounds;
  try {
    clips = ReadClips(clipsDoc);
  } catch (const ContentError& e) {
    std::fprintf(stderr, "videogen: %s\n", e.InFile(clipsFile.filename().string(), clipsDoc).what());
    return 1;
  }
  try {
    for (Clip& sound : RenderRecipes(soundsDoc, soundsFile.filename().string())) sounds[sound.name] = std::move(sound.samples);
  } catch (const ContentError& e) {
    std::fprintf(stderr, "videogen: %s\n", e.what());
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::uintmax_t bytes = 0;
  for (const ClipRecipe& clip : clips) {
    const auto sound = sounds.find(clip.sound);
    if (!clip.sound.empty() && sound == sounds.end()) {
      std::fprintf(stderr, "videogen: clip %s: %s has no Music named %s\n", clip.name.c_str(), soundsFile.c_str(),
                   clip.sound.c_str());
      return 1;
    }
    const std::filesystem::path file = folder / (clip.name + ".mp4");
    // Hidden, of this process alone, and with the extension that names the container.
    const std::filesystem::path temporary = folder / ("." + clip.name + ".tmp-" + std::to_string(getpid()) + ".mp4");
    const bool encoded = Encode(clip, sound == sounds.end() ? nullptr : &sound->second, temporary);
    std::error_code renamed;
    if (encoded) std::filesystem::rename(temporary, file, renamed);
    if (!encoded || renamed) {
      if (renamed) std::fprintf(stderr, "videogen: cannot replace %s: %s\n", file.c_str(), renamed.message().c_str());
      std::filesystem::remove(temporary, renamed);
      return 1;
    }
    bytes += std::filesystem::file_size(file, ec);
  }
  std::printf("videogen: %zu clips, %ju bytes in %s\n", clips.size(), bytes, folder.c_str());
  if (argc == 5) std::ofstream(argv[4]).put('\n');
  return 0;
}
