#pragma once
// The probe figure of the collision tests: the player tests' small body playing probe moves whose detector
// events start moves that count them.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "animation_test_support.h"
#include "character/animation/animation_library.h"
#include "player_test_support.h"
#include "character/settings/user_data.h"

namespace freerun::model_testing {

inline std::string ReadTestData(const std::string& relative) {
  std::ifstream in(std::string(FREERUN_TEST_DATA_DIR) + "/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes the probe body ("body"), its moves and their frames into `root` and loads them into `library`.
inline void LoadProbeContent(testing_support::TempContentRoot& root, AnimationLibrary& library) {
  root.WriteText("Models/body.xml", ReadTestData("player/Models/body.xml"));
  root.WriteMoves(ReadTestData("character/Animations/moves.xml"));
  root.WriteFrames("hold.bytes", testing_support::StrideFrames(10, 0));
  ASSERT_TRUE(library.Loader().Init());
  library.LoadAllFrames();
}

inline UserData ProbeUser(const AnimationLibrary& library) {
  UserData user;
  user.Name = "Probe";
  user.Skins = {"body"};
  user.SetAnimation(library.Moves());
  return user;
}

}  // namespace freerun::model_testing
