// Application: where the data directory is, the frame-rate setting and which links open.
#include "engine/platform/Application.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/platform/ScratchDirectory.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Saves and restores the variables the default directory is read from.
class SavedVariable {
 public:
  explicit SavedVariable(const char* name) : _name(name) {
    // Copied at once, because a later setenv may overwrite the text getenv points to. A null
    // result leaves _value empty, which keeps "unset" apart from "set to an empty string".
    if (const char* v = getenv(name)) _value = v;
  }
  ~SavedVariable() {
    // The last argument makes setenv overwrite, needed because the test has usually set the
    // variable by now. One that did not exist before is removed, not left as "".
    if (_value) setenv(_name, _value->c_str(), 1);
    else unsetenv(_name);
  }
  // A copy would write the old value back a second time, whenever it happened to be destroyed.
  SavedVariable(const SavedVariable&) = delete;
  SavedVariable& operator=(const SavedVariable&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive this object; the fixture passes string
  // literals.
  const char* _name;
  std::optional<std::string> _value;
};

void SetOrUnset(const char* name, const std::optional<std::string>& value) {
  if (value) setenv(name, value->c_str(), 1);
  else unsetenv(name);
}

class DataDirectoryTest : public ::testing::Test {
 protected:
  // The chosen directory is static state that outlives the test. This runs before the members
  // below are destroyed, so it is reset while the scratch directory still exists.
  void TearDown() override { Application::SetDataDirectory(""); }
  // Built before the test body runs, so both variables are saved before any setenv there.
  SavedVariable _xdg{"XDG_DATA_HOME"};
  SavedVariable _home{"HOME"};
  testing::ScratchDirectory _scratch;
};

TEST_F(DataDirectoryTest, DefaultFollowsXdgThenHomeAndIsMadeOnFirstUse) {
  struct Case {
    const char* what;
    // No value unsets the variable; an empty string sets it to nothing. Both must lead to the home
    // directory.
    std::optional<std::string> xdg;
    const char* expected;            // relative to the scratch directory
  };
  const std::string root = _scratch.path().string();
  const std::vector<Case> cases = {
      {"XDG set", root + "/xdg", "xdg/tile-legion"},
      {"XDG unset", std::nullopt, "home/.local/share/tile-legion"},
      {"XDG empty", std::string(), "home/.local/share/tile-legion"},
      {"XDG relative is invalid", std::string("relative/data"), "home/.local/share/tile-legion"},
  };
  setenv("HOME", (root + "/home").c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetOrUnset("XDG_DATA_HOME", c.xdg);
    // Set after the variables, so the default is worked out from this case's environment. This
    // call must not make the directory, as the check below shows.
    Application::SetDataDirectory("");
    const fs::path expected = _scratch / c.expected;
    // Without this, the third case would find the directory the second one made. Removing a
    // missing path is no error, so the first round passes too.
    fs::remove_all(_scratch / "home");  // the cases share it
    fs::remove_all(_scratch / "xdg");
    EXPECT_FALSE(fs::exists(expected)) << "made before it was asked for";
    EXPECT_EQ(Application::persistentDataPath(), expected.string());
    EXPECT_TRUE(fs::is_directory(expected));
  }
}

TEST_F(DataDirectoryTest, ExplicitDirectoryWinsAndEmptyGoesBackToDefault) {
  setenv("XDG_DATA_HOME", (_scratch / "xdg").c_str(), 1);
  // Neither level exists yet, so the parent has to be made as well.
  const fs::path chosen = _scratch / "chosen" / "deep";
  // The trailing slash must be gone from the path read back.
  Application::SetDataDirectory(chosen.string() + "/");
  EXPECT_EQ(Application::persistentDataPath(), chosen.string());
  EXPECT_TRUE(fs::is_directory(chosen));

  // A relative directory is taken from the working directory at the time it is set.
  const fs::path before = fs::current_path();
  // The working directory belongs to the whole process, so it is put back before the path is read.
  // A path resolved only on reading would start from the old directory and fail the comparison.
  fs::current_path(_scratch.path());
  Application::SetDataDirectory("relative/dir");
  fs::current_path(before);
  EXPECT_EQ(Application::persistentDataPath(), (_scratch / "relative" / "dir").string());

  Application::SetDataDirectory("");
  EXPECT_EQ(Application::persistentDataPath(), (_scratch / "xdg" / "tile-legion").string());
}

TEST_F(DataDirectoryTest, DirectoryBlockedByAFileIsReportedNotFatal) {
  const fs::path blocker = _scratch / "blocker";
  // The temporary stream closes at the end of this statement, leaving a regular file where a
  // parent directory would be needed.
  std::ofstream(blocker) << "not a directory";
  Application::SetDataDirectory((blocker / "data").string());
  ::testing::internal::CaptureStderr();
  // The path is still returned although it cannot be made; the failure shows only in the message.
  EXPECT_EQ(Application::persistentDataPath(), (blocker / "data").string());
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(message, ::testing::HasSubstr("cannot make the data directory"));
  EXPECT_THAT(message, ::testing::HasSubstr((blocker / "data").string()));
}

TEST(ApplicationTest, VersionAndTargetFrameRate) {
  // The whole string must match: "1.2.3" passes, "1.2" and "1.2.3-beta" do not.
  EXPECT_THAT(Application::version(), ::testing::MatchesRegex(R"([0-9]+\.[0-9]+\.[0-9]+)"));

  // Positive rates read back unchanged; zero and every negative one, such as -30, read back as -1.
  const std::vector<std::pair<int, int>> cases = {{65, 65}, {60, 60}, {0, -1}, {-1, -1}, {-30, -1}, {1, 1}};
  for (const auto& [set, expected] : cases) {
    Application::SetTargetFrameRate(set);
    EXPECT_EQ(Application::targetFrameRate(), expected) << "set " << set;
  }
  Application::SetTargetFrameRate(-1);
}

TEST(ApplicationTest, OpenURLHandsOverOnlyWebAndStoreLinks) {
  struct Case {
    std::string url;
    std::optional<std::string> opened;  // what the opener receives; none when refused
  };
  // The scheme matches in either case, yet the link is handed over as written. Outside Android a
  // store details link becomes its web address with the same id, while a search link stays as it
  // is. A web link needs "//" and a host, and a space or line break gets it refused.
  const std::vector<Case> cases = {
      {"https://example.com/page?x=1", "https://example.com/page?x=1"},
      {"http://example.com", "http://example.com"},
      {"HTTPS://EXAMPLE.COM", "HTTPS://EXAMPLE.COM"},
#if defined(__ANDROID__)
      {"market://details?id=com.studio.game", "market://details?id=com.studio.game"},
#else
      {"market://details?id=com.studio.game", "https://play.google.com/store/apps/details?id=com.studio.game"},
#endif
      {"market://search?q=tiles", "market://search?q=tiles"},
      {"file:///etc/passwd", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"ftp://example.com", std::nullopt},
      {"mailto:someone@example.com", std::nullopt},
      {"example.com", std::nullopt},
      {"-e https://example.com", std::nullopt},
      {"https://example.com/a b", std::nullopt},
      {"https://example.com/\n--x", std::nullopt},
      {"https:example.com", std::nullopt},
      {"https://", std::nullopt},
      {"https:///path", std::nullopt},
      {"market:", std::nullopt},
      {"", std::nullopt},
  };
  std::vector<std::string> opened;
  // Stands in for the real opener, so nothing is launched. It holds a reference to a local, so it
  // must be replaced before the test returns.
  Application::SetUrlOpener([&opened](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    opened.clear();
    ::testing::internal::CaptureStderr();
    const bool result = Application::OpenURL(c.url);
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, c.opened.has_value());
    if (c.opened) {
      // Exactly one call is accepted, which is why the list is cleared for each case.
      EXPECT_THAT(opened, ::testing::ElementsAre(*c.opened));
      EXPECT_EQ(message, "");
    } else {
      EXPECT_THAT(opened, ::testing::IsEmpty());
      EXPECT_THAT(message, ::testing::StartsWith("Application::OpenURL: refused"));
    }
  }

  // The opener's failure is the caller's answer.
  Application::SetUrlOpener([](const std::string&) { return false; });
  // This link was accepted above, so false can only come from the opener.
  EXPECT_FALSE(Application::OpenURL("https://example.com"));
  Application::SetUrlOpener(nullptr);
}

}  // namespace
}  // namespace engine
