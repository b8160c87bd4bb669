// PlayerPrefs: values survive a restart, a damaged file is set aside, types do not mix.
#include "engine/platform/PlayerPrefs.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "tests/engine/platform/ScratchDirectory.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, not as an error.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// PlayerPrefs and Application keep their state in statics that outlive a test, so each test gets
// its own directory and starts and ends with a Reload.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory is set before the Reload, so the next access reads from the scratch directory
    // and finds no file there.
    Application::SetDataDirectory(_scratch.path().string());
    PlayerPrefs::Reload();
  }
  void TearDown() override {
    // Drops what the test left in memory. This runs before _scratch is destroyed, so the data
    // directory no longer names it when it is deleted.
    PlayerPrefs::Reload();
    Application::SetDataDirectory("");
  }
  fs::path file() const { return _scratch / PlayerPrefs::kFileName; }

  testing::ScratchDirectory _scratch;
};

TEST_F(PlayerPrefsTest, SavedValuesSurviveARestartAndUnsavedOnesDoNot) {
  // Holds characters JSON must escape and UTF-8 sequences of two and three bytes. It serves as a
  // value and as a key, since both pass through the file.
  const std::string awkward = "quote \" backslash \\ newline \n tab \t unicode \xC3\xA9\xE2\x82\xAC";
  PlayerPrefs::SetInt("level", 12);
  PlayerPrefs::SetInt("lowest", INT_MIN);
  PlayerPrefs::SetInt("highest", INT_MAX);
  PlayerPrefs::SetFloat("volume", 0.1f);
  PlayerPrefs::SetFloat("whole", 2.0f);  // must stay a float, not become the int 2
  PlayerPrefs::SetFloat("tiny", FLT_MIN);
  PlayerPrefs::SetFloat("huge", -FLT_MAX);
  PlayerPrefs::SetString("name", awkward);
  PlayerPrefs::SetString(awkward, "key with odd characters");
  PlayerPrefs::SetString("empty", "");
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_FALSE(fs::exists(file().string() + ".tmp")) << "the temporary file is left behind";

  PlayerPrefs::SetInt("level", 99);   // changed after the save
  PlayerPrefs::SetInt("unsaved", 1);  // never saved
  // Reload stands for a restart: it forgets the values in memory, and the next access reads the
  // file again.
  PlayerPrefs::Reload();

  EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
  EXPECT_EQ(PlayerPrefs::GetInt("lowest"), INT_MIN);
  EXPECT_EQ(PlayerPrefs::GetInt("highest"), INT_MAX);
  // Compared exactly, so the file must hold enough digits to give back the very same float, down
  // to FLT_MIN and up to -FLT_MAX.
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
  EXPECT_EQ(PlayerPrefs::GetFloat("whole"), 2.0f);
  // The default coming back shows that 2.0 was read from the file as a float. Written as a bare 2
  // it would return as an int.
  EXPECT_EQ(PlayerPrefs::GetInt("whole", -7), -7);
  EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), FLT_MIN);
  EXPECT_EQ(PlayerPrefs::GetFloat("huge"), -FLT_MAX);
  EXPECT_EQ(PlayerPrefs::GetString("name"), awkward);
  EXPECT_EQ(PlayerPrefs::GetString(awkward), "key with odd characters");
  EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
  EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));

  // The file is plain JSON another tool can read.
  const auto document = nlohmann::json::parse(ReadAll(file()));
  EXPECT_EQ(document.at("level"), 12);
  EXPECT_EQ(document.at("name"), awkward);
}

TEST_F(PlayerPrefsTest, SavingBeforeAnyReadKeepsWhatIsOnDisk) {
  PlayerPrefs::SetInt("coins", 5);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  // The file is read at the first access, so Save has to load it before writing. Otherwise it
  // would replace the saved coins with an empty set.
  ASSERT_TRUE(PlayerPrefs::Save());  // the first call after a restart
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
}

