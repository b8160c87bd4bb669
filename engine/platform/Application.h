// The application's services: its data directory, version, target frame rate, the URL
// opener and the quit request. Static, as the game reaches them from anywhere.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

/// What the platform tells the game about the application's life. After any of them the
/// process may end without a further word (a phone kills a background app at will), so
/// whatever must last is written then.
enum class ApplicationEvent {
  FocusLost,            ///< the window lost the input focus
  Minimized,            ///< the window was minimised
  WillEnterBackground,  ///< a phone is about to put the app in the background
  DidEnterBackground,   ///< the app is in the background
  Quitting,             ///< the main loop ends: window closed, SIGTERM or Ctrl-C, run over
};

class Application {
 public:
  /// Opens a URL that has already passed the scheme check; true when it was handed over.
  using UrlOpener = std::function<bool(const std::string& url)>;

  // --- Persistent data directory

  /// The directory for save files and preferences, made on first use (with its parents).
  /// A directory set with SetDataDirectory, else `$XDG_DATA_HOME/tile-legion`, else
  /// `~/.local/share/tile-legion`. If it cannot be made, says so once and still returns it.
  static const std::string& persistentDataPath();
  /// Uses `path` from now on (the --data-dir flag); an empty path goes back to the default.
  static void SetDataDirectory(std::string path);
  /// The default directory from the environment as it is now, without making it.
  static std::string DefaultDataDirectory();

  // --- Build identity

  /// The project version of this build, e.g. "0.1.0".
  static const std::string& version();

  // --- Frame rate

  /// Frames per second the window loop aims at; -1 means as fast as it can go.
  static int targetFrameRate() { return _targetFrameRate; }
  /// Values of 0 or below mean unlimited and read back as -1.
  static void SetTargetFrameRate(int fps) { _targetFrameRate = fps > 0 ? fps : -1; }

  // --- Locale

  /// The system's preferred languages, most preferred first, as SDL reports them
  /// ("fr", "de_AT", ...); empty when it knows none.
  static std::vector<std::string> PreferredLanguages();

  // --- URLs

  /// Opens an http, https or market link with the system's handler (never through a
  /// shell). Any other scheme, a malformed link or one holding spaces or control
  /// characters is refused with a message. Off Android a market link has no handler, so
  /// "market://details?id=X" opens the store's web page instead. True when handed over.
  static bool OpenURL(const std::string& url);
  /// Replaces the opener (tests record instead of launching a browser); null restores
  /// SDL_OpenURL.
  static void SetUrlOpener(UrlOpener opener);

  // --- Life cycle

  /// Raised on the main thread by the window (focus, minimise, background) and by the main
  /// loop as it ends (Quitting, once per run).
  static Event<ApplicationEvent>& events();
  /// Tells every listener of `events`.
  static void Raise(ApplicationEvent event) { events().Invoke(event); }

  // --- Quitting

  /// Asks the main loop to stop after the current frame.
  static void Quit() { _quitRequested = true; }
  static bool quitRequested() { return _quitRequested; }
  /// Forgets a quit request (a new run in the same process, tests).
  static void ClearQuitRequest() { _quitRequested = false; }

 private:
  static inline int _targetFrameRate = -1;
  static inline bool _quitRequested = false;
};

}  // namespace engine
