#include "engine/platform/PlayerPrefs.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "engine/platform/DurableFile.h"
#include "engine/platform/SetAside.h"

namespace engine {

namespace {

// Floats as float, so the file shows 0.1 rather than the double nearest to 0.1f.
using PrefsJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;
using Value = std::variant<int, float, std::string>;

struct Store {
  std::unordered_map<std::string, Value> values;
  std::string loadedDirectory;  // the data directory the values came from
  bool loaded = false;
};
Store& Prefs() {
  static Store store;
  return store;
}

std::string FileIn(const std::string& directory) {
  return (std::filesystem::path(directory) / PlayerPrefs::kFileName).string();
}

void SetAsideDamaged(const std::string& path, const std::string& reason) {
  std::string error;
  const std::string bad = SetAside(path, &error);
  if (bad.empty()) {
    std::fprintf(stderr, "PlayerPrefs: \"%s\" is damaged (%s) and could not be moved aside (%s); starting with no preferences\n",
                 path.c_str(), reason.c_str(), error.c_str());
  } else {
    std::fprintf(stderr, "PlayerPrefs: \"%s\" is damaged (%s); moved it to \"%s\" and starting with no preferences\n",
                 path.c_str(), reason.c_str(), bad.c_str());
  }
}

void ReadFile(Store& store, const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return;  // first run: no preferences yet
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    std::fprintf(stderr, "PlayerPrefs: cannot read \"%s\"; starting with no preferences\n", path.c_str());
    return;
  }
  PrefsJson document;
  // A flat object needs one level; a file nested deeper is not ours.
  constexpr int kMaxDepth = 8;
  struct TooDeep {};
  const PrefsJson::parser_callback_t limitDepth = [](int depth, PrefsJson::parse_event_t, PrefsJson&) {
    if (depth > kMaxDepth) throw TooDeep{};
    return true;
  };
  try {
    document = PrefsJson::parse(text.str(), limitDepth);
  } catch (const TooDeep&) {
    SetAsideDamaged(path, "nested deeper than " + std::to_string(kMaxDepth) + " levels");
    return;
  } catch (const PrefsJson::exception& e) {
    // parse_error, and out_of_range for a number beyond the float range (3.4e38).
    std::string why = e.what();
    if (why.size() > 200) why = why.substr(0, 200) + "...";
    SetAsideDamaged(path, why);
    return;
  }
  if (!document.is_object()) {
    SetAsideDamaged(path, std::string("expected a JSON object, found ") + document.type_name());
    return;
  }
  std::string dropped;
  for (auto it = document.begin(); it != document.end(); ++it) {
    const PrefsJson& v = it.value();
    const bool fitsInt = v.is_number_unsigned()
                             ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                             : v.is_number_integer() && v.get<std::int64_t>() >= INT_MIN &&
                                   v.get<std::int64_t>() <= INT_MAX;
    if (fitsInt) {
      store.values[it.key()] = static_cast<int>(v.get<std::int64_t>());
    } else if (v.is_number_float() && std::isfinite(v.get<float>())) {
      store.values[it.key()] = v.get<float>();
    } else if (v.is_string()) {
      store.values[it.key()] = v.get<std::string>();
    } else {
      dropped += (dropped.empty() ? "\"" : ", \"") + it.key() + "\"";
    }
  }
  if (!dropped.empty()) {
    std::fprintf(stderr, "PlayerPrefs: \"%s\": ignored %s (not an int, float or string)\n", path.c_str(),
                 dropped.c_str());
  }
}

// Whether `path` is a file with exactly `bytes` in it.
bool FileHolds(const std::string& path, const std::string& bytes) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) != bytes.size() || error) {
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::string held(bytes.size(), '\0');
  in.read(held.data(), static_cast<std::streamsize>(held.size()));
  return in && held == bytes;
}

// Loads on first use, and again when the data directory has changed since.
Store& Loaded() {
  Store& store = Prefs();
  const std::string& directory = Application::persistentDataPath();
  if (store.loaded && store.loadedDirectory == directory) return store;
  store.values.clear();
  store.loaded = true;
  store.loadedDirectory = directory;
  ReadFile(store, FileIn(directory));
  return store;
}

template <class T>
T Get(const std::string& key, T defaultValue) {
  const Store& store = Loaded();
  const auto it = store.values.find(key);
  if (it == store.values.end()) return defaultValue;
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : defaultValue;
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Get(key, defaultValue); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Get(key, defaultValue); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Get(key, defaultValue);
}

void PlayerPrefs::SetInt(const std::string& key, int value) { Loaded().values[key] = value; }

void PlayerPrefs::SetFloat(const std::string& key, float value) {
  if (!std::isfinite(value)) {
    std::fprintf(stderr, "PlayerPrefs::SetFloat: refused a non-finite value for \"%s\"\n", key.c_str());
    return;
  }
  Loaded().values[key] = value;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Loaded().values[key] = value; }

bool PlayerPrefs::HasKey(const std::string& key) { return Loaded().values.count(key) != 0; }
void PlayerPrefs::DeleteKey(const std::string& key) { Loaded().values.erase(key); }
void PlayerPrefs::DeleteAll() { Loaded().values.clear(); }

bool PlayerPrefs::Save() {
  const Store& store = Loaded();  // saving before any read must not wipe the file
  PrefsJson document = PrefsJson::object();
  // A named entry rather than a structured binding: clang before 16 (Emscripten's) cannot
  // capture a binding in a lambda.
  for (const auto& entry : store.values) {
    const std::string& key = entry.first;
    std::visit([&document, &key](const auto& v) { document[key] = v; }, entry.second);
  }
  // Invalid UTF-8 is replaced rather than failing the whole save.
  const std::string text = document.dump(2, ' ', false, PrefsJson::error_handler_t::replace) + "\n";

  const std::string path = FileIn(store.loadedDirectory);
  std::error_code error;
  std::filesystem::create_directories(store.loadedDirectory, error);
  // Saved at every pause and quit, mostly unchanged: a file that already holds these bytes
  // is left alone, as rewriting it would change nothing.
  if (FileHolds(path, text)) return true;
  std::string why;
  if (!WriteFileDurably(path, text, &why)) {
    std::fprintf(stderr, "PlayerPrefs::Save: cannot write the preferences (%s)\n", why.c_str());
    return false;
  }
  return true;
}

void PlayerPrefs::Reload() {
  Store& store = Prefs();
  store.values.clear();
  store.loaded = false;
}

std::string PlayerPrefs::filePath() { return FileIn(Application::persistentDataPath()); }

}  // namespace engine
