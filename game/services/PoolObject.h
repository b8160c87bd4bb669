// What a pooled copy carries: the hooks its pool calls when the copy is made and when it
// comes back.
#pragma once

#include "engine/core/Component.h"

namespace Tarnkit {

/// On the root of every template a PoolManager pool copies (or a class derived from it).
class PoolObject : public engine::Behaviour {
 public:
  /// Once, on a new copy right after it is made; by default switches the copy off.
  virtual void Init();
  /// On a copy given back to its pool; by default switches the copy off.
  virtual void Clear();
};

}  // namespace Tarnkit
