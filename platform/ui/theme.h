// The palette: every colour the game shows, in one table, and its two tables, light and dark.
//
// Both tables give every text, mark and dot a contrast of at least 4.5:1 against what lies behind
// it (a test computes each from the tables). The player's choice (ThemeChoice) picks one, or
// follows the system's preference; the Application holds the theme in force (Application::theme(),
// setThemeChoice(), setTheme() for a table of a test's own). The scene
// renderer reads it while it draws: the letterbox, the advertising overlay, and the tint of every
// picture, since pictures are drawn in white and a SpriteLook (widgets.h) names the field whose
// colour their white becomes. A scene reads it when it is built, for its texts and backgrounds;
// the board clock reads it when it turns to its finished colour; a scene takes a new theme's
// colours when the theme changes (Scene::onRestyle). The build reads kLightTheme for the solution
// pictures, and a test holds the web page's colours (web/index.html, its manifest) to the page
// fields of both tables. Values only: a theme is copied, never shared.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/types.h"

namespace halka::platform {

struct Theme {
  // The screen around the reference layout, and the screens' own background.
  Color letterbox;
  Color paper;
  // Texts: body text and small captions; titles and the celebration's word; the clue digits; the
  // captions inside the wide buttons; the board clock once the puzzle is solved.
  Color ink;
  Color accent;
  Color clue;
  Color buttonText;
  Color finishedClock;
  // The board's marks and grid: a lined edge, a crossed edge, the grid dots, the faint mark of an
  // edge that is still blank (its picture is faint itself; this is the colour it is faint in).
  Color line;
  Color cross;
  Color dot;
  Color guide;
  // A mistake on the board: the dot, the clue or the loop's lines shown in it. It must read
  // against the paper (a contrast of at least 4.5 : 1) and differ from the cross.
  Color error;
  // Buttons: the face, beneath the outline and icon drawn in the accent colour.
  Color buttonFace;
  // The celebration panel's veil over the board, and its sparks.
  Color veil;
  Color particle;
  // The advertising overlay: the banner strip and its text; the interstitial's screen, title,
  // hint, close button and the mark on it.
  Color banner;
  Color bannerText;
  Color interstitial;
  Color interstitialTitle;
  Color interstitialHint;
  Color closeButton;
  Color closeMark;
  // The web page around the canvas: its background (and the browser's bar), and the screen shown
  // once the game has quit, with its button.
  Color page;
  Color pageText;
  Color pageButton;
  Color pageButtonText;

  friend constexpr bool operator==(const Theme&, const Theme&) = default;
};

// A colour given as eight-bit channels, as pictures and style sheets write it.
constexpr Color rgb8(int r, int g, int b, float a = 1) {
  return {static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255, a};
}

// "#rrggbb", each channel rounded to eight bits as the painters round it; alpha is left out.
inline std::string hexRgb(Color c) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  for (const float v : {c.r, c.g, c.b}) {
    const auto byte = static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    text += kDigits[byte / 16];
    text += kDigits[byte % 16];
  }
  return text;
}

// The advertising overlay is the same in both themes: an advertisement's own look, not the game's.
namespace overlay {
inline constexpr Color kBannerText{0.92f, 0.92f, 0.92f, 1};
inline constexpr Color kInterstitial{0.06f, 0.07f, 0.09f, 0.94f};
inline constexpr Color kTitle{1, 1, 1, 1};
inline constexpr Color kHint{0.75f, 0.76f, 0.80f, 1};
inline constexpr Color kCloseButton{0.95f, 0.95f, 0.95f, 1};
}  // namespace overlay

// Colours the light theme gives to several fields.
namespace light {
inline constexpr Color kInk{0.13f, 0.14f, 0.18f, 1};
inline constexpr Color kAccent{0.16f, 0.42f, 0.75f, 1};
inline constexpr Color kNavy = rgb8(0x20, 0x30, 0x4a);
}  // namespace light

