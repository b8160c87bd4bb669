#include "engine/platform/Application.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#ifndef TL_VERSION
#define TL_VERSION "unknown"
#endif

namespace engine {

namespace {

constexpr const char* kAppFolder = "tile-legion";

// Mutable state of the data directory; the resolved path is fixed on first use.
struct DataDirectoryState {
  std::string chosen;    // from SetDataDirectory, empty for the default
  std::string resolved;  // what persistentDataPath hands out
  bool ready = false;
};
DataDirectoryState& DataDirectory() {
  static DataDirectoryState state;
  return state;
}

bool DefaultOpener(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    std::fprintf(stderr, "Application::OpenURL: could not open \"%s\": %s\n", url.c_str(), SDL_GetError());
    return false;
  }
  return true;
}

Application::UrlOpener& Opener() {
  static Application::UrlOpener opener = DefaultOpener;
  return opener;
}

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The lower-cased scheme of `url` (RFC 3986: a letter, then letters, digits, '+', '-' or
// '.', ending at ':'), or empty when there is none.
std::string SchemeOf(std::string_view url) {
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || !IsAlpha(url[0])) return {};
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    const char c = url[i];
    if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return {};
    scheme += Lower(c);
  }
  return scheme;
}

// Why a link is refused, or null when it may be opened.
const char* RefusalReason(std::string_view url, const std::string& scheme) {
  if (url.empty()) return "the link is empty";
  if (url.size() > 4096) return "the link is longer than 4096 characters";
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f) return "the link holds spaces, control or non-ASCII characters";
  }
  if (scheme != "http" && scheme != "https" && scheme != "market") {
    return "only http, https and market links are opened";
  }
  // Past "scheme:" a link needs "//" and something after it (the host, or market's path).
  const std::string_view rest = url.substr(scheme.size() + 1);
  if (rest.size() < 3 || rest.substr(0, 2) != "//") return "the link has nothing after its scheme";
  const char first = rest[2];
  if ((scheme == "http" || scheme == "https") && (first == '/' || first == '?' || first == '#')) {
    return "the link has no host";
  }
  return nullptr;
}

}  // namespace

const std::string& Application::persistentDataPath() {
  DataDirectoryState& state = DataDirectory();
  if (!state.ready) {
    state.resolved = state.chosen.empty() ? DefaultDataDirectory() : state.chosen;
    state.ready = true;
    std::error_code error;
    std::filesystem::create_directories(state.resolved, error);
    if (!std::filesystem::is_directory(state.resolved)) {
      std::fprintf(stderr, "Application: cannot make the data directory \"%s\": %s\n",
                   state.resolved.c_str(), error ? error.message().c_str() : "a file is in the way");
    }
  }
  return state.resolved;
}

void Application::SetDataDirectory(std::string path) {
  DataDirectoryState& state = DataDirectory();
  if (!path.empty()) {
    // Absolute now, so a later change of working directory cannot move the saves.
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    if (!error) path = absolute.lexically_normal().string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
  }
  state.chosen = std::move(path);
  state.ready = false;
}

std::string Application::DefaultDataDirectory() {
#if defined(__ANDROID__) || defined(__APPLE__) || defined(_WIN32)
  // These platforms have their own place for app data; SDL knows it.
  if (char* pref = SDL_GetPrefPath("", kAppFolder)) {
    std::string path(pref);
    SDL_free(pref);
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
  }
#endif
  // XDG base directories: a relative $XDG_DATA_HOME is invalid and ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return (std::filesystem::path(xdg) / kAppFolder).lexically_normal().string();
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') {
    return (std::filesystem::path(home) / ".local" / "share" / kAppFolder).lexically_normal().string();
  }
  std::error_code error;
  const auto here = std::filesystem::current_path(error);
  const std::string fallback = ((error ? std::filesystem::path(".") : here) / "tile-legion-data").string();
  std::fprintf(stderr, "Application: neither XDG_DATA_HOME nor HOME is set; keeping data in \"%s\"\n",
               fallback.c_str());
  return fallback;
}

const std::string& Application::version() {
  static const std::string value = TL_VERSION;
  return value;
}

std::vector<std::string> Application::PreferredLanguages() {
  std::vector<std::string> out;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return out;
  for (const SDL_Locale* l = locales; l->language; ++l) {
    out.push_back(l->country ? std::string(l->language) + "_" + l->country : std::string(l->language));
  }
  SDL_free(locales);
  return out;
}

bool Application::OpenURL(const std::string& url) {
  const std::string scheme = SchemeOf(url);
  if (const char* reason = RefusalReason(url, scheme)) {
    std::fprintf(stderr, "Application::OpenURL: refused \"%.200s\": %s\n", url.c_str(), reason);
    return false;
  }
  std::string target = url;
#if !defined(__ANDROID__)
  // Only Android has a handler for market links; elsewhere the store's web page is the
  // nearest thing a player can use.
  constexpr std::string_view kDetails = "//details?";
  if (scheme == "market" && std::string_view(url).substr(scheme.size() + 1, kDetails.size()) == kDetails) {
    target = "https://play.google.com/store/apps/details?" + url.substr(scheme.size() + 1 + kDetails.size());
  }
#endif
  return Opener()(target);
}

void Application::SetUrlOpener(UrlOpener opener) {
  Opener() = opener ? std::move(opener) : UrlOpener(DefaultOpener);
}

Event<ApplicationEvent>& Application::events() {
  static Event<ApplicationEvent> listeners;
  return listeners;
}

}  // namespace engine
