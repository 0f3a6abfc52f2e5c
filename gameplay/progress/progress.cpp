/*
 * Holds the player's records and the one unfinished board in memory and writes them to the
 * application's stores as they change. The constructor reads both, sets aside text it could not
 * fully read, and applies the kept theme and language. Starting a puzzle goes through play() or
 * playFree(), which load a scene; going on with the saved board also raises restoreRequested_,
 * which the matching takeRestore() consumes. A solve updates the records and drops the saved
 * board.
 */
#include "gameplay/progress/progress.h"

#include "gameplay/board/board_controller.h"
#include "gameplay/progress/board_info.h"

namespace halka {

namespace {

std::string lines(int n) {
  return std::to_string(n) + (n == 1 ? " line" : " lines");
}

}  // namespace

Progress::Progress(platform::Application& app) : app_(app) {
  platform::TextStore& kept = app.records();
  // There are three outcomes: a newer format holds all writes for this run, a partly read file is
  // kept aside before it is replaced, and a whole one needs nothing.
  const RecordsReading reading = Records::read(kept.text());
  records_ = reading.records;
  if (reading.newer()) {
    // Its newer kinds of record would be lost to a rewrite in this version's format.
    kept.holdWrites();
    app_.log().warn("records are of a newer version of the game (halka-records " +
                    std::to_string(reading.version) +
                    "): left as they are; this run's records are kept in memory only");
  } else if (!reading.whole()) {
    kept.keepAside();
    std::string why;
    // Both reasons can apply, giving for example "2 lines could not be read, 1 of puzzles that
    // have changed since".
    if (reading.skipped > 0) why = lines(reading.skipped) + " could not be read";
    if (reading.stale > 0) {
      if (!why.empty()) why += ", ";
      why += std::to_string(reading.stale) + " of puzzles that have changed since";
    }
    app_.log().warn("records: " + why + "; the file is kept aside before it is next written");
  }

  int skipped = 0;
  saved_ = parseSavedBoard(app.board().text(), &skipped);
  // Empty text simply means no board was saved. Text that yields no board, or a board with lines
  // skipped, is kept aside; in the second case the board can still be gone on with.
  if (!app.board().text().empty() && (!saved_ || skipped > 0)) {
    app.board().keepAside();
    app_.log().warn(saved_ ? "board: " + lines(skipped) +
                                 " could not be read; the file is kept aside before it is next "
                                 "written"
                           : "board: not of a puzzle of this catalogue, or damaged; not gone on "
                             "with, and kept aside before it is next written");
  }
  app_.setThemeChoice(records_.theme);
  app_.setLanguageChoice(records_.language);
}

bool Progress::recordSolve(Level level, int puzzle, std::optional<std::int32_t> seconds,
                           int hints) {
  const bool best = records_.addSolve(level, puzzle, seconds, hints);
  keepRecords();
  forgetSaved();
  return best;
}

bool Progress::recordFreeSolve(const FreePuzzle& puzzle, std::optional<std::int32_t> seconds,
                               int hints) {
  bool best = false;
  // A puzzle from a link, or a generated one without a difficulty, gets no record and returns
  // false, but its saved board is still dropped below.
  if (puzzle.source == PuzzleSource::Daily) {
    best = records_.addDailySolve(puzzle.date, seconds, hints);
  } else if (puzzle.source == PuzzleSource::Generated && puzzle.difficulty) {
    best =
        records_.addGeneratedSolve(puzzle.puzzle.cellsPerSide, *puzzle.difficulty, seconds, hints);
  }
  keepRecords();
  forgetSaved();
  return best;
}

void Progress::setDimDoneClues(bool on) {
  records_.dimDoneClues = on;
  keepRecords();
}

void Progress::forgetSaved() {
  // With nothing saved the store is left untouched, so text that could not be read is not
  // overwritten from here.
  if (!saved_) return;
  saved_.reset();
  app_.board().write({});
}

void Progress::chooseTheme(platform::ThemeChoice choice) {
  app_.setThemeChoice(choice);
  records_.theme = choice;
  keepRecords();
}

void Progress::chooseLanguage(platform::LanguageChoice choice) {
  app_.setLanguageChoice(choice);
  records_.language = choice;
  keepRecords();
}

bool Progress::takeStorageNotice() {
  // The notice is given at most once for each Progress object, however often storage fails.
  if (!app_.storageFailed() || storageNoticeGiven_) return false;
  storageNoticeGiven_ = true;
  return true;
}

void Progress::saveBoard(const SavedBoard& board) {
  saved_ = board;
  app_.board().write(formatSavedBoard(board));
}

void Progress::play(Level level, int puzzle) {
  // A fresh start cancels any restore asked for earlier, so the scene opens with an empty board.
  restoreRequested_ = false;
  app_.settings().setInt(kPuzzleKey, puzzle);
  app_.settings().setInt(kReplayKey, kReplayMarker);
  app_.loadScene(levelTable(level).boardScene);
}

void Progress::continueSaved() {
  if (!saved_) return;
  if (saved_->free) {
    playFree(*saved_->free);
  } else {
    play(saved_->level, saved_->puzzle);
  }
  // Set after the call and not before, because play() and playFree() both clear it.
  restoreRequested_ = true;
}

std::optional<SavedBoard> Progress::takeRestore(const FreePuzzle& puzzle) {
  // The whole FreePuzzle must be equal, not only its source and size, so marks are never restored
  // onto another puzzle.
  const bool wanted = restoreRequested_ && saved_ && saved_->free && *saved_->free == puzzle;
  // The request is used up even when the puzzle does not match, so it cannot take effect on a
  // later board. The saved board itself stays until it is replaced or forgotten.
  restoreRequested_ = false;
  if (!wanted) return std::nullopt;
  return saved_;
}

std::optional<SavedBoard> Progress::takeRestore(Level level, int puzzle) {
  // A saved free puzzle is ruled out first, since its level and index do not say what was being
  // played.
  const bool wanted = restoreRequested_ && saved_ && !saved_->free && saved_->level == level &&
                      saved_->puzzle == puzzle;
  restoreRequested_ = false;
  if (!wanted) return std::nullopt;
  return saved_;
}

void Progress::playFree(FreePuzzle puzzle) {
  restoreRequested_ = false;
  // The puzzle is stored before the scene is loaded, so that it is in place when the scene asks
  // for it.
  free_ = std::move(puzzle);
  app_.loadScene(kFreeBoardScene);
}

std::string Progress::puzzleJson() const {
  return current_ ? current_->puzzleJson() : "null";
}

std::string Progress::recordsJson() const {
  std::string out = "{";
  for (const Level level : {Level::Easy, Level::Hard}) {
    if (level == Level::Hard) out += ",";
    out += "\"" + std::string(levelName(level)) + "\":{";
    bool first = true;
    for (int i = 0; i < levelTable(level).puzzles; ++i) {
      const PuzzleRecord& r = records_.of(level, i);
      // Unsolved puzzles are left out, so a level with none solved is an empty object. Keys count
      // from 0, and a solve without a best time reads
      // "3":{"solved":true,"best":null,"solves":1,"hints":2}.
      if (!r.solved()) continue;
      if (!first) out += ",";
      first = false;
      out += "\"" + std::to_string(i) + "\":{\"solved\":true,\"best\":" +
             (r.best ? std::to_string(*r.best) : std::string("null")) +
             ",\"solves\":" + std::to_string(r.solves) + ",\"hints\":" + std::to_string(r.hints) +
             "}";
    }
    out += "}";
  }
  return out + "}";
}

std::string Progress::savedJson() const {
  if (!saved_) return "null";
  if (saved_->free) {
    return "{\"source\":\"" + std::string(sourceName(saved_->free->source)) +
           "\",\"n\":" + std::to_string(saved_->free->puzzle.cellsPerSide) + "}";
  }
  return "{\"level\":\"" + std::string(levelName(saved_->level)) +
         "\",\"index\":" + std::to_string(saved_->puzzle) + "}";
}

void Progress::keepRecords() {
  // The whole set of records is formatted and written each time, not just the part that changed.
  app_.records().write(records_.format());
}

}  // namespace halka
