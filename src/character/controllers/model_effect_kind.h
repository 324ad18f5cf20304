#pragma once
// The sprite effects a character carries, with their atlases and how each plays.

#include <array>
#include <string_view>

namespace freerun {

struct ModelEffectKind {
  // The engine object's name (the paralysis sparks append the node's name).
  std::string_view ObjectName;
  // The sprite atlas resource.
  std::string_view Atlas;
  // Frames in the atlas (our generated atlases have these counts).
  int Frames;
  // Frames per second.
  float FPS;
  // Loops before the effect hides itself; -1 plays until stopped.
  int Iterations;
};

namespace ModelEffectKinds {
// The kill-gadget flash on the player.
inline constexpr ModelEffectKind Antibot{"AntibotEffect", "LevelContent/TextureAtlas/antibot_v2", 12, 100, 1};
// The sparks at a hunter's fists while its taser charges; the sprite template's own rate, endless.
inline constexpr ModelEffectKind TaserRight{"Taser 1", "LevelContent/TextureAtlas/Hands", 8, 10, -1};
inline constexpr ModelEffectKind TaserLeft{"Taser 2", "LevelContent/TextureAtlas/Hands", 8, 10, -1};
// The burst at the catcher when a catch lands; drawn at twice the size.
inline constexpr ModelEffectKind TaserExplosion{"Taser Explosion", "LevelContent/TextureAtlas/Explosive", 16, 100, 1};
inline constexpr float TaserExplosionScale = 2;
// The sparks on the joints of a caught figure.
inline constexpr ModelEffectKind Paralyze{"Taser Paralyze ", "LevelContent/TextureAtlas/Paralyze", 10, 100, 2};
// The joints that get paralysis sparks, in order.
inline constexpr std::array<std::string_view, 6> ParalyzeNodes{"NNeck",   "NPivot",   "NKnee_1",
                                                               "NKnee_2", "NElbow_1", "NElbow_2"};
}  // namespace ModelEffectKinds

}  // namespace freerun
