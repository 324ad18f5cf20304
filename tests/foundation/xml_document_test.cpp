// Opening content documents, required attributes and the content error's report.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/xml/xml_utils.h"

namespace freerun {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using OpenXmlType = XmlUtils::OpenXmlType;

const std::string kDataDir = std::string(FREERUN_TEST_DATA_DIR) + "/xml";

// The content root is one setting shared by the whole process, so each test that opens resources
// has to put it back. Tests further down that parse text from memory need no root and use plain
// TEST.
class XmlDocument : public ::testing::Test {
 protected:
  void SetUp() override { ResourceManager::SetRoot(kDataDir + "/root"); }
  void TearDown() override { ResourceManager::SetRoot(saved_); }

 private:
  // This initializer runs when the fixture is constructed, before SetUp changes the root, so it
  // holds the value that was in force before the test. Filling it inside SetUp after the change
  // would make TearDown restore the test's own root.
  std::filesystem::path saved_ = ResourceManager::Root();
};

// Counts the comments at any depth below the given node. The walker is called once per descendant
// and must return true to go on; returning false would end the walk early and give too low a
// count.
int CountComments(pugi::xml_node root) {
  struct Counter : pugi::xml_tree_walker {
    int comments = 0;
    bool for_each(pugi::xml_node& node) override {
      if (node.type() == pugi::node_comment) ++comments;
      return true;
    }
  } counter;
  root.traverse(counter);
  return counter.comments;
}

TEST_F(XmlDocument, CommentsAreDroppedEverywhereWhenAsked) {
  auto doc = XmlUtils::OpenXMLDocument("LevelXmls", "level1.xml", OpenXmlType::Normal, true);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(CountComments(*doc), 0);
  EXPECT_STREQ(doc->child("Level").attribute("Name").value(), "level1");
  // The last element under Level is taken by position and its Object by name, so moving elements
  // in level1.xml can break this check. The Object's only content is a comment, hence no child is
  // left once comments are dropped.
  pugi::xml_node wall = doc->child("Level").last_child().child("Object");
  EXPECT_TRUE(wall.first_child().empty()) << "the comment inside the leaf must be gone";

  auto withComments = XmlUtils::OpenXMLDocument("LevelXmls", "level1.xml", OpenXmlType::Normal, false);
  ASSERT_NE(withComments, nullptr);
  // The control for the zero above: the same file does hold comments, so finding none there comes
  // from the flag and not from an empty fixture.
  EXPECT_EQ(CountComments(*withComments), 5);
}

TEST_F(XmlDocument, LeadingSlashAndExtensionNameTheSameDocument) {
  // Folder and file are joined before the lookup, so the whole path may stand in either argument.
  // The pairs vary the leading slash, the kind of slash, the extension and which argument is
  // empty, and all must reach level1.xml.
  for (auto [path, file] : {std::pair{"/LevelXmls", "level1.xml"}, std::pair{"LevelXmls", "level1"},
                            std::pair{"\\LevelXmls/level1.xml", ""}, std::pair{"", "LevelXmls/level1"}}) {
    auto doc = XmlUtils::OpenXMLDocument(path, file, OpenXmlType::ForcedResourced, true);
    ASSERT_NE(doc, nullptr) << path << " + " << file;
    EXPECT_STREQ(doc->child("Level").attribute("Name").value(), "level1") << path << " + " << file;
  }
}

TEST_F(XmlDocument, MissingOrEmptyResourceIsLoggedAsInformationAndGivesNothing) {
  for (const char* file : {"nowhere.xml", "empty.xml"}) {
    // A fresh capture for each file keeps the counts apart: each opening must log exactly one
    // message that names its own file.
    LogCapture capture;
    EXPECT_EQ(XmlUtils::OpenXMLDocument("LevelXmls", file, OpenXmlType::Normal, true), nullptr) << file;
    EXPECT_EQ(capture.Count(LogLevel::Info, std::string("LevelXmls/") + file), 1) << file;
    EXPECT_EQ(capture.Errors() + capture.Warnings(), 0) << file;
  }
}

TEST_F(XmlDocument, MalformedDocumentWarnsWithFileAndPlace) {
  LogCapture capture;
  EXPECT_EQ(XmlUtils::OpenXMLDocument("LevelXmls", "broken.xml", OpenXmlType::Normal, true), nullptr);
  ASSERT_EQ(capture.Warnings(), 1);
  const std::string text = capture.Records().back().text;
  EXPECT_NE(text.find("\"LevelXmls/broken.xml\""), std::string::npos) << text;
  EXPECT_NE(text.find("offset 20 (line 3, column 3)"), std::string::npos) << text;
  EXPECT_NE(text.find("mismatch"), std::string::npos) << text;
}

TEST_F(XmlDocument, ForcedExternalReadsTheFileSystemPathAsGiven) {
  auto outside = XmlUtils::OpenXMLDocument(kDataDir, "outside.xml", OpenXmlType::ForcedExternal, true);
  ASSERT_NE(outside, nullptr);
  EXPECT_TRUE(outside->child("Outside"));

  // Capturing starts only after the successful opening, so the count of 2 belongs to the two
  // failures: a file that is missing, and an empty file name that leaves just the folder.
  LogCapture capture;
  EXPECT_EQ(XmlUtils::OpenXMLDocument(kDataDir, "missing.xml", OpenXmlType::ForcedExternal, true), nullptr);
  EXPECT_EQ(XmlUtils::OpenXMLDocument(kDataDir, "", OpenXmlType::ForcedExternal, true), nullptr)
      << "a folder is no document";
  EXPECT_EQ(capture.Count(LogLevel::Info, "no such file"), 2);
}

TEST(XmlDocFromString, MalformedTextThrowsContentErrorNamingTheSource) {
  try {
    XmlUtils::OpenXMLDocFromString("<a><b></a>", true, "inline.xml");
    FAIL() << "no error";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.File(), "inline.xml");
    EXPECT_NE(std::string(e.what()).find("offset 8 (line 1, column 9)"), std::string::npos) << e.what();
  }
  // Empty text is an error here, unlike an empty resource, which gives a null document and a
  // message at Info level.
  EXPECT_THROW(XmlUtils::OpenXMLDocFromString("", true), ContentError);
}

