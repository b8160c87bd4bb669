// Registers the image on its own object in an ImgRef on creation.
#pragma once

#include "engine/core/Component.h"
#include "game/ui/ImgRef.h"

class ImgRefSetter : public engine::Behaviour {
 public:
  ImgRef* imgRef = nullptr;  ///< the slot to fill (an asset that outlives scenes)
  void Awake() override;
};
