// A marker that effect templates carry; it does nothing (the pools end effects' lives).
#pragma once

#include "engine/core/Component.h"

class PEDestoryTimed : public engine::Behaviour {};