inline constexpr Theme kLightTheme{
    .letterbox = {0.88f, 0.87f, 0.83f, 1},
    .paper = {0.97f, 0.96f, 0.93f, 1},
    .ink = light::kInk,
    .accent = light::kAccent,
    .clue = {0, 0, 0, 1},
    .buttonText = {0, 0, 0, 1},
    // Opaque red: large text, which needs 3:1, and red gives 3.7:1 on the paper.
    .finishedClock = {1, 0, 0, 1},
    .line = light::kInk,
    .cross = rgb8(0xc2, 0x3b, 0x3b),
    .dot = light::kInk,
    .guide = light::kInk,
    .error = rgb8(0xc2, 0x18, 0x5b),
    .buttonFace = rgb8(0xe6, 0xee, 0xfa),
    .veil = {1, 1, 1, 0.85f},
    .particle = light::kAccent,
    .banner = {0.16f, 0.17f, 0.20f, 1},
    .bannerText = overlay::kBannerText,
    .interstitial = overlay::kInterstitial,
    .interstitialTitle = overlay::kTitle,
    .interstitialHint = overlay::kHint,
    .closeButton = overlay::kCloseButton,
    .closeMark = light::kInk,
    .page = light::kNavy,
    .pageText = {1, 1, 1, 1},
    .pageButton = rgb8(0xf2, 0xb1, 0x34),
    .pageButtonText = light::kNavy,
};

// Colours the dark theme gives to several fields.
namespace dark {
inline constexpr Color kPaper = rgb8(0x16, 0x1a, 0x22);
inline constexpr Color kInk = rgb8(0xe4, 0xe6, 0xeb);
inline constexpr Color kAccent = rgb8(0x8a, 0xb4, 0xf8);
inline constexpr Color kPage = rgb8(0x0e, 0x15, 0x22);
}  // namespace dark

inline constexpr Theme kDarkTheme{
    .letterbox = rgb8(0x0b, 0x0d, 0x12),
    .paper = dark::kPaper,
    .ink = dark::kInk,
    .accent = dark::kAccent,
    .clue = {1, 1, 1, 1},
    .buttonText = {1, 1, 1, 1},
    .finishedClock = {1, 0, 0, 1},
    .line = dark::kInk,
    .cross = rgb8(0xff, 0x8a, 0x80),
    .dot = rgb8(0xc8, 0xcc, 0xd4),
    .guide = dark::kInk,
    .error = rgb8(0xf4, 0x8f, 0xb1),
    .buttonFace = rgb8(0x24, 0x30, 0x49),
    .veil = rgb8(0x0b, 0x0e, 0x14, 0.85f),
    .particle = dark::kAccent,
    .banner = rgb8(0x2a, 0x2e, 0x37),
    .bannerText = overlay::kBannerText,
    .interstitial = overlay::kInterstitial,
    .interstitialTitle = overlay::kTitle,
    .interstitialHint = overlay::kHint,
    .closeButton = overlay::kCloseButton,
    .closeMark = light::kInk,
    .page = dark::kPage,
    .pageText = {1, 1, 1, 1},
    .pageButton = rgb8(0xf2, 0xb1, 0x34),
    .pageButtonText = dark::kPage,
};

// Which table the player wants: the system's preference (light where it says nothing), or one of
// the two whatever the system says. The menu's theme button goes through them in this order.
enum class ThemeChoice : unsigned char { System, Light, Dark };

inline constexpr const Theme& themeFor(ThemeChoice choice, bool systemPrefersDark) {
  const bool dark =
      choice == ThemeChoice::Dark || (choice == ThemeChoice::System && systemPrefersDark);
  return dark ? kDarkTheme : kLightTheme;
}

inline constexpr ThemeChoice nextThemeChoice(ThemeChoice choice) {
  switch (choice) {
    case ThemeChoice::System:
      return ThemeChoice::Light;
    case ThemeChoice::Light:
      return ThemeChoice::Dark;
    case ThemeChoice::Dark:
      break;
  }
  return ThemeChoice::System;
}

// "system", "light", "dark": the names of the command line, the driver and the kept records.
inline constexpr std::string_view themeChoiceName(ThemeChoice choice) {
  switch (choice) {
    case ThemeChoice::Light:
      return "light";
    case ThemeChoice::Dark:
      return "dark";
    case ThemeChoice::System:
      break;
  }
  return "system";
}

inline constexpr std::optional<ThemeChoice> parseThemeChoice(std::string_view name) {
  for (const ThemeChoice c : {ThemeChoice::System, ThemeChoice::Light, ThemeChoice::Dark}) {
    if (themeChoiceName(c) == name) return c;
  }
  return std::nullopt;
}

}  // namespace halka::platform
