#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>

#include "platform/core/accessibility.h"
#include "platform/core/hit_test.h"
#include "platform/ui/layout.h"

namespace halka::platform::render {
namespace {

Rect centredSquare(Vec2 centre, float side) {
  return {centre.x - side / 2, centre.y - side / 2, side, side};
}

// Where the renderer's own parts keep their place from frame to frame in the display list.
constexpr char kLetterbox = 0, kParticles = 0, kFocus = 0, kBanner = 0, kInterstitial = 0;

// One picture of an image: white in the picture becomes the theme's colour for it (`tintField` in
// place of its look's, when given), times the image's own colour.
void addPicture(DisplayList& list, const Theme& theme, const Sprite& sprite, const Rect& r,
                float alpha, const Color& colour, Color Theme::*tintField = nullptr) {
  const SpriteLook& look = sprite.look();
  Color tint = colour;
  if (!tintField) tintField = look.tint;
  if (tintField) {
    const Color& c = theme.*tintField;
    tint.r *= c.r;
    tint.g *= c.g;
    tint.b *= c.b;
    tint.a *= c.a;
  }
  list.picture(sprite, r, alpha, tint, look.standIn);
}

void addText(DisplayList& list, const TextWidget& text, Rect r, float scale, float alpha,
             const Color* colour) {
  if (text.text().empty()) return;
  const TextStyle& style = text.style;
  const Color c = colour ? Color{colour->r, colour->g, colour->b, style.color.a} : style.color;
  const TextLook look{.size = style.size * scale,
                      .color = {c.r, c.g, c.b, c.a * alpha},
                      .align = style.align,
                      .bold = style.bold,
                      .wrap = style.wrap};
  list.text(text.text(), r, look);
}

void addObject(DisplayList& list, const Theme& theme, const GameObject& object,
               const LayoutTransform& layout) {
  if (!object.activeInHierarchy()) return;
  const float alpha = effectiveAlpha(object);
  if (alpha <= 0) return;
  list.begin(&object, true);
  const Rect r = layout.toScreen(object.rect());
  // An object shown as an error takes the theme's error colour, in pictures and text alike.
  Color Theme::*const tint = object.error() ? &Theme::error : nullptr;
  const Color* textColour = object.error() ? &theme.error : nullptr;
  if (const Image* image = object.image(); image && image->sprite()) {
    const Sprite& sprite = *image->sprite();
    if (const Sprite* under = sprite.look().under) {
      addPicture(list, theme, *under, r, alpha, image->color());
    }
    addPicture(list, theme, sprite, r, alpha, image->color(), tint);
  }
  if (const TextField* field = object.textField()) {
    addText(list, *field, r, layout.scale, alpha, textColour);
  }
  if (const Label* label = object.label())
    addText(list, *label, r, layout.scale, alpha, textColour);
}

std::uint64_t mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

float unit(std::uint64_t bits) {
  return static_cast<float>(bits >> 40) / static_cast<float>(1 << 24);
}

// Each burst is seeded by its start time and its place among the bursts that started with it, so
// its sparks keep their directions from frame to frame while older bursts come and go. A spark the
// painter has no picture for is a disc. Drawn `still`, each spark stays where it is halfway out,
// at its full size, and only fades.
void addParticles(DisplayList& list, const Particles& particles, const Sprite& spark, float now,
                  Vec2 centre, float scale, bool still) {
  list.begin(&kParticles, true);
  const auto& live = particles.live();
  for (std::size_t i = 0; i < live.size(); ++i) {
    const ParticleInstance& burst = live[i];
    if (burst.look.lifetime <= 0) continue;
    const float progress = std::clamp((now - burst.startTime) / burst.look.lifetime, 0.0f, 1.0f);
    if (progress >= 1) continue;
    std::uint32_t startBits = 0;
    std::memcpy(&startBits, &burst.startTime, sizeof startBits);
    std::uint64_t ordinal = 0;
    for (std::size_t j = 0; j < i; ++j) ordinal += live[j].startTime == burst.startTime;
    const std::uint64_t seed = mix(startBits ^ (ordinal << 32));
    const float travel = still ? 0.5f : 1 - (1 - progress) * (1 - progress);
    const float shrink = still ? 0 : 0.5f * progress;
    const float fade = 1 - progress;
    const int sparks = std::max(burst.look.particles, 0);
    for (int k = 0; k < sparks; ++k) {
      const std::uint64_t bits = mix(seed + static_cast<std::uint64_t>(k));
      const float angle = 2 * std::numbers::pi_v<float> * (static_cast<float>(k) + unit(bits)) /
                          static_cast<float>(sparks);
      const float reach = (260 + 200 * unit(mix(bits))) * scale * travel;
      const Vec2 at{centre.x + std::cos(angle) * reach, centre.y + std::sin(angle) * reach};
      const float side = (36 + 28 * unit(mix(bits + 1))) * scale * (1 - shrink);
      list.picture(spark, centredSquare(at, side), fade, burst.look.color, StandIn::Disc);
    }
  }
}

// The keyboard focus's frame, around the focused object, while the focus is shown.
void addFocus(DisplayList& list, const Application& app, const LayoutTransform& layout) {
  const Scene* scene = app.scene();
  if (!scene || !app.focusShown()) return;
  const GameObject* focus = effectiveFocus(*scene);
  if (!focus) return;
  const Rect r = layout.toScreen(focus->rect());
  const float width = std::max(kFocusMinPixels, kFocusWidth * layout.scale);
  const float gap = kFocusGap * layout.scale;
  const Rect outer{r.x - gap - width, r.y - gap - width, r.w + 2 * (gap + width),
                   r.h + 2 * (gap + width)};
  const Color c = app.theme().accent;
  list.begin(&kFocus, true);
  list.fill({outer.x, outer.y, outer.w, width}, c);
  list.fill({outer.x, outer.y + outer.h - width, outer.w, width}, c);
  list.fill({outer.x, outer.y + width, width, outer.h - 2 * width}, c);
  list.fill({outer.x + outer.w - width, outer.y + width, width, outer.h - 2 * width}, c);
}

void addOverlay(DisplayList& list, const Theme& theme, ScreenSize screen,
                const AdOverlay& overlay) {
  const float w = static_cast<float>(screen.width);
  const float h = static_cast<float>(screen.height);
  if (overlay.banner) {
    const Rect strip = *overlay.banner;
    list.begin(&kBanner, false);
    list.fill(strip, theme.banner);
    list.text("Advertisement", strip, {.size = strip.h * 0.42f, .color = theme.bannerText});
  }
  if (overlay.interstitial) {
    const float side = std::min(w, h);
    list.begin(&kInterstitial, false);
    list.fill({0, 0, w, h}, theme.interstitial);
    list.text("Advertisement", {0, h * 0.40f, w, side * 0.12f},
              {.size = side * 0.08f, .color = theme.interstitialTitle, .bold = true});
    list.text("Close it to go back to the game", {0, h * 0.40f + side * 0.13f, w, side * 0.06f},
              {.size = side * 0.035f, .color = theme.interstitialHint});
    const Rect close = interstitialCloseButton(screen);
    list.ellipse(close, theme.closeButton);
    list.text("×", close, {.size = close.h * 0.7f, .color = theme.closeMark, .bold = true});
  }
}

}  // namespace

Rect interstitialCloseButton(ScreenSize screen) {
  const float w = static_cast<float>(std::max(screen.width, 1));
  const float h = static_cast<float>(std::max(screen.height, 1));
  // At least 48 pixels, a fingertip, however small the window; on a phone 13% of its short side,
  // which is 48 CSS pixels on a 375-pixel-wide one whatever its pixel ratio.
  const float side = std::max(48.0f, 0.13f * std::min(w, h));
  const float margin = side * 0.3f;
  return {w - margin - side, margin, side, side};
}

void buildFrame(const Application& app, ScreenSize screen, const AdOverlay& overlay,
                DisplayList& list) {
  const float w = static_cast<float>(screen.width);
  const float h = static_cast<float>(screen.height);
  const Theme& theme = app.theme();
  const LayoutTransform layout = fitReference(screen);
  list.clear(screen, layout.toScreen(Rect{0, 0, layout.area.x, layout.area.y}));
  list.begin(&kLetterbox, false);
  list.fill({0, 0, w, h}, theme.letterbox);
  if (const Scene* scene = app.scene()) {
    for (const GameObject* object : scene->objects()) {
      addObject(list, theme, *object, layout);
    }
  }
  if (!app.particles().live().empty()) {
    addParticles(list, app.particles(), app.resources().sprite("spark"), app.time(), {w / 2, h / 2},
                 layout.scale, app.reducedMotion());
  }
  addFocus(list, app, layout);
  addOverlay(list, theme, screen, overlay);
}

void drawFrame(const Application& app, ScreenSize screen, Painter& painter,
               const AdOverlay& overlay) {
  DisplayList list;
  buildFrame(app, screen, overlay, list);
  paint(list, painter);
}

std::span<const Rect> FrameRenderer::draw(const Application& app, ScreenSize screen,
                                          Painter& painter, const AdOverlay& overlay, bool full) {
  DisplayList& last = lists_[current_];
  DisplayList& next = lists_[1 - current_];
  buildFrame(app, screen, overlay, next);
  const Rect whole{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
  full =
      full || !drawn_ || last.screen() != screen || theme_ != app.theme() || scene_ != app.loads();
  regions_.clear();
  if (full) {
    regions_.push_back(whole);
  } else {
    regions_ = damage(last, next);
    float covered = 0;
    for (const Rect& r : regions_) covered += area(r);
    // Most of the screen: once, whole, rather than region by region.
    if (covered >= kWholeScreenShare * area(whole)) {
      regions_.assign(1, whole);
      full = true;
    }
  }
  current_ = 1 - current_;
  drawn_ = true;
  theme_ = app.theme();
  scene_ = app.loads();
  if (regions_.empty()) return {};
  painter.beginFrame();
  paint(next, painter, full ? std::span<const Rect>{} : std::span<const Rect>{regions_});
  painter.endFrame();
  return regions_;
}

void FrameRenderer::forget() {
  drawn_ = false;
}

}  // namespace halka::platform::render
