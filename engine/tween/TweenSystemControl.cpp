// The tween system's control: restarting, killing and reclaiming slots, and the counts.
#include "engine/tween/TweenSystem.h"

#include <algorithm>

namespace engine {

void TweenSystem::RestartSlot(uint32_t k, bool includeDelay) {
  Hot& h = _hot[k];
  Warm& w = WarmOf(h.slot);
  h.elapsed = 0.0f;
  w.delayElapsed = 0.0f;
  w.completedLoops = 0;
  h.backwards = false;
  h.paused = false;
  h.state = includeDelay && w.delay > 0.0f ? State::Waiting : State::Running;
  if (h.started) ApplyAt(k, 0.0f);
}

void TweenSystem::KillSlot(uint32_t k, bool complete) {
  const uint32_t slot = _hot[k].slot;
  const uint32_t generation = _slots[slot].generation;
  if (complete && _hot[k].state != State::Completed && _hot[k].life->alive) {
    ++_busy;
    if (!_hot[k].started) CaptureStart(k);
    if (Alive(k, generation)) {
      Warm& w = WarmOf(slot);
      w.completedLoops = std::max(w.loops, 1);
      ApplyEnd(k);
      if (Alive(k, generation)) Finish(k);
    }
    --_busy;
  }
  if (_slots[slot].generation == generation) Release(k);
}

void TweenSystem::Release(uint32_t k) {
  Hot& h = _hot[k];
  if (h.state == State::Free || h.state == State::Dead) return;
  Slot& slot = _slots[h.slot];
  if (++slot.generation == 0) slot.generation = 1;  // 0 is the empty handle's
  h.state = State::Dead;
  _released.push_back(h.slot);
}

void TweenSystem::Reclaim() {
  if (_released.empty()) return;
  // The step order closes up over the dead, keeping the order of the rest.
  size_t out = 0;
  for (size_t k = 0; k < _hot.size(); ++k) {
    if (_hot[k].state == State::Dead) continue;
    if (out != k) _hot[out] = _hot[k];
    _slots[_hot[out].slot].place = static_cast<uint32_t>(out);
    ++out;
  }
  _hot.resize(out);
  for (uint32_t slot : _released) {
    UnfileById(slot, ColdOf(slot).id);
    ColdOf(slot) = Cold{};  // lets go of the target and every captured callback
    SettersOf(slot) = Setters{};
    _free.push_back(slot);
  }
  _released.clear();
}

int TweenSystem::KillTweensOf(const void* target, bool complete) {
  if (!target) return 0;
  const TweenIdIndex::List* found = _byId.Find(target);
  if (!found) return 0;
  int killed = 0;
  ++_busy;
  // A copy: completions may make or kill tweens; those made now are not this call's.
  std::vector<uint32_t> slots;
  slots.swap(_killScratch);
  slots.clear();
  for (uint32_t slot = found->first; slot != kNoSlot; slot = _idLinks[slot].next) slots.push_back(slot);
  for (const uint32_t slot : slots) {
    const uint32_t k = _slots[slot].place;
    const State s = _hot[k].state;
    if ((s == State::Waiting || s == State::Running || s == State::Completed) && ColdOf(slot).id == target) {
      KillSlot(k, complete);
      ++killed;
    }
  }
  slots.swap(_killScratch);
  --_busy;
  return killed;
}

void TweenSystem::KillAll() {
  for (size_t k = 0; k < _hot.size(); ++k) Release(static_cast<uint32_t>(k));
}

int TweenSystem::activeCount() const {
  int n = 0;
  for (const Hot& h : _hot) {
    n += (h.state == State::Waiting || h.state == State::Running) && h.life->alive ? 1 : 0;
  }
  return n;
}

}  // namespace engine
