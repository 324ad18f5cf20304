// Feeds arbitrary bytes as the moves file "Animations/moves.xml" and, when it reads, loads every move's frames
// and checks every move and reaction the way playing does. Frame files "a" (4 frames of 3 points) and "b"
// (1 frame of 2 points) exist, so frame numbers from the file meet real frames. Content errors are expected;
// a crash or a sanitizer report is a fault.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "character/animation/animation_info.h"
#include "character/animation/animation_library.h"
#include "character/animation/animation_reaction.h"
#include "character/animation/key_frames.h"
#include "content_root.h"

namespace {

// A frame file of `frames` frames of `points` points each.
std::string FrameFile(std::uint32_t frames, std::uint32_t points) {
  std::string bytes;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  u32(frames);
  for (std::uint32_t f = 0; f < frames; ++f) {
    bytes.push_back(0);
    u32(points);
    for (std::uint32_t p = 0; p < 3 * points; ++p) u32(0x3f800000u + f);  // 1.0f and near it
  }
  return bytes;
}

bool Setup() {
  fuzz::WriteContent("Animations/Data/a.bytes", FrameFile(4, 3));
  fuzz::WriteContent("Animations/Data/b.bytes", FrameFile(1, 2));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = Setup();
  (void)ready;
  fuzz::WriteContent("Animations/moves.xml", std::string_view(reinterpret_cast<const char*>(data), size));
  freerun::AnimationLibrary library;
  if (!library.Loader().Init()) return 0;
  library.LoadAllFrames();
  const auto hasNode = [](std::string_view name) { return !name.empty(); };
  for (freerun::AnimationInfo* move : library.Moves().ToList()) {
    (void)move->IsPlayable(-1, hasNode);
    (void)move->Interval(move->FirstFrame);
    freerun::KeyFrames frames;
    move->CloneFrames(move->FirstFrame, move->EndFrame(), frames, 0);
  }
  for (const auto& reaction : library.Reactions()) (void)reaction->Info();
  library.UnloadTricks();
  return 0;
}