TEST_F(PlayerPrefsTest, DeletedKeysStayDeletedAfterARestart) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  PlayerPrefs::SetInt("c", 3);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::DeleteKey("b");
  // Deleting a key that does not exist is no error, and the Save after it still succeeds.
  PlayerPrefs::DeleteKey("never there");
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_TRUE(PlayerPrefs::HasKey("a"));
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_TRUE(PlayerPrefs::HasKey("c"));

  // DeleteAll takes effect in memory at once, but the file keeps its entries until the next Save.
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_FALSE(PlayerPrefs::HasKey("c"));
}

TEST_F(PlayerPrefsTest, ValueOfAnotherTypeReadsAsTheDefault) {
  // One row gives what all three getters must return for one key. The store functions are plain
  // function pointers, so their lambdas cannot capture and each repeats its key.
  struct Case {
    const char* key;
    void (*store)();
    int expectedInt;
    float expectedFloat;
    const char* expectedString;
  };
  // Defaults used below: int -1, float -1.5, string "none".
  const std::vector<Case> cases = {
      {"int", [] { PlayerPrefs::SetInt("int", 3); }, 3, -1.5f, "none"},
      {"float", [] { PlayerPrefs::SetFloat("float", 3.0f); }, -1, 3.0f, "none"},
      {"string", [] { PlayerPrefs::SetString("string", "3"); }, -1, -1.5f, "3"},
      {"int then string", [] {
         // A key holds one value of one type: the later Set replaces the int altogether, so GetInt
         // gives its default again.
         PlayerPrefs::SetInt("int then string", 3);
         PlayerPrefs::SetString("int then string", "x");
       }, -1, -1.5f, "x"},
      {"string then float", [] {
         PlayerPrefs::SetString("string then float", "x");
         PlayerPrefs::SetFloat("string then float", 0.25f);
       }, -1, 0.25f, "none"},
      {"missing", [] {}, -1, -1.5f, "none"},
  };
  // The first pass stores and reads in memory. The second stores nothing and reads what the Save
  // and Reload at the end of the first left, so a type lost in the file shows up there.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "in memory" : "after a restart");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.key);
      if (pass == 0) c.store();
      EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.expectedInt);
      EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.5f), c.expectedFloat);
      EXPECT_EQ(PlayerPrefs::GetString(c.key, "none"), c.expectedString);
    }
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
  }
}

TEST_F(PlayerPrefsTest, DamagedFileIsSetAsideAndPrefsStartEmpty) {
  // Each entry fails at a different stage: syntax, shape, number range or nesting depth. 1e39 is a
  // valid double but lies above FLT_MAX, about 3.4e38. The binary entry starts with a zero byte,
  // so its length is given explicitly.
  const std::vector<std::string> damaged = {
      "{\"level\": 3,",           // cut off mid-write
      "[1, 2, 3]",                 // JSON, but not an object
      "",                          // empty
      std::string("\x00\xff\xfe garbage", 12),
      "{\"volume\": 1e39}",                       // beyond the float range: out_of_range, not parse_error
      "{\"level\": 1e400}",                       // beyond any double
      std::string(50000, '[') + std::string(50000, ']'),  // nested past any use
  };
  for (const std::string& content : damaged) {
    SCOPED_TRACE(::testing::PrintToString(content));
    // Clears the copy kept by the previous round. With that name taken, this round's copy would go
    // to a numbered one, as the next test shows.
    fs::remove(file().string() + ".bad");
    std::ofstream(file(), std::ios::binary) << content;
    PlayerPrefs::Reload();

    ::testing::internal::CaptureStderr();
    // Reload reads nothing yet. This first access finds the damage, so the capture must surround
    // it. The level in the cut-off file must not be salvaged either.
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(message, HasSubstr("damaged"));
    EXPECT_THAT(message, HasSubstr(file().string()));
    // Exactly one line, so that even the content with 100000 brackets gives a short message.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;

    EXPECT_EQ(ReadAll(file().string() + ".bad"), content) << "the damaged file is kept for a look";
    // The damaged file is moved, not copied, which leaves the name free for the next Save.
    EXPECT_FALSE(fs::exists(file()));

    // The prefs work on from empty and write a good file.
    PlayerPrefs::SetInt("level", 4);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
  }
}

