// The theme tables: every text, mark and dot of both stands out from what lies behind it by at
// least 4.5:1; the choice picks the table; colours as style sheets and pictures write them; and
// the web page (its style sheet, its browser colour, its manifest) painted in the page colours of
// the two tables, and in no colour the tables do not hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "platform/ui/theme.h"

namespace halka::platform {
namespace {

const std::filesystem::path kWeb = HALKA_WEB_DIR;

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  EXPECT_TRUE(in) << file;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// "#abc" as "#aabbcc", lower case.
std::string longHex(std::string hex) {
  for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (hex.size() == 4) return {'#', hex[1], hex[1], hex[2], hex[2], hex[3], hex[3]};
  return hex;
}

// The colour a CSS rule of `selector` gives `property`, empty when it gives none.
std::string cssColour(const std::string& sheet, const std::string& selector,
                      const std::string& property) {
  const std::regex rule("(^|[}\\s])" + selector + "\\s*\\{([^}]*)\\}");
  std::smatch found;
  if (!std::regex_search(sheet, found, rule)) return {};
  const std::string block = found[2];
  const std::regex declaration("(^|[;{\\s])" + property + "\\s*:\\s*(#[0-9a-fA-F]{3,6})\\b");
  if (!std::regex_search(block, found, declaration)) return {};
  return longHex(found[2]);
}

// ---- Contrast, as WCAG 2 measures it ------------------------------------------------------------

double linear(float channel) {
  const double c = channel;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Color c) {
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(Color a, Color b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `top` with its alpha laid over the opaque `under`.
Color over(Color top, Color under) {
  const auto mix = [&](float t, float u) { return t * top.a + u * (1 - top.a); };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 1};
}

struct Pair {
  const char* what;
  Color Theme::*front;
  // What lies behind: a field, or (under) a veil laid over a field.
  Color Theme::*back;
  Color Theme::*veil = nullptr;
  // Large text (at least 24 CSS pixels on a phone) needs 3:1, every other text and mark 4.5:1.
  double least = 4.5;
};

// Every text, mark and dot the player reads, and what it is drawn on. Left out, as decoration: the
// faint guide of a blank edge (drawn at an eighth of its colour on purpose), the sparks, and the
// dimmed Undo and Redo while they cannot be pressed.
const Pair kPairs[] = {
    {"body text, captions, clock, counts", &Theme::ink, &Theme::paper},
    {"titles", &Theme::accent, &Theme::paper},
    {"clue digits", &Theme::clue, &Theme::paper},
    {"finished clock (large text)", &Theme::finishedClock, &Theme::paper, nullptr, 3.0},
    {"button captions, puzzle tiles", &Theme::buttonText, &Theme::buttonFace},
    {"solved puzzle tiles", &Theme::paper, &Theme::accent},
    {"button outlines and icons", &Theme::accent, &Theme::buttonFace},
    {"celebration word", &Theme::accent, &Theme::paper, &Theme::veil},
    {"celebration time", &Theme::ink, &Theme::paper, &Theme::veil},
    {"lined edge", &Theme::line, &Theme::paper},
    {"crossed edge", &Theme::cross, &Theme::paper},
    {"grid dot", &Theme::dot, &Theme::paper},
    {"banner text", &Theme::bannerText, &Theme::banner},
    {"advertisement title", &Theme::interstitialTitle, &Theme::paper, &Theme::interstitial},
    {"advertisement hint", &Theme::interstitialHint, &Theme::paper, &Theme::interstitial},
    {"close mark", &Theme::closeMark, &Theme::closeButton},
    {"page text", &Theme::pageText, &Theme::page},
    {"page button", &Theme::pageButtonText, &Theme::pageButton},
};

struct Table {
  const char* name;
  const Theme& theme;
};

TEST(Theme, EveryTextMarkAndDotHasAContrastOfAtLeastFourAndAHalf) {
  for (const Table& t : {Table{"light", kLightTheme}, Table{"dark", kDarkTheme}}) {
    double least = 100;
    const char* weakest = "";
    for (const Pair& p : kPairs) {
      const Color back = p.veil ? over(t.theme.*p.veil, t.theme.*p.back) : Color(t.theme.*p.back);
      const double ratio = contrast(t.theme.*p.front, back);
      EXPECT_GE(ratio, p.least) << t.name << ": " << p.what;
      if (ratio < least) {
        least = ratio;
        weakest = p.what;
      }
    }
    std::cout << "[          ] " << t.name << ": least contrast " << least << ":1 (" << weakest
              << ")\n";
  }
  // The formula itself: black on white is 21:1, #ff0000 on white 4.0:1 (3.998).
  EXPECT_NEAR(contrast({0, 0, 0, 1}, {1, 1, 1, 1}), 21, 1e-9);
  EXPECT_NEAR(contrast({1, 0, 0, 1}, {1, 1, 1, 1}), 3.998, 0.001);
}

TEST(Theme, TheFinishedClockIsOpaqueRedInEveryTheme) {
  for (const Theme* t : {&kLightTheme, &kDarkTheme}) {
    EXPECT_EQ(t->finishedClock, (Color{1, 0, 0, 1}));
    EXPECT_NE(hexRgb(t->finishedClock), hexRgb(t->ink));
  }
}

TEST(Theme, TheChoicePicksTheTable) {
  using enum ThemeChoice;
  struct Case {
    ThemeChoice choice;
    bool systemDark;
    const Theme* expected;
  };
  const Case cases[] = {{System, false, &kLightTheme}, {System, true, &kDarkTheme},
                        {Light, false, &kLightTheme},  {Light, true, &kLightTheme},
                        {Dark, false, &kDarkTheme},    {Dark, true, &kDarkTheme}};
  for (const Case& c : cases) {
    EXPECT_EQ(&themeFor(c.choice, c.systemDark), c.expected)
        << themeChoiceName(c.choice) << " " << c.systemDark;
  }
  EXPECT_EQ(nextThemeChoice(System), Light);
  EXPECT_EQ(nextThemeChoice(Light), Dark);
  EXPECT_EQ(nextThemeChoice(Dark), System);
  for (const ThemeChoice c : {System, Light, Dark}) {
    EXPECT_EQ(parseThemeChoice(themeChoiceName(c)), c);
  }
  for (const char* bad : {"", "Dark", "auto", "dark ", "light\n"}) {
    EXPECT_EQ(parseThemeChoice(bad), std::nullopt) << bad;
  }
}

TEST(Theme, HexRgbRoundsEachChannelToEightBits) {
  EXPECT_EQ(hexRgb({0.13f, 0.14f, 0.18f, 1}), "#21242e");
  EXPECT_EQ(hexRgb(rgb8(0xd2, 0x3c, 0x3c)), "#d23c3c");
  EXPECT_EQ(hexRgb({0, 1, 0.5f, 0.2f}), "#00ff80");
  EXPECT_EQ(hexRgb({-1, 2, 1, 1}), "#00ffff");
}

TEST(Theme, MistakesReadAgainstThePaperAndDifferFromTheCross) {
  for (const Theme* theme : {&kLightTheme, &kDarkTheme}) {
    EXPECT_GE(contrast(theme->error, theme->paper), 4.5);
    EXPECT_NE(hexRgb(theme->error), hexRgb(theme->cross));
    EXPECT_NE(hexRgb(theme->error), hexRgb(theme->line));
  }
}

TEST(Theme, TheWebPageIsPaintedInThePageColoursOfBothTables) {
  const std::string page = readFile(kWeb / "index.html");
  struct Case {
    const char* selector;
    const char* property;
    Color expected;
  };
  // The light page, and the dark one under the class the game (or, before it runs, the page from
  // the system's preference) sets on <html>; the closed screen, and the one that says the game
  // could not load.
  const Case cases[] = {
      {"html, body", "background", kLightTheme.page},
      {"#closed", "color", kLightTheme.pageText},
      {"#closed button", "background", kLightTheme.pageButton},
      {"#closed button", "color", kLightTheme.pageButtonText},
      {"html\\.dark, html\\.dark body", "background", kDarkTheme.page},
      {"html\\.dark #closed", "color", kDarkTheme.pageText},
      {"html\\.dark #closed button", "background", kDarkTheme.pageButton},
      {"html\\.dark #closed button", "color", kDarkTheme.pageButtonText},
      {"#failed", "color", kLightTheme.pageText},
      {"#failed", "background", kLightTheme.page},
      {"#failed a", "background", kLightTheme.pageButton},
      {"#failed a", "color", kLightTheme.pageButtonText},
      {"html\\.dark #failed", "color", kDarkTheme.pageText},
      {"html\\.dark #failed", "background", kDarkTheme.page},
      {"html\\.dark #failed a", "background", kDarkTheme.pageButton},
      {"html\\.dark #failed a", "color", kDarkTheme.pageButtonText},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cssColour(page, c.selector, c.property), hexRgb(c.expected))
        << c.selector << " { " << c.property << " }";
  }
  // The browser's colour before the game sets its own, and the installed app's: the light page.
  std::smatch found;
  ASSERT_TRUE(std::regex_search(
      page, found, std::regex("<meta name=\"theme-color\" content=\"(#[0-9a-fA-F]{3,6})\">")));
  EXPECT_EQ(longHex(found[1]), hexRgb(kLightTheme.page));

  const std::string manifest = readFile(kWeb / "manifest.webmanifest");
  for (const char* key : {"background_color", "theme_color"}) {
    ASSERT_TRUE(std::regex_search(
        manifest, found,
        std::regex(std::string("\"") + key + "\"\\s*:\\s*\"(#[0-9a-fA-F]{3,6})\"")))
        << key;
    EXPECT_EQ(longHex(found[1]), hexRgb(kLightTheme.page)) << key;
  }

  // Nothing else: a colour added to the page belongs in the tables first.
  std::set<std::string> allowed;
  for (const Theme* t : {&kLightTheme, &kDarkTheme}) {
    for (const Color c : {t->page, t->pageText, t->pageButton, t->pageButtonText}) {
      allowed.insert(hexRgb(c));
    }
  }
  for (const std::string& text : {page, manifest}) {
    const std::regex literal("#[0-9a-fA-F]{6}\\b|#[0-9a-fA-F]{3}\\b|rgba?\\(");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), literal);
         it != std::sregex_iterator(); ++it) {
      EXPECT_TRUE(allowed.count(longHex(it->str()))) << it->str() << " is not a page colour";
    }
  }
}

}  // namespace
}  // namespace halka::platform
