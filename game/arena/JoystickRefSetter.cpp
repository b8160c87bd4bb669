/*
 * Puts this object's joystick into the shared asset on waking; with no asset set it reports to
 * stderr and changes nothing.
 */
#include "game/arena/JoystickRefSetter.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "game/arena/JoystickRef.h"

void JoystickRefSetter::Awake() {
  if (!joystickRef) {
    std::fprintf(stderr, "JoystickRefSetter '%s': no joystickRef set\n", gameObject()->name().c_str());
    return;
  }
  joystickRef->joystick = gameObject()->GetComponent<engine::Joystick>();
}
