// The scene renderer: draws the application's current frame through a Painter.
//
// The host keeps a FrameRenderer and calls its draw() after Application::frame(), on the main
// thread, when something visible may have changed; it draws only the screen regions that differ
// from the frame it drew last (display_list.h), and the whole screen when the screen's size, the
// theme or the scene changed. drawFrame draws a whole frame once (snapshots, tests). What a frame
// holds, back to front:
//   - the letterbox colour over the whole screen (seen only where a scene leaves its area bare),
//     then, clipped to the reference area (which covers the screen),
//   - the scene's objects in creation order (later ones in front), each only while it is active
//     in the hierarchy and its effective opacity (the product of the panel groups on it and its
//     ancestors) is above zero: its picture stretched over its rectangle (the picture beneath it
//     first, when its look has one), then its text field's or label's text, sized by the
//     layout's scale;
//   - the live particle effects, each a burst of sparks ("spark", tinted) from the screen centre,
//     standing still and only fading while the application asks for reduced motion;
//   - while the application shows the keyboard focus, a frame in the theme's accent colour round
//     the focused object (platform/core/accessibility.h), kFocusWidth reference units wide and
//     never under kFocusMinPixels;
//   - the advertising overlay: the banner strip, and over everything an interstitial with its
//     close button.
// Every colour comes from the application's theme, read at each draw: a picture is tinted by the
// theme's colour its look names, times its image's colour; an object shown as an error
// (GameObject::error) has its picture tinted and its text coloured by the theme's error colour. A
// picture the painter has no file for is drawn as the stand-in its look names (a bar, a disc, …) in
// that same colour, or not at all, so a build without its picture files is still playable; no
// picture is known by its name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/application.h"
#include "platform/render/display_list.h"
#include "platform/render/painter.h"

namespace halka::platform::render {

// What the advertising provider shows over the game, in screen pixels. The host fills it in from
// its provider (host::adOverlayOf) so that the renderer does not depend on one.
struct AdOverlay {
  bool interstitial = false;
  std::optional<Rect> banner;
  friend bool operator==(const AdOverlay&, const AdOverlay&) = default;
};

// The focus frame's width in reference units, its least width in pixels, and its distance from
// the focused object's rectangle in reference units.
inline constexpr float kFocusWidth = 6;
inline constexpr float kFocusMinPixels = 3;
inline constexpr float kFocusGap = 8;

// Where the interstitial's close button lies on a screen of this size. The host sends taps inside
// it to the provider's closeShown(); every other tap while the interstitial shows is lost.
Rect interstitialCloseButton(ScreenSize screen);

// The frame for a screen of `screen` pixels, as a display list; the layout is fitted to that
// size, so a snapshot may be drawn at another size than the application's.
void buildFrame(const Application& app, ScreenSize screen, const AdOverlay& overlay,
                DisplayList& list);

// Draws the whole frame (the caller brackets it with the painter's beginFrame and endFrame).
void drawFrame(const Application& app, ScreenSize screen, Painter& painter,
               const AdOverlay& overlay = {});
inline void drawFrame(const Application& app, Painter& painter, const AdOverlay& overlay = {}) {
  drawFrame(app, app.screen(), painter, overlay);
}

// Redraws what changed since the frame it drew last. One per front end's picture: it assumes that
// the painter's target still holds that frame.
class FrameRenderer {
 public:
  // Past this share of the screen a redraw is done whole.
  static constexpr float kWholeScreenShare = 0.6f;

  // Draws the application's frame through the painter, bracketed by its beginFrame and endFrame:
  // all of it when `full`, on the first draw and after forget(), or when the screen size, the
  // theme or the scene changed; else only where it differs from the last frame, each region
  // clipped to itself. Returns the regions drawn (the whole screen for a full draw), empty when
  // nothing differed, and then the painter was not called at all.
  std::span<const Rect> draw(const Application& app, ScreenSize screen, Painter& painter,
                             const AdOverlay& overlay, bool full = false);
  // The regions of the last draw.
  std::span<const Rect> drawn() const { return regions_; }
  // The target lost its picture: the next draw is whole.
  void forget();

 private:
  DisplayList lists_[2];
  int current_ = 0;
  std::vector<Rect> regions_;
  bool drawn_ = false;
  Theme theme_{};
  std::uint64_t scene_ = 0;
};

}  // namespace halka::platform::render