TEST_F(PlayerPrefsTest, EachDamagedFileIsKeptUnderItsOwnName) {
  for (const char* content : {"{\"first\": ", "{\"second\": "}) {
    std::ofstream(file(), std::ios::binary) << content;
    PlayerPrefs::Reload();
    ::testing::internal::CaptureStderr();
    // The access that reads the file and sets it aside; without it the second content would simply
    // overwrite the first.
    EXPECT_FALSE(PlayerPrefs::HasKey("first"));
    ::testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(ReadAll(file().string() + ".bad"), "{\"first\": ");
  EXPECT_EQ(ReadAll(file().string() + ".bad.1"), "{\"second\": ") << "the older copy is not replaced";
}

TEST_F(PlayerPrefsTest, EntriesOfUnknownTypesAreDroppedAndTheRestKept) {
  // The file is sound JSON with a list, a boolean and a number above INT_MAX, 2147483647, none of
  // which fits a supported type. Only those entries go.
  std::ofstream(file()) << R"({"level": 3, "list": [1], "flag": true, "big": 5000000000, "name": "x"})";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(PlayerPrefs::GetString("name"), "x");
  EXPECT_FALSE(PlayerPrefs::HasKey("list"));
  EXPECT_FALSE(PlayerPrefs::HasKey("flag"));
  EXPECT_FALSE(PlayerPrefs::HasKey("big"));
  EXPECT_THAT(message, HasSubstr("\"list\""));
  EXPECT_THAT(message, HasSubstr("\"big\""));
  // Dropping single entries does not count as damage, so no copy is set aside.
  EXPECT_FALSE(fs::exists(file().string() + ".bad"));
}

TEST_F(PlayerPrefsTest, NonFiniteFloatIsRefused) {
  PlayerPrefs::SetFloat("speed", 1.5f);
  ::testing::internal::CaptureStderr();
  // JSON has no way to write NaN or infinity, so they are turned away when set, and the earlier
  // 1.5 stays in place.
  PlayerPrefs::SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
  PlayerPrefs::SetFloat("speed", std::numeric_limits<float>::infinity());
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("non-finite"));
  EXPECT_EQ(PlayerPrefs::GetFloat("speed"), 1.5f);
}

TEST_F(PlayerPrefsTest, PrefsFollowTheDataDirectory) {
  PlayerPrefs::SetInt("where", 1);
  ASSERT_TRUE(PlayerPrefs::Save());

  testing::ScratchDirectory other;
  // There is no Reload after the change: the new directory alone must make the old values
  // disappear and the next access read from the new place.
  Application::SetDataDirectory(other.path().string());
  EXPECT_FALSE(PlayerPrefs::HasKey("where"));
  EXPECT_EQ(PlayerPrefs::filePath(), (other / PlayerPrefs::kFileName).string());
  PlayerPrefs::SetInt("where", 2);
  ASSERT_TRUE(PlayerPrefs::Save());

  Application::SetDataDirectory(_scratch.path().string());
  // The 1 comes from the first directory's file, so the 2 set for the other directory was not
  // carried back.
  EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
}

TEST_F(PlayerPrefsTest, SaveIntoAnUnusableDirectoryFailsWithAMessage) {
  // A regular file stands where a parent directory is needed, so the data directory cannot be
  // created, whatever rights the test runs with.
  const fs::path blocker = _scratch / "blocker";
  std::ofstream(blocker) << "a file, not a directory";
  ::testing::internal::CaptureStderr();
  Application::SetDataDirectory((blocker / "data").string());
  PlayerPrefs::SetInt("level", 1);
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("PlayerPrefs::Save: cannot write"));
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 1) << "the values stay in memory";
}

}  // namespace
}  // namespace engine
