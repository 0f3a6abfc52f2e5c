// The headless driver's state dump: everything a script can observe about a running application,
// written as one line of JSON so that a test or a tool reads it back with any JSON parser; and,
// with the same writers, the feed of the web page's accessible mirror (MirrorFeed).
//
// The driver calls writeStateDump between frames, on the main thread, with the application and the
// advertising service it owns; nothing is kept between calls. The JSON writers below are exposed
// for the driver's own messages and for tests of the escaping.
//
// Dump layout, in this key order:
//   scene     the live scene's name (null before the first load)
//   frame     frames run since launch; time: the frame time in seconds; quit: quit requested
//   settings  every key present in the settings store, in key order, with its value
//   theme     the palette in force: "light", "dark" (the two tables), or "custom" (a test's own);
//             themeChoice: the choice it comes from ("system", "light", "dark")
//   lang      the language in force ("en", "tr"); langChoice: the choice it comes from ("system",
//             "en", "tr"); reducedMotion: whether motion is drawn still
//   today     the date the game takes for today ("2026-12-25"); shared: every address shared
//   log       every warning-log line since launch
//   particles live instances and instances created since launch
//   ads       the advertising service's counters since launch and its newest objects' states
//   focus     the name of the object the keyboard focus is on (platform/core/accessibility.h's
//             effective focus), or null; focusShown: whether it is drawn
//   announced every announcement since launch (Application::announce), oldest first
//   …         then what the game reports of itself (Application::addStateReport), each under its
//             name, in the order the game added them
//   objects   every object of the scene in creation order: name, active (in hierarchy), rect (in
//             screen pixels), and the parts it has: sprite (picture name, or null for an image
//             without a picture), text (text field, else label), color (the label's), interactable
//             (button: as the player finds it, with its panel groups; else the text field's flag),
//             error (true, only on an object shown as an error), alpha and blocks (its own panel
//             group), access (what a screen reader calls it: role, name, and a cell's row and
//             column)
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_provider.h"
#include "platform/core/accessibility.h"
#include "platform/core/application.h"
#include "platform/host/host.h"

namespace halka::platform::host {

// A JSON string literal. Quotes, backslashes and control characters are escaped and valid UTF-8
// passes through; a byte that is not part of a valid UTF-8 sequence is written as U+FFFD, so that
// the line stays valid JSON whatever bytes a settings key or a text holds.
void writeJsonString(std::ostream& out, std::string_view text);

// The shortest decimal that reads back as the same float; null for NaN and the infinities, which
// JSON cannot write.
void writeJsonNumber(std::ostream& out, float value);

// One line of JSON, without the line break.
void writeStateDump(std::ostream& out, Application& app, const AdProvider& ads);
// The same line as a string, for programs that do without iostreams (the browser build).
std::string stateDumpText(Application& app, const AdProvider& ads);

// The feed of a front end that keeps an accessible mirror of the screen (the web page, beside its
// canvas): the description of platform/core/accessibility.h and the announcements, one line of JSON
// per change. Construct it on the host, which it outlives not; it takes the announcements' sink.
// After each frame next() tells what changed since the last call, or returns the empty string when
// nothing did:
//
//   {"full":B,"nodes":[…],"focus":ID,"say":[…]}
//
// With full true the nodes are the whole screen, in reading order, each grid followed by its
// cells; with false only the nodes whose name or enabled state changed. A node is {"id": the
// object's name, "role": "heading" | "text" | "button" | "grid" | "cell", "name", "enabled"}, a
// grid adds "rows" and "columns", a cell "row", "column" and "focusable". focus is the id of the
// focused node, or null; say the announcements since the last call. While an interstitial covers
// the game the screen is that advertisement: a heading "#advert", and when the host draws it (not
// a provider that shows its own, which the page shows itself) a button "#close", which the keys
// Escape and Enter press; their names and what is said of them are the game's texts in the language
// in force (FrontEndTexts). Main thread only.
class MirrorFeed {
 public:
  explicit MirrorFeed(Host& host);
  MirrorFeed(const MirrorFeed&) = delete;
  MirrorFeed& operator=(const MirrorFeed&) = delete;
  ~MirrorFeed();

  std::string next() { return next(host_->ads()); }
  // The same, with the interstitial as `ads` tells of it.
  std::string next(const AdProvider& ads);

 private:
  struct Seen {
    const GameObject* object;
    std::uint32_t revision;
    bool enabled;
    friend bool operator==(const Seen&, const Seen&) = default;
  };

  Host* host_;
  Application* app_;
  std::vector<std::string> said_;
  // The screen as last sent, and what its description was made from.
  std::vector<AccessNode> nodes_;
  std::vector<std::uintptr_t> state_;
  std::vector<std::uintptr_t> nextState_;
  std::vector<Seen> seen_;
  std::uint64_t loads_ = 0;
  bool interstitial_ = false;
  bool closable_ = false;
  std::string focus_;
  bool started_ = false;
};

}  // namespace halka::platform::host
