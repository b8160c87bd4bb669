/*
 * Hands the fixed rate to the engine in one static call.
 */
#include "game/levels/DefaultFrameRate.h"

#include "engine/platform/Application.h"

void DefaultFrameRate::SetDefaultFrameRate() { engine::Application::SetTargetFrameRate(kFrameRate); }
