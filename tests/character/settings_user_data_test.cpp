// A level's character entry: its settings and the model files of its skeleton.

#include <gtest/gtest.h>

#include "animation_test_support.h"
#include "character/animation/animation_info.h"
#include "character/animation/animations.h"
#include "character/settings/gear_query.h"
#include "character/settings/user_data.h"
#include "foundation/content_error.h"

namespace freerun {
namespace {

using testing_support::MovesXml;
using testing_support::TempContentRoot;

// Character entries are written as attribute strings, parsed by ReadEntry and checked field by
// field, with FixedGear supplying a set list of equipped gear. Reading gives the raw Skins and
// Stocks; SetModeles or Init then turns Skins into the ordered list of model files. The last test
// also loads a library from a temporary content root and checks that an entry finds its moves
// there.
class FixedGear : public GearQuery {
 public:
  explicit FixedGear(std::vector<std::string> ids) : _ids(std::move(ids)) {}
  std::vector<std::string> EquippedGearIds() const override { return _ids; }

 private:
  std::vector<std::string> _ids;
};

UserData ReadEntry(const std::string& attributes) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(("<Model " + attributes + "/>").c_str()));
  // The document ends with this function, so the returned entry must not point into it.
  return UserData::Read(doc.first_child());
}

TEST(UserDataModelFiles, EntryGivesBaseStocksSkinsThenThePlayersGear) {
  const FixedGear gear({"GEAR_CAP", "GEAR_SHOES"});
  struct Case {
    const char* entry;
    std::vector<std::string> files;
  };
  // The order of the attributes has no effect on the order of the files. An entry without Skins
  // gets 1.xml, even when it has Stocks, and the base 0 carries no extension.
  const Case cases[] = {
      {"Name='a'", {"0", "1.xml"}},
      {"Name='a' Skins='2|3' Stocks='hat'", {"0", "hat.xml", "2.xml", "3.xml"}},
      {"Name='a' Stocks='hat|belt' Skins='5'", {"0", "hat.xml", "belt.xml", "5.xml"}},
      {"Name='a' Type='1' Skins='2'", {"0", "2.xml", "GEAR_CAP.xml", "GEAR_SHOES.xml"}},
      {"Name='a' Type='true' Stocks='hat'", {"0", "hat.xml", "1.xml", "GEAR_CAP.xml", "GEAR_SHOES.xml"}},
      {"Name='a' Type='0' Skins='2'", {"0", "2.xml"}},  // bots never wear gear
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // Read anew for each case, as SetModeles overwrites the Skins it starts from.
    UserData data = ReadEntry(c.entry);
    data.SetModeles(&gear);
    EXPECT_EQ(data.Skins, c.files);
  }
  UserData player = ReadEntry("Name='p' Type='1'");
  // Without a gear source a player gets the same files as a bot with no Skins or Stocks.
  player.SetModeles(nullptr);
  EXPECT_EQ(player.Skins, (std::vector<std::string>{"0", "1.xml"}));
}

TEST(UserDataEntry, AttributesAndTheirDefaults) {
  UserData bot = ReadEntry("Name='cop'");
  EXPECT_EQ(bot.Name, "cop");
  EXPECT_TRUE(bot.IsBot());
  EXPECT_EQ(bot.BirthSpawn, "");
  EXPECT_EQ(bot.LiveTime(), 120);
  EXPECT_EQ(bot.Color, (Color{0, 0, 0, 0}));
  EXPECT_TRUE(bot.Arrests.empty());
  EXPECT_EQ(bot.AI, 0);
  EXPECT_EQ(bot.StartTime, 0);
  EXPECT_FALSE(bot.IsTrick || bot.IsItem || bot.IsVictory || bot.IsLost || bot.isIcon);

  // Flags are accepted as 1, true, TRUE and even 2, while the next test shows that yes is refused.
  UserData runner = ReadEntry(
      "Name='runner' BirthSpawn='start' Icon='1' Color='#FF000080' Arrests='a|b' Murders='m' Respawns='r1|r2' "
      "AllowedSpawns='s' Type='TRUE' Trick='1' Item='true' Victory='2' Lose='1' AI='7' Time='1.5' LifeTime='0.5'");
  EXPECT_TRUE(runner.IsSelf);
  EXPECT_EQ(runner.BirthSpawn, "start");
  EXPECT_TRUE(runner.isIcon && runner.IsTrick && runner.IsItem && runner.IsVictory && runner.IsLost);
  // The hex pairs are red, green, blue and alpha, each divided by 255: FF gives 1 and 80 gives 128
  // / 255.
  EXPECT_EQ(runner.Color, (Color{1, 0, 0, 128.0f / 255}));
  EXPECT_EQ(runner.Arrests, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(runner.Murders, (std::vector<std::string>{"m"}));
  EXPECT_EQ(runner.Respawns, (std::vector<std::string>{"r1", "r2"}));
  EXPECT_EQ(runner.Births, (std::vector<std::string>{"s"}));
  EXPECT_EQ(runner.AI, 7);
  EXPECT_EQ(runner.StartTime, 1.5f);
  // LifeTime is multiplied by 60, so 0.5 gives 30.
  EXPECT_EQ(runner.LiveTime(), 30);
}

TEST(UserDataEntry, BadEntriesStopTheReader) {
  EXPECT_THROW(ReadEntry("Skins='2'"), ContentError);  // no Name
  EXPECT_THROW(ReadEntry("Name='a' AI='x'"), ContentError);
  EXPECT_THROW(ReadEntry("Name='a' Type='yes'"), ContentError);
}

TEST(UserDataMoves, TheFiguresTableHoldsTheLibrarysRecords) {
  TempContentRoot root;
  root.WriteMoves(MovesXml("<Run PivotNode='COM'/><Flip PivotNode='COM' ID='4'/><Roll PivotNode='COM' ID='4'/>"));
  AnimationLibrary library;
  ASSERT_TRUE(library.Loader().Init());

  UserData data = ReadEntry("Name='a' Skins='2'");
  // Init builds the file list too, so no separate SetModeles call is needed here.
  data.Init(nullptr);
  EXPECT_EQ(data.Skins, (std::vector<std::string>{"0", "2.xml"}));
  EXPECT_EQ(data.AvailableAnimation(), Animations::ToList());
  // Pointers are compared, so the entry must hand out the library's own records and not copies; an
  // unknown name or ID gives null.
  EXPECT_EQ(data.Animation("Run"), library.Moves().Find("Run"));
  EXPECT_EQ(data.Animation(4), library.Moves().Find("Flip"));  // the first with that ID
  EXPECT_EQ(data.Animation("Swim"), nullptr);
  EXPECT_EQ(data.Animation(9), nullptr);
}

}  // namespace
}  // namespace freerun
