// Number formatting for the screen (metric suffixes, rounding down to leading digits) and
// the label bound to a stored preference, under the C locale and under a comma locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <locale>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextComponent.h"
#include "game/hud/LinkTMPWithPlayerPref.h"
#include "game/hud/UnitPrefix.h"
#include "tests/support/TempPath.h"

namespace {

using Tarnkit::Utils::UnitPrefix;

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// A decimal comma for both the C library and C++ streams while it lives: a German (or
// French) locale, installed or compiled into the build tree; failing both, the C.UTF-8
// locale with a comma put into its C++ number punctuation, so the C++ side is still tested.
class CommaLocale {
 public:
  // setlocale(LC_ALL, nullptr) hands back a pointer into storage that later setlocale calls may
  // overwrite, so the name is copied into a string before anything changes. std::locale() copies
  // the current global C++ locale.
  CommaLocale() : _savedC(std::setlocale(LC_ALL, nullptr)), _savedCpp(std::locale()) {
#ifdef TL_TEST_LOCPATH
    // The last argument, 0, leaves a LOCPATH already in the environment alone. It has to be set
    // before the first lookup by name below, or the locales in the build tree would not be found.
    setenv("LOCPATH", TL_TEST_LOCPATH, 0);
#endif
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR"}) {
      // A null result means the C library lacks this name and has left its locale as it was, so
      // the loop simply tries the next spelling.
      if (std::setlocale(LC_ALL, name)) {
        // The C library may know a name that the C++ library refuses with a runtime_error. The
        // search then goes on, and the C locale set meanwhile is replaced by the next match or by
        // the fallback below.
        try {
          std::locale::global(std::locale(name));
          _name = name;
          return;
        } catch (const std::runtime_error&) {
        }
      }
    }
    std::setlocale(LC_ALL, "C.UTF-8");
    // The new locale owns the facet and deletes it with the last locale that refers to it, so
    // there is no matching delete here.
    std::locale::global(std::locale(std::locale::classic(), new Comma));
    _name = "C.UTF-8 with a decimal comma in C++";
  }
  // Both locales are process-wide, so without this the tests that run later would format with a
  // comma too.
  ~CommaLocale() {
    std::setlocale(LC_ALL, _savedC.c_str());
    std::locale::global(_savedCpp);
  }
  const std::string& name() const { return _name; }

 private:
  struct Comma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // One byte of value 3, not the digit '3': digits are grouped in threes, so a stream would
    // print 1234567 as 1.234.567. A number sent through such a stream by mistake therefore shows
    // up in the expected strings.
    std::string do_grouping() const override { return "\3"; }
  };
  std::string _savedC;
  std::locale _savedCpp;
  std::string _name;
};

// Values below 1000, negative ones included, come out as plain digits. Others are scaled and
// rounded to at most two decimals, with trailing zeros dropped: 12345678 is 12.345678 million, so
// "12.35M", and 1001 is 1.001 thousand, so "1k". The prefix is chosen before the rounding, which
// is why 999999 gives "1000k" and not "1M".
TEST(UnitPrefixTest, MetricPrefixInEveryLocale) {
  const struct {
    int64_t value;
    const char* expected;
  } cases[] = {
      {0, "0"},
      {999, "999"},
      {-5000, "-5000"},
      {kMin, "-9223372036854775808"},
      {1000, "1k"},
      {1001, "1k"},
      {1234, "1.23k"},
      {1500, "1.5k"},
      {1005, "1.01k"},  // 1.005 is 1.00499999 as a float; seven digits give 1.005, rounded up
      {999990, "999.99k"},
      {999999, "1000k"},
      {1000000, "1M"},
      {12345678, "12.35M"},
      {2500000000, "2.5G"},
      {1000000000000, "1T"},
      {999999999999999, "1000T"},
      {1000000000000000, "1P"},
      {999999999999999999, "1000P"},
      {1000000000000000000, "1E"},
      {kMax, "9.22E"},
  };
  for (const bool comma : {false, true}) {
    // Declared inside the loop so that the comma locale ends with its pass. It stays null in the
    // first pass, which runs under the locale the test started with.
    std::unique_ptr<CommaLocale> locale;
    if (comma) locale = std::make_unique<CommaLocale>();
    for (const auto& c : cases) {
      EXPECT_EQ(UnitPrefix::SetMetricPrefix(c.value), c.expected)
          << c.value << (comma ? " under " + locale->name() : std::string(" under C"));
    }
  }
}