const char* const kLevel = R"(
<Level>
  <Layer Depth="1"><Object Name="a"/></Layer>
  <Layer Depth="x"><Object Name="b"/><Object Speed="fast"/></Layer>
  <Music/>
</Level>)";

TEST(ContentErrorReport, AttributeErrorGetsFileAndElementPathAtTheEntryPoint) {
  auto doc = XmlUtils::OpenXMLDocFromString(kLevel, true);
  // Takes the second Layer by name, the one with Depth "x". Its last child is the Object whose
  // Speed cannot be read as a number.
  pugi::xml_node second = doc->child("Level").child("Layer").next_sibling("Layer");
  try {
    // The 1.0f passed along does not hide a bad value: an attribute that is present but unreadable
    // throws.
    XmlUtils::ParseFloat(second.last_child().attribute("Speed"), 1.0f);
    FAIL() << "no error";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.Element(), "") << "an attribute alone does not know its element";
    // The error is thrown knowing only the attribute. With the document at hand, InFile finds the
    // element that owns it and returns a completed error, leaving the caught one as it was.
    const ContentError reported = e.InFile("LevelXmls/level1.xml", *doc);
    EXPECT_EQ(reported.File(), "LevelXmls/level1.xml");
    EXPECT_EQ(reported.Element(), "Level/Layer[2]/Object[2]");
    EXPECT_EQ(reported.Attribute(), "Speed");
    EXPECT_STREQ(reported.what(),
                 "Content error in file \"LevelXmls/level1.xml\", element \"Level/Layer[2]/Object[2]\", "
                 "attribute \"Speed\": value \"fast\" is not a single-precision number");
  }
}

TEST(ContentErrorReport, ElementPathIndexesOnlySharedNames) {
  auto doc = XmlUtils::OpenXMLDocFromString(kLevel, true);
  pugi::xml_node level = doc->child("Level");
  EXPECT_EQ(ElementPath(level), "Level");
  // An index counts from 1 and appears only where siblings share a name. Level has two Layers, so
  // the first is Layer[1], while its single Object and the single Music get no index.
  EXPECT_EQ(ElementPath(level.child("Layer")), "Level/Layer[1]");
  EXPECT_EQ(ElementPath(level.child("Layer").child("Object")), "Level/Layer[1]/Object");
  EXPECT_EQ(ElementPath(level.child("Music")), "Level/Music");
  EXPECT_EQ(ElementPath(pugi::xml_node()), "");
}

TEST(RequiredValues, MissingAttributeOrChildNamesElementAndName) {
  auto doc = XmlUtils::OpenXMLDocFromString(kLevel, true);
  pugi::xml_node object = doc->child("Level").child("Layer").child("Object");
  EXPECT_STREQ(XmlUtils::Require(object, "Name").value(), "a");
  EXPECT_STREQ(XmlUtils::RequireChild(doc->child("Level"), "Music").name(), "Music");

  try {
    XmlUtils::Require(object, "Width");
    FAIL() << "no error";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.Element(), "Level/Layer[1]/Object");
    EXPECT_EQ(e.Attribute(), "Width");
    // No document is passed this time, since Require was given the element and has already put its
    // path in the error. Only the file name is still to be added.
    EXPECT_NE(std::string(e.InFile("f.xml").what()).find("file \"f.xml\""), std::string::npos);
  }
  try {
    // The error's element is the parent that lacks the child, because the child has no path of its
    // own. The missing name appears in the message text.
    XmlUtils::RequireChild(object, "Sprite");
    FAIL() << "no error";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.Element(), "Level/Layer[1]/Object");
    EXPECT_NE(std::string(e.what()).find("\"Sprite\""), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace freerun
