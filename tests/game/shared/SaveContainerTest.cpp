/*
 * Checks that a save record survives being written as XML and read back, both in memory through
 * ToXml and FromXml and on disk through Save and Load. Two kinds of trouble are kept apart: text
 * that is not a record yields no record at all, while a single unreadable value yields a record
 * with that field at its default and an entry in a list of problems. The float helpers are also
 * tested directly, because exact round trips of the record depend on them. Tests that touch the
 * disk work in a directory of their own, named after the running test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "game/shared/SaveContainer.h"

using Tarnkit::SaveContainer;

namespace {

// Call this once per test and only while a test is running: current_test_info() is null outside
// one, and a second call in the same test wipes what the first call's directory held. The
// directory stays behind after the test.
std::filesystem::path TempDir() {
  auto dir = std::filesystem::temp_directory_path() /
             ("save_container_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // The same seed and test name give the same path in a later run, so leftovers are cleared first;
  // an old save or .tmp file could otherwise change the outcome.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace

TEST(SaveContainer, RoundTripsEveryFieldThroughTheFile) {
  SaveContainer c;
  // The flags and progression values below all differ from those of a new record, so a field lost
  // in writing or reading comes back as its default and fails.
  c.appVersion = "1.2.3";
  c.noads = true;
  c.isGdprAccepted = false;
  c.listenToGdprEvent = false;
  c.isFirstLaunch = false;
  c.settings.isVibrationsOn = false;
  c.settings.isSoundsOn = false;
  c.progression.highScore = -7;
  // Far above the 32-bit limit of about 4.29 billion, so coins must stay 64 bits wide all the way
  // through.
  c.progression.coins = 9'000'000'000'123LL;
  c.progression.level = 42;
  c.progression.levelDuration = 0.1f;
  const auto path = TempDir() / "Save.s";
  std::string error;
  ASSERT_TRUE(c.Save(path.string(), &error)) << error;
  // Save writes to a .tmp file beside the target; after a success that file must be gone.
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
  auto back = SaveContainer::Load(path.string(), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->appVersion, "1.2.3");
  EXPECT_TRUE(back->noads);
  EXPECT_FALSE(back->isGdprAccepted);
  EXPECT_FALSE(back->listenToGdprEvent);
  EXPECT_FALSE(back->isFirstLaunch);
  EXPECT_FALSE(back->settings.isVibrationsOn);
  EXPECT_FALSE(back->settings.isSoundsOn);
  EXPECT_EQ(back->progression.highScore, -7);
  EXPECT_EQ(back->progression.coins, 9'000'000'000'123LL);
  EXPECT_EQ(back->progression.level, 42);
  // Exact equality is meant: 0.1 has no exact binary form, so this holds only if the written text
  // reads back to the same float.
  EXPECT_EQ(back->progression.levelDuration, 0.1f);
}

TEST(SaveContainer, WritesElementsInDeclarationOrderIndented) {
  SaveContainer c;
  c.appVersion = "0.1";
  const std::string xml = c.ToXml();
  const char* order[] = {"<SaveContainer", "<appVersion>0.1</appVersion>", "<noads>false</noads>",
                         "<isGdprAccepted>true</isGdprAccepted>", "<listenToGdprEvent>true</listenToGdprEvent>",
                         "<isFirstLaunch>true</isFirstLaunch>", "<settings>", "<isVibrationsOn>true</isVibrationsOn>",
                         "<isSoundsOn>true</isSoundsOn>", "<progression>", "<highScore>0</highScore>",
                         "<coins>0</coins>", "<level>1</level>", "<levelDuration>0</levelDuration>"};
  size_t at = 0;
  for (const char* piece : order) {
    // Each search starts where the previous piece was found, so an element written too early is
    // not found again and the order is checked along with the presence.
    const size_t found = xml.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece << " missing or out of order in\n" << xml;
    at = found;
  }
  // Two spaces per level: noads is a child of the root, coins sits one level deeper inside
  // progression.
  EXPECT_NE(xml.find("\n  <noads>"), std::string::npos) << "not indented:\n" << xml;
  EXPECT_NE(xml.find("\n    <coins>"), std::string::npos) << "not indented:\n" << xml;
}

TEST(SaveContainer, LeavesOutAnAbsentVersion) {
  SaveContainer c;
  c.appVersion.reset();
  // The bare name is searched for, without brackets, so an empty appVersion element would fail as
  // well. Absent must stay distinct from an empty string, which is why the field is an optional.
  EXPECT_EQ(c.ToXml().find("appVersion"), std::string::npos);
  auto back = SaveContainer::FromXml(c.ToXml());
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->appVersion.has_value());
}

TEST(SaveContainer, FloatsUseTheShortestFormThatReadsBack) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {{0.0f, "0"},          {1.5f, "1.5"},
                        {0.1f, "0.1"},        {1e20f, "1E+20"},
                        {-2.25f, "-2.25"},    {std::numeric_limits<float>::infinity(), "INF"},
                        {-std::numeric_limits<float>::infinity(), "-INF"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Tarnkit::FormatXsdFloat(c.value), c.text);
    // Starts at a value that none of the cases has, so a parser that returned true without storing
    // anything would be caught.
    float back = 123.0f;
    ASSERT_TRUE(Tarnkit::ParseXsdFloat(c.text, back)) << c.text;
    EXPECT_EQ(back, c.value) << c.text;
  }
  // NaN stands apart from the table because it never equals itself, so the EXPECT_EQ on the value
  // read back would fail even when the parsing is right.
  EXPECT_EQ(Tarnkit::FormatXsdFloat(std::nanf("")), "NaN");
  float n = 0.0f;
  ASSERT_TRUE(Tarnkit::ParseXsdFloat("NaN", n));
  EXPECT_TRUE(std::isnan(n));
  // Any value: what is written reads back to the very same float.
  for (float v : {3.14159274f, 1.0f / 3.0f, 123456.789f, 1e-30f, 16777217.0f}) {
    // The literal 16777217 is 2^24 + 1, which a float cannot hold, so v is already 16777216 there;
    // all eight digits must survive the text.
    float back = 0.0f;
    ASSERT_TRUE(Tarnkit::ParseXsdFloat(Tarnkit::FormatXsdFloat(v), back));
    EXPECT_EQ(back, v);
  }
}

TEST(SaveContainer, ReadsAFileFromAnotherSerializer) {
  // A byte-order mark, a declaration, namespace declarations, unknown elements and
  // attributes, and a progression without coins.
  const std::string xml =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
      "<SaveContainer xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\r\n"
      "  <appVersion>0.0.9</appVersion>\r\n"
      "  <somethingNew a=\"b\"><deep>1</deep></somethingNew>\r\n"
      "  <noads>1</noads>\r\n"
      "  <isFirstLaunch>false</isFirstLaunch>\r\n"
      "  <settings extra=\"x\"><isSoundsOn> false </isSoundsOn></settings>\r\n"
      "  <progression><level>17</level><levelDuration>2.5E+1</levelDuration></progression>\r\n"
      "</SaveContainer>\r\n";
  std::string error;
  auto c = SaveContainer::FromXml(xml, &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->appVersion, "0.0.9");
  // The file says 1, which XML Schema allows for true beside the word itself.
  EXPECT_TRUE(c->noads);
  EXPECT_TRUE(c->isGdprAccepted) << "missing element keeps the new-record value";
  EXPECT_FALSE(c->isFirstLaunch);
  // The settings element is present but lacks this field, so defaults apply field by field inside
  // a group too, not only when the group is missing.
  EXPECT_TRUE(c->settings.isVibrationsOn);
  // The spaces around the word in the file must be ignored.
  EXPECT_FALSE(c->settings.isSoundsOn);
  EXPECT_EQ(c->progression.coins, 0);
  EXPECT_EQ(c->progression.level, 17);
  // 2.5E+1 is 2.5 × 10 = 25, which a float holds exactly.
  EXPECT_EQ(c->progression.levelDuration, 25.0f);
}

TEST(SaveContainer, RejectsWhatIsNotARecord) {
  struct Case {
    const char* name;
    const char* xml;
    const char* inError;
  };
  // The truncated text has a complete noads before the cut, yet nothing of it may be returned. The
  // second case is well-formed XML, so only its root name rules it out.
  const Case cases[] = {
      {"truncated", "<SaveContainer><noads>true</noads><progression><level>3", "not XML"},
      {"other root", "<Other/>", "expected 'SaveContainer'"},
      {"empty", "", "not XML"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(SaveContainer::FromXml(c.xml, &error)) << c.name;
    EXPECT_NE(error.find(c.inError), std::string::npos) << c.name << ": " << error;
  }
}

TEST(SaveContainer, AValueThatDoesNotReadKeepsItsDefaultAndEveryOtherFieldIsKept) {
  struct Case {
    const char* name;
    const char* element;  // replaces one element of a good record
    const char* inProblem;
  };
  // Each case breaks one field. 1E+39 is above the float maximum of about 3.4E+38, 99999999999 is
  // above 2147483647, the coins value is above the 64-bit maximum of about 9.2E+18, and a lone
  // minus sign has no digits.
  const Case cases[] = {
      {"float out of range", "<levelDuration>1E+39</levelDuration>", "levelDuration"},
      {"not a float", "<levelDuration>soon</levelDuration>", "levelDuration"},
      {"level beyond 32 bits", "<level>99999999999</level>", "level"},
      {"level not a number", "<level>three</level>", "level"},
      {"coins beyond 64 bits", "<coins>99999999999999999999</coins>", "coins"},
      {"high score not a number", "<highScore>-</highScore>", "highScore"},
  };
  // None of these equals the default of its field (0, 0, 1 and 0), so a kept value and a fallback
  // cannot be confused.
  const std::string good[] = {"<highScore>4</highScore>", "<coins>3000000000</coins>", "<level>7</level>",
                              "<levelDuration>12.5</levelDuration>"};
  for (const Case& c : cases) {
    std::string progression;
    for (const std::string& e : good) {
      // Takes the tag name: in "<level>7</level>" the first '>' is at index 6, so substr(1, 5)
      // gives "level".
      const std::string name = e.substr(1, e.find('>') - 1);
      // The closing '>' is part of the match; without it, "<level" would also match a
      // levelDuration element and replace the wrong entry.
      progression += std::string(c.element).find("<" + name + ">") == 0 ? c.element : e;
    }
    const std::string xml = "<SaveContainer><noads>true</noads><settings><isSoundsOn>false</isSoundsOn></settings>"
                            "<progression>" + progression + "</progression></SaveContainer>";
    std::vector<std::string> bad;
    auto record = SaveContainer::FromXml(xml, nullptr, &bad);
    ASSERT_TRUE(record) << c.name;
    ASSERT_EQ(bad.size(), 1u) << c.name;
    EXPECT_NE(bad[0].find(c.inProblem), std::string::npos) << c.name << ": " << bad[0];
    const SaveContainer fresh;
    // The broken field must equal a fresh record's value and the others the good one. The
    // parameters are auto because the fields have different numeric types.
    auto expect = [&](const std::string& field, auto got, auto kept, auto fallback) {
      EXPECT_EQ(got, field == c.inProblem ? fallback : kept) << c.name << ", " << field;
    };
    expect("highScore", record->progression.highScore, 4, fresh.progression.highScore);
    expect("coins", record->progression.coins, int64_t{3'000'000'000}, fresh.progression.coins);
    expect("level", record->progression.level, 7, fresh.progression.level);
    expect("levelDuration", record->progression.levelDuration, 12.5f, fresh.progression.levelDuration);
    EXPECT_TRUE(record->noads) << c.name;
    EXPECT_FALSE(record->settings.isSoundsOn) << c.name;
  }
  // Several bad values are all listed, each quoted no longer than a short excerpt.
  std::vector<std::string> bad;
  const std::string huge(5000, '9');
  auto record = SaveContainer::FromXml("<SaveContainer><noads>yes</noads><progression><level>" + huge +
                                           "</level></progression></SaveContainer>",
                                       nullptr, &bad);
  ASSERT_TRUE(record);
  ASSERT_EQ(bad.size(), 2u);
  // Problems are listed in the order the fields are met, noads before level.
  EXPECT_NE(bad[0].find("noads"), std::string::npos);
  EXPECT_LT(bad[1].size(), 200u) << "the offending value is cut short";
}

TEST(SaveContainer, LoadTellsAFileItCannotReadFromOneThatIsNotARecord) {
  using Outcome = SaveContainer::LoadReport::Outcome;
  const auto dir = TempDir();
  SaveContainer::LoadReport report;
  // Passing a LoadReport instead of a string gives the caller the kind of failure as well as its
  // text. The same report is reused throughout, so each Load must set the outcome afresh.
  EXPECT_FALSE(SaveContainer::Load((dir / "none.s").string(), &report));
  EXPECT_EQ(report.outcome, Outcome::CannotRead);
  std::filesystem::create_directories(dir / "folder.s");
  EXPECT_FALSE(SaveContainer::Load((dir / "folder.s").string(), &report));
  EXPECT_EQ(report.outcome, Outcome::NotARecord) << "a directory holds no record";
  // The unnamed stream is destroyed at the end of the statement, which closes the file before Load
  // reads it.
  std::ofstream(dir / "text.s") << "hello";
  EXPECT_FALSE(SaveContainer::Load((dir / "text.s").string(), &report));
  EXPECT_EQ(report.outcome, Outcome::NotARecord);
  EXPECT_NE(report.error.find("text.s"), std::string::npos);
  // The two tags add 31 bytes to kMaxFileBytes of spaces. The text is otherwise well formed, so
  // its size alone must cause the refusal.
  std::ofstream(dir / "huge.s") << "<SaveContainer>" << std::string(SaveContainer::kMaxFileBytes, ' ')
                                << "</SaveContainer>";
  EXPECT_FALSE(SaveContainer::Load((dir / "huge.s").string(), &report));
  EXPECT_EQ(report.outcome, Outcome::NotARecord) << "too large to be a record";
  std::ofstream(dir / "odd.s") << "<SaveContainer><noads>maybe</noads></SaveContainer>";
  EXPECT_TRUE(SaveContainer::Load((dir / "odd.s").string(), &report));
  // An unreadable value still counts as Loaded; a caller that cares has to look at badFields.
  EXPECT_EQ(report.outcome, Outcome::Loaded);
  EXPECT_EQ(report.badFields.size(), 1u);
}

TEST(SaveContainer, AFailedWriteLeavesTheOldFileWhole) {
  const auto dir = TempDir();
  const auto path = dir / "Save.s";
  SaveContainer first;
  first.progression.level = 5;
  ASSERT_TRUE(first.Save(path.string()));
  // The temporary file cannot be made: a directory is in its way.
  std::filesystem::create_directories(path.string() + ".tmp");
  SaveContainer second;
  second.progression.level = 6;
  std::string error;
  EXPECT_FALSE(second.Save(path.string(), &error));
  EXPECT_FALSE(error.empty());
  auto back = SaveContainer::Load(path.string());
  ASSERT_TRUE(back);
  // Level 5 belongs to the first save and 6 to the failed one, so the failure happened before the
  // target was touched.
  EXPECT_EQ(back->progression.level, 5);
}

TEST(SaveContainer, LoadReportsAMissingFile) {
  std::string error;
  // Uses the overload that takes a plain string, where the wording is the only sign of why the
  // load failed.
  EXPECT_FALSE(SaveContainer::Load((TempDir() / "none.s").string(), &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}
