// The tween system's control: restarting, killing and reclaiming slots, and the counts.
#include "engine/tween/TweenSystem.h"

#include <algorithm>

namespace engine {

void TweenSystem::RestartSlot(uint32_t index, bool includeDelay) {
  Hot& h = _hot[index];
  Warm& w = WarmOf(index);
  h.elapsed = 0.0f;
  w.delayElapsed = 0.0f;
  w.completedLoops = 0;
  h.backwards = false;
  h.paused = false;
  h.state = includeDelay && w.delay > 0.0f ? State::Waiting : State::Running;
  if (h.started) ApplyAt(index, 0.0f);
}

void TweenSystem::KillSlot(uint32_t index, bool complete) {
  const uint32_t generation = _hot[index].generation;
  if (complete && _hot[index].state != State::Completed && _hot[index].life->alive) {
    ++_busy;
    if (!_hot[index].started) CaptureStart(index);
    if (Alive(index, generation)) {
      Warm& w = WarmOf(index);
      w.completedLoops = std::max(w.loops, 1);
      ApplyEnd(index);
      if (Alive(index, generation)) Finish(index);
    }
    --_busy;
  }
  if (_hot[index].generation == generation) Release(index);
}

void TweenSystem::Release(uint32_t index) {
  Hot& h = _hot[index];
  if (h.state == State::Free || h.state == State::Dead) return;
  if (++h.generation == 0) h.generation = 1;  // 0 is the empty handle's
  h.state = State::Dead;
  _released.push_back(index);
}

void TweenSystem::Reclaim() {
  if (_released.empty()) return;
  std::erase_if(_order, [this](uint32_t i) { return _hot[i].state == State::Dead; });
  for (uint32_t i : _released) {
    if (const auto it = _byId.find(ColdOf(i).id); it != _byId.end()) {
      std::erase(it->second, i);
      if (it->second.empty()) _byId.erase(it);
    }
    ColdOf(i) = Cold{};  // lets go of the target and every captured callback
    SettersOf(i) = Setters{};
    _hot[i].state = State::Free;
    _free.push_back(i);
  }
  _released.clear();
}

int TweenSystem::KillTweensOf(const void* target, bool complete) {
  if (!target) return 0;
  const auto found = _byId.find(target);
  if (found == _byId.end()) return 0;
  int killed = 0;
  ++_busy;
  // A copy: completions may make or kill tweens; those made now are not this call's.
  std::vector<uint32_t> slots;
  slots.swap(_killScratch);
  slots.assign(found->second.begin(), found->second.end());
  for (const uint32_t i : slots) {
    const State s = _hot[i].state;
    if ((s == State::Waiting || s == State::Running || s == State::Completed) && ColdOf(i).id == target) {
      KillSlot(i, complete);
      ++killed;
    }
  }
  slots.swap(_killScratch);
  --_busy;
  return killed;
}

void TweenSystem::KillAll() {
  for (size_t k = 0; k < _order.size(); ++k) Release(_order[k]);
}

int TweenSystem::activeCount() const {
  int n = 0;
  for (uint32_t i : _order) {
    const State s = _hot[i].state;
    n += (s == State::Waiting || s == State::Running) && _hot[i].life->alive ? 1 : 0;
  }
  return n;
}

}  // namespace engine
