#pragma once
// A figure's level settings, read from one model entry of a level file: name, spawn, colour, the model files
// of its skeleton, whom it may arrest or catch, AI number, player or bot, timing, and its own move table.

#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "foundation/util/color_utils.h"

namespace freerun {

class AnimationInfo;
class GearQuery;
class MoveTable;

class UserData {
 public:
  explicit UserData(std::string userId = "");

  // Reads the attributes of a model entry (its element name is not read). Throws ContentError when Name is
  // missing or a number or flag is malformed. Init is left to the caller.
  static UserData Read(pugi::xml_node entry, std::string userId = "");

  // SetModeles, then SetAnimation from the current animation library.
  void Init(const GearQuery* gear);
  // Skins becomes the full model file list: "0", each stock + ".xml", each skin + ".xml", then for the
  // player's own figure each equipped gear id + ".xml" (`gear` may be null: no gear).
  void SetModeles(const GearQuery* gear);
  // The move table becomes every move of `moves`, in table order (the same records).
  void SetAnimation(const MoveTable& moves);
  void SetAnimation();

  // The first move of the figure's table with that name or ID, or nullptr.
  AnimationInfo* Animation(std::string_view name) const;
  AnimationInfo* Animation(int id) const;
  const std::vector<AnimationInfo*>& AvailableAnimation() const { return _AvailableAnimation; }

  std::string UserId;
  // Transparent black when the entry gives none.
  freerun::Color Color{0, 0, 0, 0};
  int Gender = 0;
  std::string Name;
  std::vector<std::string> Skins;
  std::vector<std::string> Stocks;
  bool IsSelf = false;
  std::vector<std::string> Arrests;
  std::vector<std::string> Murders;
  std::vector<std::string> Respawns;
  std::vector<std::string> Births;
  // Empty: none.
  std::string BirthSpawn;
  int AI = 0;
  bool IsTrick = false;
  bool IsItem = false;
  bool IsVictory = false;
  bool IsLost = false;
  // Seconds before the figure appears and moves.
  float StartTime = 0;
  bool isIcon = false;

  bool IsBot() const { return !IsSelf; }
  // Steps the dead body stays visible.
  float LiveTime() const { return _LiveTime; }
  // Takes seconds and stores steps (× 60).
  void SetLiveTime(float seconds) { _LiveTime = seconds * 60; }

 private:
  std::vector<AnimationInfo*> _AvailableAnimation;
  float _LiveTime = 0;
};

}  // namespace freerun
