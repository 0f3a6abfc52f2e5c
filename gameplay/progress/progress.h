// The player's progress that outlives scenes and runs: the records (records.h) and the unfinished
// board (saved_board.h), each kept in its own document (Application::records(), board(): a file
// on the desktop, a localStorage item on the web), apart from the settings store, which the menu's
// quit clears.
//
// One Progress lives for the whole run: the game's scene registration creates it, reads both
// documents once and applies the theme the records keep, and every scene that needs it gets a
// reference. Each change is written through at once, whole, so a killed process loses at most the
// change being written. Progress also carries one request from the menu (or the puzzle list) to
// the next board scene: that the board go on from the saved one (takeRestore). Every board is
// started through the replay path of the settings keys ("OyunSayi" and the replay marker), so a
// board that goes on or a puzzle picked from the list starts exactly as a replayed one does.
//
// It reports itself in the state dump as "records" and "saved". Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gameplay/model/level.h"
#include "gameplay/progress/free_puzzle.h"
#include "gameplay/progress/records.h"
#include "gameplay/progress/saved_board.h"
#include "platform/core/application.h"

namespace halka {

class BoardInfo;

inline constexpr std::string_view kPuzzlesScene = "Puzzles";
// The board of a puzzle of no level (generated, daily, shared).
inline constexpr std::string_view kFreeBoardScene = "BoardScene";

class Progress {
 public:
  // Reads the documents of `app` and applies the theme and the language the records keep. A
  // document read only in part is kept aside before it is next written (TextStore::keepAside),
  // records of a newer version are left as they are (TextStore::holdWrites), and the warning log
  // says so; a kept board of a puzzle the catalogue no longer holds is not gone on with.
  explicit Progress(platform::Application& app);
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  const Records& records() const { return records_; }
  // The board to go on with: unfinished and of the current catalogue; none otherwise.
  const std::optional<SavedBoard>& saved() const { return saved_; }

  // Counts a solve of a puzzle (`seconds` none after the solution was shown or a hint) with the
  // hints it used and forgets the saved board, since a solved board is not one to go on with.
  // Returns whether the time is a new best.
  bool recordSolve(Level level, int puzzle, std::optional<std::int32_t> seconds, int hints = 0);
  // The player's theme and language: in force at once, and kept.
  void chooseTheme(platform::ThemeChoice choice);
  void chooseLanguage(platform::LanguageChoice choice);
  // Whether the player is to be told now that progress cannot be kept: once in the run, after a
  // store first failed (Application::storageFailed).
  bool takeStorageNotice();
  void saveBoard(const SavedBoard& board);

  // Plays puzzle `puzzle` of `level` through the replay path: "OyunSayi", the replay marker, then
  // the level's board scene is loaded.
  void play(Level level, int puzzle);
  // Plays the saved board's puzzle and asks its board to go on from the saved marks and time.
  void continueSaved();
  // For a board that has started puzzle `puzzle` of `level`: the saved board when the request was
  // for it. The request is taken either way, so it never reaches a later board.
  std::optional<SavedBoard> takeRestore(Level level, int puzzle);
  // The same for a board of no level playing `puzzle`.
  std::optional<SavedBoard> takeRestore(const FreePuzzle& puzzle);
  // Counts a solve of a board of no level: a generated puzzle by its size and difficulty, the
  // daily by its date (a shared one is not counted). Returns whether the time is a new best.
  bool recordFreeSolve(const FreePuzzle& puzzle, std::optional<std::int32_t> seconds,
                       int hints = 0);
  // Whether boards dim their done clues; a change is kept.
  bool dimDoneClues() const { return records_.dimDoneClues; }
  void setDimDoneClues(bool on);

  // Plays `puzzle`, of no level, on the free board scene; it stays the free board's puzzle (replay
  // plays it again) until another is played.
  void playFree(FreePuzzle puzzle);
  const FreePuzzle* freePuzzle() const { return free_ ? &*free_ : nullptr; }
  // The size and difficulty of the next generated puzzle, as MorePuzzles last chose them.
  GeneratedChoice& generatedChoice() { return choice_; }

  // The board on screen, for the state dump's "puzzle": a board's info tells it when it starts
  // (`now`) and when it ends (`gone`, which is forgotten only if it is still the one shown).
  void showing(const BoardInfo* now, const BoardInfo* gone) {
    if (now || current_ == gone) current_ = now;
  }
  // The state dump's "puzzle": the board on screen's puzzle, or null.
  std::string puzzleJson() const;

  // The state dump's "records": {"easy": {"0": {"solved": true, "best": 42, "solves": 1,
  // "hints": 0}, …},
  // "hard": {…}}, solved puzzles only, best null when none; and "saved": {"level": "easy",
  // "index": 12} or null.
  std::string recordsJson() const;
  std::string savedJson() const;

 private:
  void keepRecords();
  void forgetSaved();

  platform::Application& app_;
  Records records_;
  std::optional<SavedBoard> saved_;
  bool restoreRequested_ = false;
  std::optional<FreePuzzle> free_;
  GeneratedChoice choice_;
  const BoardInfo* current_ = nullptr;
  bool storageNoticeGiven_ = false;
};

}  // namespace halka
