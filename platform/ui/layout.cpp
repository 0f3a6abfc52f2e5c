#include "platform/ui/layout.h"

#include <algorithm>

namespace halka::platform {

LayoutTransform fitReference(ScreenSize screen) {
  const float w = static_cast<float>(std::max(screen.width, 1));
  const float h = static_cast<float>(std::max(screen.height, 1));
  const bool upright = isUpright(screen);
  const float across = upright ? kReferenceSize.x : kReferenceSize.y;
  const float along = upright ? kReferenceSize.y : kReferenceSize.x;
  const float scale = std::min(w / across, h / along);
  return {scale, {w / scale, h / scale}};
}

bool polygonContains(std::span<const Vec2> polygon, Vec2 p) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Vec2 a = polygon[i];
    const Vec2 b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

}  // namespace halka::platform
