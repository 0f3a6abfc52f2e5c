// The browser front end: the game on the page's canvas, built with Emscripten (platform/web).
//
// startWeb is a thin adapter over the host (platform/host/host.h): for one run it gives the host
// the settings store in localStorage, the records and the unfinished board in localStorage items
// of their own, what the browser says of the player (its language, prefers-color-scheme,
// prefers-reduced-motion, followed live: halka_system_changed), the advertising service the site
// was built with (files.js says which; web_placement_api.h), the asset folder "assets/" next to the
// page (its files known from the build's list in files.js) and a warning sink on the console, and
// loads the first scene. The page (web/index.html) owns the canvas and its events and calls the
// exported functions below; nothing here blocks, the browser's event loop drives the run.
//
// The first frame is drawn as soon as the run starts, once the pictures that came with the page
// (the first screen's) are decoded. Later frames follow the host's secondsToNextFrame: a frame
// step is the next animation frame; no wait (the step after a change) and a longer one (until the
// clock's next second, an advertisement's load, or nothing at all) are a timer whose frame step
// runs in the timer itself, and asks for an animation frame only when something changed. Pointer
// input (a press, a move, a release), a key and a focus moved in the mirror are handled in their
// event (a frame step there and then) and drawn in the next animation frame; so is a resize. The
// host draws only what changed, so an idle board repaints its clock's label once a second and
// nothing else; the canvas keeps the rest from frame to frame. After each frame step
// the accessible mirror's feed (host::MirrorFeed) hands what changed on the screen to the
// page's mirror (access.js), which keeps a hidden copy of the screen for screen readers beside
// the canvas (after pointer input and the first frame: once the frame has been shown,
// halka_mirror); keys come from the page by name (halka_key), and a focus moved in the mirror moves
// the game's (halka_focus). The screen is the canvas's own pixels (CSS pixels × devicePixelRatio);
// the layout is the same at any resolution. The page around the canvas (its lang attribute, title,
// colours and closed screen) follows the game's language and theme (window.halkaLook of
// web/page.js). When the game quits the run ends and the page shows its closed screen, whose button
// starts a new run (halka_restart).
#pragma once

#include "platform/host/host.h"

namespace halka::platform::web {

inline constexpr const char* kAssetRoot = "assets";

// Starts the first run; the canvas size comes from the page.
void startWeb(host::Game game, ScreenSize screen);

}  // namespace halka::platform::web

// Called by the page, on the main thread.
extern "C" {
// Pointer input at canvas pixel (x, y): a finger (numbered by the page, one number from its
// touch's start to its end) or the left mouse button going down, moving while down, and going up.
void halka_press(int pointer, float x, float y);
void halka_move(int pointer, float x, float y);
void halka_release(int pointer, float x, float y);
// A key by its name (platform/core/keys.h: "Right", "Ctrl+Z"); repeat for a held key's repeats.
// Returns 1 when the game got it.
int halka_key(const char* name, int repeat);
// The mirror's focus moved to the object named `name`; returns 1 when the game's focus followed.
int halka_focus(const char* name);
// The canvas now has this many pixels.
void halka_resize(int width, int height);
// The picture on the canvas is out of date (a picture arrived, the page became visible).
void halka_invalidate();
// The browser's language, colour scheme or reduced-motion preference changed.
void halka_system_changed();
// The frame drawn after pointer input (or the first) has been shown: the accessible mirror is told
// what it changed (access.js calls it).
void halka_mirror();
// The headless driver's state dump (platform/host/state_dump.h) of the running game, as a
// NUL-terminated string valid until the next call.
const char* halka_state();
// While an interstitial covers the game: its close button's rectangle in canvas pixels, written
// to rect[0..3] (x, y, width, height), and 1; else 0.
int halka_interstitial_close(float* rect);
// After a quit: a new run, on the first scene.
void halka_restart();
// An answer of the page's advertising provider (platform/web/placement.js): 0 ready, 1 failed
// (`text` says why), 2 the break `id` covers the game, 3 the break `id` is over. `text`, null or
// allocated by the page with malloc, is freed here.
void halka_ad_notice(int kind, int id, char* text);
}
