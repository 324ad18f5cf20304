/*
 * Turns a model entry into a figure's settings in two stages. Read copies the attributes and fills
 * in defaults; Init then expands Skins into the model file list and fills the move table that both
 * Animation lookups search. Until the table is set, those lookups return nullptr.
 */
#include "character/settings/user_data.h"

#include "character/animation/animation_info.h"
#include "character/animation/animation_xml.h"
#include "character/animation/animations.h"
#include "character/settings/gear_query.h"
#include "foundation/xml/xml_utils.h"

namespace freerun {

namespace {

// "|"-separated names, bounded as one name; a missing attribute gives an empty list, an empty one a single
// empty piece.
std::vector<std::string> ReadList(pugi::xml_node entry, const char* name) {
  // The attribute's presence is tested, not its text, which keeps a missing list apart from an
  // empty one.
  pugi::xml_attribute attr = entry.attribute(name);
  return attr ? animation_xml::SplitPipe(XmlUtils::NameOf(attr)) : std::vector<std::string>{};
}

}  // namespace

UserData::UserData(std::string userId) : UserId(std::move(userId)) {}

UserData UserData::Read(pugi::xml_node entry, std::string userId) {
  UserData data(std::move(userId));
  data.Name = XmlUtils::RequireName(entry, "Name");
  data.BirthSpawn = XmlUtils::ParseName(entry.attribute("BirthSpawn"), "");
  data.isIcon = XmlUtils::ParseBool(entry.attribute("Icon"), false);
  // Without the attribute the field keeps its transparent default.
  if (pugi::xml_attribute color = entry.attribute("Color")) data.Color = ColorUtils::FromHex(color.value(), 1);
  data.Skins = ReadList(entry, "Skins");
  // A missing Skins attribute falls back to skin "1", which SetModeles later turns into "1.xml".
  if (data.Skins.empty()) data.Skins.push_back("1");
  data.Stocks = ReadList(entry, "Stocks");
  data.Arrests = ReadList(entry, "Arrests");
  data.Murders = ReadList(entry, "Murders");
  data.Respawns = ReadList(entry, "Respawns");
  data.Births = ReadList(entry, "AllowedSpawns");
  // The player flag is stored under "Type"; without it the figure is a bot.
  data.IsSelf = XmlUtils::ParseBool(entry.attribute("Type"), false);
  data.IsTrick = XmlUtils::ParseBool(entry.attribute("Trick"), false);
  data.IsItem = XmlUtils::ParseBool(entry.attribute("Item"), false);
  data.IsVictory = XmlUtils::ParseBool(entry.attribute("Victory"), false);
  data.IsLost = XmlUtils::ParseBool(entry.attribute("Lose"), false);
  data.AI = XmlUtils::ParseInt(entry.attribute("AI"), 0);
  data.StartTime = XmlUtils::ParseFloat(entry.attribute("Time"), 0);
  // Goes through the setter to convert seconds to steps: the default 2 becomes 120.
  data.SetLiveTime(XmlUtils::ParseFloat(entry.attribute("LifeTime"), 2));
  return data;
}

void UserData::Init(const GearQuery* gear) {
  SetModeles(gear);
  SetAnimation();
}

// Run once per figure, since the result overwrites its own input: stock "a" and skin "1" give "0",
// "a.xml", "1.xml", and a second run would add ".xml" to those again.
void UserData::SetModeles(const GearQuery* gear) {
  std::vector<std::string> files{"0"};
  for (const std::string& stock : Stocks) files.push_back(stock + ".xml");
  for (const std::string& skin : Skins) files.push_back(skin + ".xml");
  if (IsSelf && gear) {
    for (const std::string& id : gear->EquippedGearIds()) files.push_back(id + ".xml");
  }
  Skins = std::move(files);
}

// The table holds pointers to the library's records, so those must outlive this figure.
void UserData::SetAnimation(const MoveTable& moves) { _AvailableAnimation = moves.ToList(); }

void UserData::SetAnimation() { SetAnimation(Animations::Animation()); }

AnimationInfo* UserData::Animation(std::string_view name) const {
  for (AnimationInfo* info : _AvailableAnimation) {
    if (info->Name == name) return info;
  }
  return nullptr;
}

// A linear search, so the earlier move in table order wins when an ID occurs twice.
AnimationInfo* UserData::Animation(int id) const {
  for (AnimationInfo* info : _AvailableAnimation) {
    if (info->Id == id) return info;
  }
  return nullptr;
}

}  // namespace freerun
