// Faults in the moves file: each is one logged error naming the file, the element and what is wrong, and
// leaves the library empty.

#include <gtest/gtest.h>

#include "animation_test_support.h"
#include "character/animation/animation_reaction.h"
#include "character/animation/animations.h"

namespace freerun {
namespace {

using engine::LogCapture;
using testing_support::MovesXml;
using testing_support::TempContentRoot;

// One row of the fault table. The name labels the row in failure output, and every text in
// mentions has to be found as a substring of the one logged message, so the rest of the wording
// can change freely.
struct BadMoves {
  const char* name;
  std::string xml;
  std::vector<std::string> mentions;  // texts the one error must hold
};

// A valid move that fills the Moves element, so that a row aimed at a group fails on the group and
// not on the moves.
const std::string kWalk = "<Walk PivotNode=\"COM\"/>";

// Joins the copies without a separator. Callers put the separator inside the text and add the last
// name themselves: Repeated("e|", 999) + "e" is a list of 1000 names.
std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// MovesXml takes the moves, then the event groups, then the reaction groups. The two size rows
// stay small on disk but expand past a limit: 1000 mentions of a group of 100 events make 100000
// against 50000, and 3000 mentions of a group of 100 reactions make 300000 against 200000. When a
// limit changes, both the counts and the expected text have to follow. In the trick row both parts
// are defined after the trick, and the error names the first one, "Walk".
std::vector<BadMoves> BadFiles() {
  return {
      {"no_config", "<root><EventGroups/><ReactionGroups/><Moves/></root>", {"\"root\"", "Config"}},
      {"no_taser", "<root><Config><Camera/></Config><EventGroups/><ReactionGroups/><Moves/></root>",
       {"root/Config", "Taser"}},
      {"no_moves", "<root><Config><Camera/><Taser/></Config><EventGroups/><ReactionGroups/></root>", {"Moves"}},
      {"wrong_root", "<Root/>", {"\"root\""}},
      {"min_zoom_not_above_zero",
       "<root><Config><Camera MinZoom=\"0\"/><Taser/></Config><EventGroups/><ReactionGroups/><Moves/></root>",
       {"root/Config/Camera", "MinZoom"}},
      {"no_pivot", MovesXml(kWalk + "<Run FileName=\"run\"/>"), {"root/Moves/Run", "PivotNode"}},
      {"trick_part_defined_later",
       MovesXml("<Flip Trick=\"1\" Parts=\"Walk|Tuck\" PivotNode=\"COM\"/><Tuck PivotNode=\"COM\"/>" + kWalk),
       {"root/Moves/Flip", "Parts", "\"Walk\""}},
      {"unknown_event_group", MovesXml("<Run PivotNode=\"COM\"><Interval Groups=\"air\"/></Run>"),
       {"root/Moves/Run/Interval", "Groups", "\"air\""}},
      {"unknown_reaction_group", MovesXml("<Run PivotNode=\"COM\"><Interval><OnEnd Groups=\"land\"/></Interval></Run>"),
       {"root/Moves/Run/Interval/OnEnd", "Groups", "\"land\""}},
      {"event_group_without_name", MovesXml(kWalk, "<E><Keys Key=\"Up\"/></E>"), {"root/EventGroups/E", "Name"}},
      {"reaction_group_without_name", MovesXml(kWalk, "", "<G><Run Priority=\"1\"/></G>"),
       {"root/ReactionGroups/G", "Name"}},
      {"keys_without_key", MovesXml("<Run PivotNode=\"COM\"><Interval><Keys/></Interval></Run>"), {"Keys", "Key"}},
      {"frame_without_frame", MovesXml("<Run PivotNode=\"COM\"><Interval><OnFrame/></Interval></Run>"),
       {"OnFrame", "Frame"}},
      {"sound_without_type",
       MovesXml("<Run PivotNode=\"COM\"><Interval><OnFrame Frame=\"1\"><Sound Name=\"a\"/></OnFrame></Interval></Run>"),
       {"Sound", "Type"}},
      {"malformed_box", MovesXml("<Run PivotNode=\"COM\"><Interval LT=\"1|x\" RB=\"2|2\"/></Run>"),
       {"root/Moves/Run/Interval", "LT"}},
      {"box_without_rb", MovesXml("<Run PivotNode=\"COM\"><Interval LT=\"1|1\"/></Run>"), {"Interval", "RB"}},
      {"bad_collision_type", MovesXml("<Run PivotNode=\"COM\"><Interval><OnCollision Types=\"1|a\"/></Interval></Run>"),
       {"OnCollision", "Types"}},
      {"bad_detector_type", MovesXml("<Run PivotNode=\"COM\"><Interval><DetectorH Type=\"on\"/></Interval></Run>"),
       {"DetectorH", "Type"}},
      // A small file that names a large group thousands of times would build millions of entries.
      {"event_group_named_too_often", MovesXml("<Run PivotNode=\"COM\"><Interval Groups=\"" + Repeated("e|", 999) + "e\"/></Run>",
                                               "<E Name=\"e\">" + Repeated("<OnArea/>", 100) + "</E>"),
       {"root/Moves/Run/Interval", "50000 animation events"}},
      {"reaction_group_named_too_often",
       MovesXml("<Run PivotNode=\"COM\"><Interval><OnEnd Groups=\"" + Repeated("g|", 2999) + "g\"/></Interval></Run>", "",
                "<G Name=\"g\">" + Repeated("<Walk Priority=\"1\"/>", 100) + "</G>"),
       {"root/Moves/Run/Interval/OnEnd", "200000 reaction and sound entries"}},
      {"bad_sides", MovesXml(kWalk, "", "<G Name=\"g\"><Run Sides=\"1|top\"/></G>"), {"root/ReactionGroups/G/Run", "Sides"}},
      {"delta_without_type", MovesXml(kWalk, "", "<G Name=\"g\"><Run Priority=\"1\"><Width Min=\"1\"/></Run></G>"),
       {"Width", "Type"}},
      {"delta_x_without_corner", MovesXml(kWalk, "", "<G Name=\"g\"><Run Priority=\"1\"><DeltaX Type=\"H\"/></Run></G>"),
       {"root/ReactionGroups/G/Run/DeltaX", "Corner"}},
      {"reaction_without_attributes", MovesXml(kWalk, "", "<G Name=\"g\"><Run/></G>"), {"root/ReactionGroups/G/Run"}},
      {"malformed_number", MovesXml("<Run PivotNode=\"COM\" MidFrames=\"fast\"/>"), {"root/Moves/Run", "MidFrames"}},
  };
}

// Each row gets its own content root, library and log, so nothing carries over from one fault to
// the next.
TEST(MovesFileErrors, EachFaultIsOneErrorNamingFileAndElementAndLeavesNoMoves) {
  for (const BadMoves& c : BadFiles()) {
    SCOPED_TRACE(c.name);
    TempContentRoot root;
    root.WriteMoves(c.xml);
    AnimationLibrary library;
    LogCapture log;
    EXPECT_FALSE(library.Loader().Init());
    // A fatal check, because the next line takes the last record, and back() on an empty list is
    // undefined.
    ASSERT_EQ(log.Errors(), 1);
    const std::string text = log.Records().back().text;
    EXPECT_NE(text.find("Animations/moves.xml"), std::string::npos) << text;
    for (const std::string& mention : c.mentions) EXPECT_NE(text.find(mention), std::string::npos) << text;
    // The tables must be empty even when the fault comes after good content. In the "no_pivot" row
    // a valid Walk stands before the faulty Run, and it has to be gone too.
    EXPECT_EQ(Animations::Animation().Count(), 0);
    EXPECT_TRUE(AnimationReaction::Reactions().empty());
    // Groups are covered as well: in the "bad_sides" row the fault lies inside a reaction group,
    // and that group must not remain.
    EXPECT_EQ(library.Groups().Count(), 0u);
  }
}

// No moves file is written here, so Init has nothing to open. It must return false with a single
// error that names the path, just as it does for a bad file.
TEST(MovesFileErrors, MissingFileIsReported) {
  TempContentRoot root;
  AnimationLibrary library;
  LogCapture log;
  EXPECT_FALSE(library.Loader().Init());
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_TRUE(log.Contains("Animations/moves.xml"));
}

}  // namespace
}  // namespace freerun
