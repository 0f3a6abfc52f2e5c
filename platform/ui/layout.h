// The reference layout and hit testing.
//
// Scenes place objects in a portrait reference layout of 1080 × 1920 units. The layout is scaled
// uniformly to fit the screen and centred, so it keeps its proportions on every screen, upright
// or sideways. Hit testing walks a scene's objects front to back (newest first) and returns the
// first that takes the tap: an active object that is a raycast target, containing the point (its
// hit shape when it has one), and not inside a panel group that lets input through.
#pragma once

#include "platform/core/scene.h"
#include "platform/core/types.h"

namespace halka::platform {

inline constexpr Vec2 kReferenceSize{1080, 1920};

struct LayoutTransform {
  float scale = 1;
  float offsetX = 0, offsetY = 0;

  Rect toScreen(Rect r) const {
    return {offsetX + r.x * scale, offsetY + r.y * scale, r.w * scale, r.h * scale};
  }
  Vec2 toScreen(Vec2 p) const { return {offsetX + p.x * scale, offsetY + p.y * scale}; }
  Vec2 toReference(Vec2 screen) const {
    return {(screen.x - offsetX) / scale, (screen.y - offsetY) / scale};
  }
};

LayoutTransform fitReference(ScreenSize screen);

// Whether `p` lies inside the polygon (even-odd rule).
bool polygonContains(const std::vector<Vec2>& polygon, Vec2 p);

// The object that takes a tap at `p` (reference units), or nullptr when the tap falls through.
GameObject* hitTest(const Scene& scene, Vec2 p);

// The effective opacity of an object: the product of the panel groups on it and its ancestors.
float effectiveAlpha(const GameObject& object);
// Whether the object's button can be pressed: its own flag and every enclosing panel group's.
bool effectiveInteractable(const GameObject& object);

}  // namespace halka::platform
