/*
 * Turns the advertising service's state into the overlay drawn above the game, and routes taps by
 * whether an interstitial is up.
 */
#include "platform/render/ad_overlay.h"

namespace halka::platform::render {

AdOverlay adOverlayOf(const LocalAdService& ads, ScreenSize screen) {
  AdOverlay overlay;
  overlay.interstitial = ads.interstitialOnScreen();
  if (const auto strip = ads.bannerOnScreen(screen.width, screen.height)) {
    overlay.banner = Rect{static_cast<float>(strip->x), static_cast<float>(strip->y),
                          static_cast<float>(strip->width), static_cast<float>(strip->height)};
  }
  return overlay;
}

bool deliverTap(Application& app, LocalAdService& ads, Vec2 pixel) {
  if (!ads.interstitialOnScreen()) {
    app.queueTap(pixel);
    return true;
  }
  // The position is tested first, so a tap beside the button never calls closeShown, and nothing
  // is waited for.
  if (interstitialCloseButton(app.screen()).contains(pixel) && ads.closeShown()) {
    ads.waitForNotices();
  }
  return false;
}

}  // namespace halka::platform::render
