// AdProvider: an advertising service as its owner (the host) sees it. Game code only ever holds
// the AdService part; the host also follows platform time, puts the provider's overlay on screen
// (an interstitial that covers the game, the banner's strip) and hands it the player's close.
//
// Every provider implements this: the local stand-in (local_ad_service.h) and the services over a
// page's ad placement API (placement_ad_service.h). Main thread only, like the AdService calls;
// closed notices still reach the game through the main-thread queue as ad_service.h says.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/ad_service.h"

namespace halka::platform {

// A banner's rectangle on screen, in the units of the screen size it was computed for; the origin
// is the top-left corner.
struct BannerPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const BannerPlacement&, const BannerPlacement&) = default;
};

// Counts since the provider was created, and the state of the newest objects.
struct AdStats {
  // The newest interstitial not destroyed (and still held by someone): "loading", "ready",
  // "showing" or "failed"; "none" when there is none or it is idle or closed, since neither of
  // those has anything to show.
  std::string_view interstitial = "none";
  int created = 0;    // interstitials created
  int destroyed = 0;  // interstitials destroyed with destroy()
  int shown = 0;      // show() calls that put an interstitial on screen
  int requests = 0;   // loadAd calls on interstitials that were not destroyed
  // The newest banner not destroyed (and still held): "created" or "loaded"; "none" without one.
  std::string_view banner = "none";
  int bannerLoads = 0;  // loadAd calls on banners that were not destroyed
};

class AdProvider : public AdService {
 public:
  // Once a frame, with the frame's platform time in seconds.
  virtual void advance(float now) = 0;
  // The platform time of the next advance that would change something by itself (a load that
  // completes after its delay); none when only the game or the provider's answers change things.
  virtual std::optional<float> nextDeadline() const { return std::nullopt; }

  virtual bool interstitialOnScreen() const = 0;
  // The player closes the interstitial on screen; false, and nothing happens, when none is.
  virtual bool closeShown() = 0;
  // Returns once every closed notice given before the call has reached its handlers, so the work
  // they hand to the main thread runs in the next frame. Never call it from a handler.
  virtual void waitForNotices() = 0;

  // The banner's strip at the bottom of a screen of that size, while one is loaded.
  virtual std::optional<BannerPlacement> bannerOnScreen(int screenWidth,
                                                        int screenHeight) const = 0;

  virtual AdStats stats() const = 0;

  // Whether the host draws what this provider shows (the stand-in's placeholder strip and
  // interstitial with its close button). A provider that puts its own advertisements on the page
  // says false: the host then draws nothing of it and offers no close button, though the game
  // still takes no input while interstitialOnScreen().
  virtual bool drawnByHost() const { return true; }
  // Where the provider reports what the player never sees (a script that did not load); the host
  // sends it to the warning log.
  virtual void setWarningHandler(std::function<void(const std::string&)> warn) {
    static_cast<void>(warn);
  }
};

}  // namespace halka::platform
