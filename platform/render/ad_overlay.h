// The advertising overlay of a LocalAdService, as the scene renderer draws it (whether an
// interstitial covers the game and where the banner strip lies), and the taps that land on it.
// The front end or driver that owns the service calls these on the main thread.
#pragma once

#include "platform/ads/local_ad_service.h"
#include "platform/render/scene_renderer.h"

namespace halka::platform::render {

AdOverlay adOverlayOf(const LocalAdService& ads, ScreenSize screen);

// A tap where the player touched the screen, in screen pixels. While an interstitial covers the
// game the tap belongs to its overlay: on the close button it closes the interstitial and waits
// until the closed notice has been delivered, so the work the game hands to the main thread runs
// in the next frame; anywhere else it is lost. Otherwise the tap is queued for the game's next
// frame. Returns whether the game got the tap.
bool deliverTap(Application& app, LocalAdService& ads, Vec2 pixel);

}  // namespace halka::platform::render
