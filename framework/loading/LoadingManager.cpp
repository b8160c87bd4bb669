/*
 * Carries out one level load at a time as a coroutine on a persistent object. Load checks the
 * request and stores it in members, and Run takes it from there through the fades, the scene load
 * and the initialisers. The _isLoading flag turns away a second request until Run finishes or the
 * manager is disabled. Initialiser routines run on their own behaviours, so their handles are kept
 * for stopping them with the manager.
 */
#include "framework/loading/LoadingManager.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "framework/loading/SceneInitializer.h"

namespace Framework {

namespace {
// Runs `routine` on `owner` and returns its handle; an owner that cannot run routines
// (inactive) gets nothing, and the step is skipped.
engine::RoutineHandle StartOn(engine::Behaviour* owner, engine::Routine routine) {
  if (!owner || !owner->gameObject()->activeInHierarchy()) return {};
  return owner->StartCoroutine(std::move(routine));
}
}  // namespace

LoadingManager* LoadingManager::GetOrCreate() {
  if (LoadingManager* m = Instance()) return m;
  engine::GameObject* go = engine::GameObject::Create("LoadingManager");
  return go->AddComponent<LoadingManager>();
}

void LoadingManager::Awake() {
  if (!TryClaimInstance()) {
    std::fprintf(stderr, "a second LoadingManager on '%s' is not used\n", name().c_str());
    return;
  }
  engine::DontDestroyOnLoad(gameObject());
}

bool LoadingManager::Load(Entry entry, const LoadingSettings& settings) {
  if (!entry) {
    std::fprintf(stderr, "loading manager: no level to load\n");
    return false;
  }
  if (_isLoading) {
    std::fprintf(stderr, "loading manager: '%s' still loading, '%s' not started\n",
                 _loadingLevel ? _loadingLevel->name.c_str() : "?", entry->name.c_str());
    return false;
  }
  // An inactive object runs no routines, so _isLoading would stay set with no Run to clear it.
  if (!gameObject()->activeInHierarchy()) {
    std::fprintf(stderr, "loading manager: inactive, '%s' not loaded\n", entry->name.c_str());
    return false;
  }
  _loadingLevel = std::move(entry);
  _settings = settings;
  _progress = {};
  _isLoading = true;
  // Started last, because Run reads the entry and settings stored above.
  StartCoroutine(Run());
  return true;
}

engine::Routine LoadingManager::Run() {
  // This copy keeps the entry alive across the awaits and for loadingEnded, after _loadingLevel
  // has been reset.
  const Entry entry = _loadingLevel;
  engine::Ref<LoadingScreen> screen = _settings.loadingScreen;
  if (LoadingScreen* s = screen.get()) {
    engine::DontDestroyOnLoad(s->gameObject());
    s->gameObject()->SetActive(true);
  }

  if (_settings.loadingStarted) co_await _settings.loadingStarted();
  // The handle is resolved again after each await, since the screen may have been destroyed
  // meanwhile.
  if (LoadingScreen* s = screen.get()) co_await StartOn(s, s->FadeIn());
  _progress.value = 0.5f;

  // Set before the load, so objects waking in the new scene already see their level; it stays set
  // even when no scene loads.
  _currentLevel = entry;
  engine::Engine* engine = engine::Engine::Current();
  if (engine && engine->LoadScene(entry->sceneBuildIndex)) {
    co_await engine::NextFrame{};  // the load happens at the end of the frame that asks for it
  } else {
    std::fprintf(stderr, "loading manager: level '%s' names no scene (%d); the scene stays\n",
                 entry->name.c_str(), entry->sceneBuildIndex);
  }
  _progress.value = 0.9f;

  // By handle: an initialiser may destroy another one before its turn.
  // Those of the scene's active objects, in the order a walk of the scene meets them.
  std::vector<engine::Ref<engine::Component>> initializers;
  if (engine) {
    std::vector<engine::Component*> found;
    for (SceneInitializer* i : SceneInitializer::All()) {
      // SceneInitializer is a separate interface, so the cast finds the component behind it; the
      // checks below drop dying, inactive or other scenes' ones.
      auto* c = dynamic_cast<engine::Component*>(i);
      const engine::GameObject* go = c ? c->gameObject() : nullptr;
      if (go && c->alive() && !c->destroyPending() && go->scene() == &engine->scene() && go->activeInHierarchy()) {
        found.push_back(c);
      }
    }
    engine->scene().SortInHierarchyOrder(found);
    for (engine::Component* c : found) initializers.emplace_back(c);
  }
  for (engine::Ref<engine::Component>& ref : initializers) {
    auto* initializer = dynamic_cast<SceneInitializer*>(ref.get());
    if (!initializer) continue;
    engine::Routine r = initializer->InitializeBeforeLoadingEnds(_progress, _settings, *entry);
    if (auto* b = dynamic_cast<engine::Behaviour*>(ref.get())) {
      engine::RoutineHandle h = StartOn(b, std::move(r));
      // Recorded before the await, so StopInitializers can reach the routine while Run is
      // suspended here.
      _initializerRoutines.push_back(h);
      co_await h;
    } else {
      // A component that is no Behaviour cannot host a routine, so it runs inside this one.
      co_await std::move(r);
    }
  }
  _initializerRoutines.clear();
  _progress.value = 1.0f;

  if (LoadingScreen* s = screen.get()) {
    co_await StartOn(s, s->FadeOut());
    if (LoadingScreen* still = screen.get()) still->gameObject()->SetActive(false);
  }
  // Cleared before the event, so a handler may call Load for the next level at once.
  _isLoading = false;
  _loadingLevel.reset();
  loadingEnded.Invoke(*entry);
}

void LoadingManager::StopInitializers() {
  for (engine::RoutineHandle& h : _initializerRoutines) {
    if (h.IsRunning()) h.scheduler()->Stop(h);
  }
  _initializerRoutines.clear();
}

void LoadingManager::OnDisable() {
  // Its routines end with it; initialisers hold references into it, so they end too.
  StopInitializers();
  _isLoading = false;
  _loadingLevel.reset();
}

void LoadingManager::OnDestroy() {
  StopInitializers();
  SingleInstance::OnDestroy();
}

}  // namespace Framework
