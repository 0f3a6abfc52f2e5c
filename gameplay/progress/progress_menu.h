// The main menu's part in the player's progress (MenuProgress): the Continue button, shown only
// while an unfinished board is saved, which goes on with it; the Puzzles button, which opens the
// puzzle list; the Theme button, which goes from the system's theme to light, dark and back, and
// the Language button, which goes from the system's language to English, Turkish and back, both
// kept with the records and named for a screen reader by their caption ("Theme: dark"); how many
// puzzles of each level are solved; and, once in a run after a store has failed, the notice that
// progress cannot be saved, shown while the menu is and said to a screen reader.
//
// The menu scene wires the references and calls refresh() whenever the language or the theme
// changes; every operation is bound to a button, and one that changes scene makes the load its
// last step. Main thread only.
#pragma once

#include <string>

#include "gameplay/progress/progress.h"
#include "gameplay/progress/puzzle_choice.h"
#include "gameplay/progress/puzzle_maker.h"
#include "shell/texts.h"

namespace halka {

class MenuProgress final : public platform::Behaviour {
 public:
  Progress* progress = nullptr;
  // The Continue, Theme and Language buttons with the captions of the last two, the two levels'
  // solved counts and the storage notice.
  platform::GameObject* continueButton = nullptr;
  platform::GameObject* themeButton = nullptr;
  platform::Label* themeCaption = nullptr;
  platform::GameObject* languageButton = nullptr;
  platform::Label* languageCaption = nullptr;
  platform::Label* solvedEasy = nullptr;
  platform::Label* solvedHard = nullptr;
  platform::GameObject* storageNotice = nullptr;
  // The daily puzzle's streak, and the maker of the daily and of a shared link the run started
  // with.
  platform::Label* streak = nullptr;
  PuzzleMaker* maker = nullptr;

  void Start() override {
    tellStorage();
    if (auto link = app().takeStartLink(); link && maker) maker->open(*link);
  }

  void Continue() {
    if (progress) progress->continueSaved();
  }
  void Puzzles() { app().loadScene(kPuzzlesScene); }
  void MorePuzzles() { app().loadScene(kMorePuzzlesScene); }
  // Today's daily puzzle, made and played.
  void Daily() {
    if (maker) maker->makeDaily(app().today());
  }
  void NextTheme() {
    if (!progress) return;
    progress->chooseTheme(platform::nextThemeChoice(app().themeChoice()));
    tellStorage();
  }
  void NextLanguage() {
    if (!progress) return;
    progress->chooseLanguage(platform::nextLanguageChoice(app().languageChoice()));
    tellStorage();
  }

  // Sets the captions and counts for the language, the theme choice and the records in force.
  void refresh() {
    if (!progress) return;
    const platform::Language language = app().language();
    if (continueButton) continueButton->setActive(progress->saved().has_value());
    caption(themeButton, themeCaption, text(language, themeText(app().themeChoice())));
    caption(languageButton, languageCaption, text(language, languageText(app().languageChoice())));
    showCount(solvedEasy, Level::Easy, language);
    showCount(solvedHard, Level::Hard, language);
    if (streak) {
      const int days = progress->records().dailyStreak(app().today());
      streak->setText(days == 0   ? std::string()
                      : days == 1 ? std::string(text(language, Text::OneDayStreak))
                                  : fill(text(language, Text::Streak), {std::to_string(days)}));
    }
    if (storageNotice) storageNotice->setActive(noticeShown_);
  }

 private:
  static void caption(platform::GameObject* button, platform::Label* label, std::string_view text) {
    if (label) label->setText(std::string(text));
    if (button && button->accessible()) button->accessible()->setName(std::string(text));
  }

  void showCount(platform::Label* label, Level level, platform::Language language) const {
    if (!label) return;
    label->setText(fill(text(language, Text::SolvedCount),
                        {std::to_string(progress->records().solvedCount(level)),
                         std::to_string(levelTable(level).puzzles)}));
  }

  // Shows the storage notice, when the player is to be told now.
  void tellStorage() {
    if (noticeShown_ || !progress || !progress->takeStorageNotice()) return;
    noticeShown_ = true;
    if (!storageNotice) return;
    storageNotice->setActive(true);
    app().announce(std::string(text(app().language(), Text::CannotSave)));
  }

  bool noticeShown_ = false;
};

}  // namespace halka
