/*
 * Turns the state of the board and of the run's progress into a title, a shareable address, a JSON
 * record and the choice of the next puzzle. Almost every method splits on levelRow(): a non-null
 * row means a catalogue puzzle known by level and index, otherwise the details come from the
 * progress's free puzzle. Start hides the Next button and solved() reveals it. The wired pointers
 * may be null, and each method then does less or nothing.
 */
#include "gameplay/progress/board_info.h"

#include "gameplay/puzzles/catalogue_grades.h"
#include "gameplay/puzzles/puzz_link.h"
#include "shell/texts.h"

namespace halka {
namespace {

// "7×7".
std::string sizeText(int cellsPerSide) {
  const std::string n = std::to_string(cellsPerSide);
  return n + "×" + n;
}

std::string jsonText(std::string_view text) {
  // Only digits, letters and the punctuation of addresses reach here.
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

BoardInfo::~BoardInfo() {
  // Withdraws this object, so that progress does not go on asking a destroyed one for its puzzle.
  if (progress) progress->showing(nullptr, this);
}

void BoardInfo::Start() {
  if (progress) progress->showing(this, nullptr);
  if (nextButton) nextButton->setActive(false);
  refresh();
}

void BoardInfo::refresh() {
  if (!title || !board_) return;
  const platform::Language language = app().language();
  // The values are views, often of temporary strings, which live only until the end of the full
  // expression that calls this.
  const auto say = [language](Text id, std::initializer_list<std::string_view> values) {
    return fill(text(language, id), values);
  };
  const int n = board_->board().cellsPerSide();
  if (board_->levelRow()) {
    // Indices count from 0 and titles from 1, so index 11 is shown as 12.
    title->setText(say(board_->level() == Level::Easy ? Text::BoardTitleEasy : Text::BoardTitleHard,
                       {std::to_string(board_->puzzleIndex() + 1)}));
    return;
  }
  const FreePuzzle* free = progress ? progress->freePuzzle() : nullptr;
  if (!free) return;
  switch (free->source) {
    case PuzzleSource::Daily:
      title->setText(
          say(Text::BoardTitleDaily, {std::to_string(free->date.day) + " " +
                                      std::string(text(language, monthText(free->date.month)))}));
      break;
    case PuzzleSource::Link:
      title->setText(say(Text::BoardTitleLink, {sizeText(n)}));
      break;
    case PuzzleSource::Generated:
    case PuzzleSource::Catalogue:
      // The title names nextDifficulty, the one Next() asks the maker for, while puzzleJson()
      // reports the separate, optional difficulty.
      title->setText(say(
          Text::BoardTitleGenerated,
          {sizeText(n), text(language, difficultyText(static_cast<int>(free->nextDifficulty)))}));
      break;
  }
}

void BoardInfo::solved() {
  if (nextButton) nextButton->setActive(true);
}

void BoardInfo::Next() {
  if (!board_ || !progress) return;
  if (const LevelTable* level = board_->levelRow()) {
    // The level's next puzzle not yet solved, counting on from this one and round.
    const int here = board_->puzzleIndex();
    // Stands when every puzzle of the level is solved: plain succession, wrapping from the last to
    // the first.
    int next = (here + 1) % level->puzzles;
    // The last step comes back to this puzzle itself. With 70 puzzles and here = 68, the
    // candidates are 69, 0, 1 and so on up to 68.
    for (int step = 1; step <= level->puzzles; ++step) {
      const int candidate = (here + step) % level->puzzles;
      if (!progress->records().of(level->level, candidate).solved()) {
        next = candidate;
        break;
      }
    }
    progress->play(level->level, next);
    return;
  }
  const FreePuzzle* free = progress->freePuzzle();
  if (maker && free) maker->makeGenerated(free->nextSize, free->nextDifficulty);
}

std::string BoardInfo::url() const {
  if (!board_) return {};
  const BoardState& state = board_->board().state();
  return puzzle::puzzLinkUrl(state.cellsPerSide, {state.clues.begin(), state.clues.end()});
}

void BoardInfo::Share() {
  const std::string address = url();
  if (address.empty()) return;
  const platform::Application::Shared how = app().share(address);
  if (!note) return;
  const platform::Language language = app().language();
  switch (how) {
    case platform::Application::Shared::Sheet:
      note->setText(std::string(text(language, Text::SharedSheet)));
      break;
    case platform::Application::Shared::Clipboard:
      note->setText(std::string(text(language, Text::SharedClipboard)));
      break;
    case platform::Application::Shared::Shown:
      note->setText(address);
      break;
  }
  // Reads the label back, so it must follow the switch that sets it.
  app().announce(note->text());
  startTask(clearNote(kNoteSeconds));
}

platform::FrameTask BoardInfo::clearNote(float after) {
  // Numbers this note. If a second share comes within the wait, notes_ is 2 when the first task
  // wakes with mine = 1, so it leaves the newer text alone.
  const std::uint64_t mine = ++notes_;
  co_await platform::WaitSeconds{after};
  // A later share's note stays its own time.
  if (mine == notes_ && note) note->setText({});
}

std::string BoardInfo::puzzleJson() const {
  if (!board_) return "null";
  const BoardState& state = board_->board().state();
  // Difficulty and score hold finished JSON, so null goes out unquoted; source is plain text,
  // quoted at the end.
  std::string source = "catalogue", difficulty = "null", score = "null";
  if (const LevelTable* level = board_->levelRow()) {
    if (const auto d = puzzle::catalogueDifficulty(level->level, board_->puzzleIndex())) {
      difficulty = jsonText(difficultyWord(*d));
    }
  } else if (const FreePuzzle* free = progress ? progress->freePuzzle() : nullptr) {
    source = std::string(sourceName(free->source));
    if (free->difficulty) difficulty = jsonText(difficultyWord(*free->difficulty));
    score = std::to_string(free->score);
  }
  std::string clues = "[";
  for (int k = 0; k < state.clues.size(); ++k) {
    if (k) clues += ",";
    // A cell without a clue becomes an empty string, which keeps positions aligned with cells: 3,
    // none, 0 gives ["3","","0"].
    clues += jsonText(clueText(state.clues[k]));
  }
  clues += "]";
  return "{\"source\":" + jsonText(source) + ",\"n\":" + std::to_string(state.cellsPerSide) +
         ",\"difficulty\":" + difficulty + ",\"score\":" + score + ",\"clues\":" + clues +
         ",\"url\":" + jsonText(url()) + "}";
}

}  // namespace halka
