// The table of texts and the languages: every text in both languages, a blank filled in, the
// language of a locale or a browser's tag, and the screens in the language in force, a change of
// language or theme taking effect on the screen shown without losing its state.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gameplay/board/board_controller.h"
#include "platform/core/language.h"
#include "shell/texts.h"
#include "shell/zaman_goster.h"
#include "tests/game_fixture.h"

namespace halka {
namespace {

using platform::Language;
using testing::Game;

TEST(Texts, EveryTextHasBothLanguagesAndOnlyNamesAreTheSameInBoth) {
  // The game's name, a symbol and two blanks need no translation, and two months' short names are
  // the same in both.
  const std::set<Text> shared = {Text::MenuTitle,    Text::PuzzleSolvedMark,
                                 Text::ChosenOption, Text::BoardTitleGenerated,
                                 Text::MonthMar,     Text::MonthMay};
  for (int i = 0; i < static_cast<int>(Text::Count); ++i) {
    const auto id = static_cast<Text>(i);
    const std::string_view english = text(Language::English, id);
    const std::string_view turkish = text(Language::Turkish, id);
    EXPECT_FALSE(english.empty()) << i;
    EXPECT_FALSE(turkish.empty()) << i;
    EXPECT_EQ(english == turkish, shared.count(id) == 1) << english;
  }
  EXPECT_EQ(text(Language::Turkish, Text::Count), "");
}

TEST(Texts, FillReplacesEachBlankInTurn) {
  EXPECT_EQ(fill("Solved {} / {}", {"3", "70"}), "Solved 3 / 70");
  EXPECT_EQ(fill("{}{}", {"a", "b"}), "ab");
  EXPECT_EQ(fill("no blanks", {"x"}), "no blanks");
  EXPECT_EQ(fill("{} and {}", {"one"}), "one and {}");
  EXPECT_EQ(fill("", {}), "");
}

TEST(Languages, ALocaleOrATagIsTurkishOnlyWhenItsLanguageIsTr) {
  const std::pair<const char*, Language> cases[] = {
      {"tr_TR.UTF-8", Language::Turkish},
      {"tr-TR", Language::Turkish},
      {"TR", Language::Turkish},
      {"tr", Language::Turkish},
      {"tr@latin", Language::Turkish},
      {"tr.UTF-8", Language::Turkish},
      {"en_US.UTF-8", Language::English},
      {"en-GB", Language::English},
      {"C", Language::English},
      {"POSIX", Language::English},
      {"", Language::English},
      {"trk", Language::English},
      {"de_DE", Language::English},
      {"t", Language::English},
  };
  for (const auto& [locale, expected] : cases) {
    EXPECT_EQ(platform::languageOfLocale(locale), expected) << locale;
  }
  EXPECT_EQ(platform::parseLanguage("tr"), Language::Turkish);
  EXPECT_EQ(platform::parseLanguage("en"), Language::English);
  for (const char* bad : {"", "TR", "tr-TR", "de"}) {
    EXPECT_EQ(platform::parseLanguage(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(platform::languageCode(Language::Turkish), "tr");
  EXPECT_EQ(platform::languageCode(Language::English), "en");
}

struct ScreenText {
  const char* scene;
  const char* object;
  const char* english;
  const char* turkish;
};

const ScreenText kScreenTexts[] = {
    {"AnaEkran", "LoadTheLevelEasy", "Easy 5×5", "Kolay 5×5"},
    {"AnaEkran", "LoadInfoPage", "How to play", "Nasıl oynanır"},
    {"AnaEkran", "Puzzles", "Puzzles", "Bulmacalar"},
    {"AnaEkran", "Theme", "Theme: system", "Tema: sistem"},
    {"AnaEkran", "SolvedEasy", "Solved 0 / 70", "Çözülen 0 / 70"},
    {"Info", "Line0", "Tap an edge between two dots to draw a line on it.",
     "İki nokta arasındaki kenara dokun, çizgi çizilsin."},
    {"Info", "AnaMenuyeGit", "Back", "Geri"},
    {"SampleScene", "PenCaption", "Line", "Çizgi"},
    {"SampleScene", "UndoCaption", "Undo", "Geri al"},
    {"SampleScene", "BravoText", "Solved!", "Çözüldü!"},
    {"SampleSceneHard", "SonucGosterKapat", "Close", "Kapat"},
    {"Puzzles", "PuzzleTabHard", "Hard 6×6", "Zor 6×6"},
};

TEST(Languages, EveryScreenSpeaksTheLanguageInForce) {
  for (const Language language : {Language::English, Language::Turkish}) {
    Game game;
    game.app.setLanguage(language);
    for (const ScreenText& t : kScreenTexts) {
      game.load(t.scene);
      EXPECT_EQ(game.text(t.object), language == Language::English ? t.english : t.turkish)
          << t.scene << " " << t.object;
    }
  }
}

TEST(Languages, AChangeOfLanguageOrThemeRestylesTheBoardOnScreenAndKeepsItsState) {
  Game game;
  testing::replay(game, 0);
  game.load("SampleScene");
  game.wait(3);
  game.tap("b32KP");
  game.tap("SonucGoster");
  game.tap("SonucGosterKapat");
  game.app.setLanguage(Language::Turkish);
  EXPECT_EQ(game.text("PenCaption"), "Çizgi");
  EXPECT_EQ(game.text("LoadTheGameCaption"), "Geri");
  EXPECT_EQ(game.sprite("b32KP"), "line");
  EXPECT_EQ(game.text("gecenZaman"), "0:3");

  game.app.setThemeChoice(platform::ThemeChoice::Dark);
  const platform::Theme& dark = platform::kDarkTheme;
  EXPECT_EQ(game.object("Background").image()->color(), dark.paper);
  EXPECT_EQ(game.object("a1IF").textField()->style.color, dark.clue);
  EXPECT_EQ(game.object("PenCaption").label()->color(), dark.ink);
  // The stopped clock stays in its finished colour, the dark table's.
  EXPECT_EQ(game.object("gecenZaman").label()->color(), dark.finishedClock);
  EXPECT_EQ(game.sprite("b32KP"), "line");
  EXPECT_TRUE(game.single<ZamanGosterSimple>().finished);
}

}  // namespace
}  // namespace halka
