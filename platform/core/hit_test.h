// Hit testing: which object of a scene a tap takes, and what its panel groups make of it.
//
// Hit testing walks a scene's objects front to back (newest first) and returns the first that
// takes the tap: an active object that is a raycast target, containing the point (its hit shape
// when it has one), and not inside a panel group that lets input through. Main thread only.
#pragma once

#include "platform/core/scene.h"
#include "platform/ui/types.h"

namespace halka::platform {

// The object that takes a tap at `p` (reference units), or nullptr when the tap falls through.
GameObject* hitTest(const Scene& scene, Vec2 p);

// The effective opacity of an object: the product of the panel groups on it and its ancestors.
float effectiveAlpha(const GameObject& object);
// Whether the object's button can be pressed: its own flag and every enclosing panel group's.
bool effectiveInteractable(const GameObject& object);

}  // namespace halka::platform
