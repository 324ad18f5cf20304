#pragma once
// Helpers for the animation tests: a throw-away content root, frame-file bytes, and reading a moves file.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "character/animation/animation_library.h"
#include "engine/log.h"
#include "foundation/resources/resource_manager.h"

namespace freerun::testing_support {

using Point3 = std::array<float, 3>;
using FrameSpec = std::vector<Point3>;

inline void PutI32(std::vector<std::uint8_t>& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

inline void PutF32(std::vector<std::uint8_t>& out, float f) { PutI32(out, std::bit_cast<std::int32_t>(f)); }

// The bytes of a frame file holding `frames` (y written as given).
inline std::vector<std::uint8_t> FrameFileBytes(const std::vector<FrameSpec>& frames) {
  std::vector<std::uint8_t> out;
  PutI32(out, static_cast<std::int32_t>(frames.size()));
  for (const FrameSpec& frame : frames) {
    out.push_back(0);
    PutI32(out, static_cast<std::int32_t>(frame.size()));
    for (const Point3& p : frame) {
      for (float c : p) PutF32(out, c);
    }
  }
  return out;
}

// `count` frames of `points` points; point i of frame k is (k, i, 0).
inline std::vector<FrameSpec> NumberedFrames(int count, int points) {
  std::vector<FrameSpec> frames(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    for (int i = 0; i < points; ++i) frames[static_cast<std::size_t>(k)].push_back({float(k), float(i), 0});
  }
  return frames;
}

// A fresh content root for one test, removed (and the previous root restored) at the end.
class TempContentRoot {
 public:
  TempContentRoot() : _saved(ResourceManager::Root()) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "freerun_anim_" + std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
      if (c == '/' || c == '<' || c == '>' || c == ' ') c = '_';
    }
    _root = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(_root);
    std::filesystem::create_directories(_root);
    ResourceManager::SetRoot(_root);
  }
  ~TempContentRoot() {
    ResourceManager::SetRoot(_saved);
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
  }
  TempContentRoot(const TempContentRoot&) = delete;
  TempContentRoot& operator=(const TempContentRoot&) = delete;

  void WriteBytes(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
    const auto path = _root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  void WriteText(const std::string& relative, const std::string& text) const {
    const auto path = _root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // Writes a frame file under "Animations/Data".
  void WriteFrames(const std::string& name, const std::vector<FrameSpec>& frames) const {
    WriteBytes("Animations/Data/" + name, FrameFileBytes(frames));
  }
  void WriteMoves(const std::string& xml) const { WriteText("Animations/moves.xml", xml); }
  // Copies a moves-file fixture of tests/data/animations.
  void CopyMovesFixture(const std::string& fixture) const {
    std::ifstream in(std::string(FREERUN_TEST_DATA_DIR) + "/animations/" + fixture, std::ios::binary);
    WriteMoves(std::string(std::istreambuf_iterator<char>(in), {}));
  }

 private:
  std::filesystem::path _saved;
  std::filesystem::path _root;
};

// A moves file with the required sections around `moves` (and optional groups).
inline std::string MovesXml(const std::string& moves, const std::string& eventGroups = "",
                            const std::string& reactionGroups = "") {
  return "<root><Config><Camera/><Taser/></Config><EventGroups>" + eventGroups + "</EventGroups><ReactionGroups>" +
         reactionGroups + "</ReactionGroups><Moves>" + moves + "</Moves></root>";
}

}  // namespace freerun::testing_support