// With false two leading digits are kept, with true three, and the rest become zeros without
// rounding up: 1999 gives 1900 and 1990. Negative values and those with no digits to spare come
// back unchanged.
TEST(UnitPrefixTest, NearLongOrderKeepsTheLeadingDigits) {
  const struct {
    int64_t value;
    int64_t two;
    int64_t three;
  } cases[] = {
      {kMin, kMin, kMin},
      {-1234, -1234, -1234},
      {0, 0, 0},
      {99, 99, 99},
      {100, 100, 100},
      {123, 120, 123},
      {199, 190, 199},
      {999, 990, 999},
      {1000, 1000, 1000},
      {1234, 1200, 1230},
      {1999, 1900, 1990},
      {9999, 9900, 9990},
      {12345, 12000, 12300},
      {999999, 990000, 999000},
      {1234567890, 1200000000, 1230000000},
      // Around 10^18, where a floating-point logarithm miscounts the digits.
      {999999999999999999, 990000000000000000, 999000000000000000},
      {1000000000000000000, 1000000000000000000, 1000000000000000000},
      {1000000000000000001, 1000000000000000000, 1000000000000000000},
      {1234567890123456789, 1200000000000000000, 1230000000000000000},
      {kMax, 9200000000000000000, 9220000000000000000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnitPrefix::SetNearLongOrder(c.value, false), c.two) << c.value;
    EXPECT_EQ(UnitPrefix::SetNearLongOrder(c.value, true), c.three) << c.value;
  }
}

// Gives each test an empty data directory of its own, so that a "missing" key really is missing.
class PlayerPrefLabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test_support::UniqueTempPath("tl_pref_label");
    std::filesystem::create_directories(dir);
    engine::Application::SetDataDirectory(dir.string());
    // Comes after the directory is set, so that the preferences are read afresh from the new place
    // and not carried over from an earlier test.
    engine::PlayerPrefs::Reload();
  }
  void TearDown() override {
    engine::PlayerPrefs::DeleteAll();
    std::filesystem::remove_all(dir);
  }
  // A label made as the editor would: fields set before the object is switched on.
  engine::TextComponent* Label(LinkTMPWithPlayerPref::Type type, const std::string& key, bool everyFrame = false) {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("Label");
    // Switching the object on is what fills the text, so it stays off until the key, type and
    // affixes are in place.
    go->SetActive(false);
    auto* text = go->AddComponent<engine::TextComponent>();
    link = go->AddComponent<LinkTMPWithPlayerPref>();
    link->type = type;
    link->before = "Level ";
    link->after = "!";
    link->playerPrefName = key;
    link->updateInUpdate = everyFrame;
    go->SetActive(true);
    return text;
  }
  std::filesystem::path dir;
  engine::Engine engine;
  // Set by each Label call, so it refers to the most recent label only.
  LinkTMPWithPlayerPref* link = nullptr;
};

// Numbers are shown one higher than stored, and a missing number counts as 1, hence "Level 2!".
// Strings are shown as they are. No frame is run: the text is ready as soon as Label returns.
TEST_F(PlayerPrefLabelTest, ShowsTheStoredValueOfEachType) {
  using T = LinkTMPWithPlayerPref::Type;
  engine::PlayerPrefs::SetInt("i4", 4);
  engine::PlayerPrefs::SetInt("i0", 0);
  engine::PlayerPrefs::SetInt("imax", std::numeric_limits<int>::max());
  engine::PlayerPrefs::SetFloat("f", 2.5f);
  engine::PlayerPrefs::SetString("s", "Ada");
  const struct {
    T type;
    const char* key;
    const char* expected;
  } cases[] = {
      {T::Int, "i4", "Level 5!"},
      {T::Int, "i0", "Level 1!"},
      {T::Int, "missing", "Level 2!"},
      {T::Int, "imax", "Level 2147483648!"},  // the +1 in 64 bits, no wrap to a negative
      {T::Float, "f", "Level 3.5!"},
      {T::Float, "missing", "Level 2!"},
      {T::String, "s", "Level Ada!"},
      {T::String, "missing", "Level !"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Label(c.type, c.key)->text(), c.expected) << c.key;
  }
  EXPECT_EQ(engine::PlayerPrefs::GetInt("i4"), 4) << "the label only reads";
  // Looking up a missing key must not create it with its default.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("missing"));
}

TEST_F(PlayerPrefLabelTest, FloatsFollowTheCultureAndCountsDoNot) {
  engine::PlayerPrefs::SetFloat("f", 2.5f);
  // Must be in place before Label is called, because the label formats its number while being
  // switched on.
  const CommaLocale comma;
  // Puts the locale that was really used into the test report, since it depends on the machine.
  RecordProperty("comma_locale", comma.name());
  EXPECT_EQ(Label(LinkTMPWithPlayerPref::Type::Float, "f")->text(), "Level 3,5!") << comma.name();
  EXPECT_EQ(UnitPrefix::SetMetricPrefix(1500), "1.5k") << comma.name();
}

// Both labels start at "Level 2!" from a stored 1. After the change to 7, one tick moves only the
// label made with updateInUpdate to 8; the other waits until it is switched off and on again.
TEST_F(PlayerPrefLabelTest, RefreshesOnEnableOrEveryFrame) {
  engine::PlayerPrefs::SetInt("n", 1);
  engine::TextComponent* once = Label(LinkTMPWithPlayerPref::Type::Int, "n");
  engine::TextComponent* always = Label(LinkTMPWithPlayerPref::Type::Int, "n", true);
  engine::PlayerPrefs::SetInt("n", 7);
  engine.Tick(1.0f / 60.0f);
  EXPECT_EQ(once->text(), "Level 2!");
  EXPECT_EQ(always->text(), "Level 8!");
  once->gameObject()->SetActive(false);
  once->gameObject()->SetActive(true);
  EXPECT_EQ(once->text(), "Level 8!");
}

}  // namespace
