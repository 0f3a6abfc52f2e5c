#include "platform/core/hit_test.h"

#include "platform/ui/layout.h"

namespace halka::platform {
namespace {

// False when the object or an ancestor carries a panel group that lets input through.
bool receivesInput(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (o->panelGroup() && !o->panelGroup()->blocksInput()) return false;
  }
  return true;
}

}  // namespace

GameObject* hitTest(const Scene& scene, Vec2 p) {
  const auto& objects = scene.objects();
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    GameObject& o = **it;
    // The cheap tests first: most objects miss the point by their bounds alone.
    if (!o.raycastTarget() || !o.hitBounds().contains(p)) continue;
    if (!o.hitShape().empty() && !polygonContains(o.hitShape(), p)) continue;
    if (o.activeInHierarchy() && receivesInput(o)) return &o;
  }
  return nullptr;
}

float effectiveAlpha(const GameObject& object) {
  float alpha = 1;
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (o->panelGroup()) alpha *= o->panelGroup()->alpha();
  }
  return alpha;
}

bool effectiveInteractable(const GameObject& object) {
  if (object.button() && !object.button()->interactable()) return false;
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (o->panelGroup() && !o->panelGroup()->interactable()) return false;
  }
  return true;
}

}  // namespace halka::platform
