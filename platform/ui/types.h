// Small value types shared by the platform: points, rectangles and colours.
#pragma once

namespace halka::platform {

struct Vec2 {
  float x = 0, y = 0;
  friend constexpr bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend constexpr bool operator==(const Vec3&, const Vec3&) = default;
};

// x, y is the top-left corner; y grows downwards.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool contains(Vec2 p) const {
    return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
  }
  constexpr Vec2 centre() const { return {x + w / 2, y + h / 2}; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

struct ScreenSize {
  int width = 0, height = 0;
  friend constexpr bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

}  // namespace halka::platform
