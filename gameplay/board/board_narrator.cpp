/*
 * Turns the state of a board into speech. Start gives the tiles and clue fields accessible cells
 * whose names come from callbacks, so a name is put together from the Board's marks when it is
 * read; a change only has to invalidate the cells it touches and announce itself. The wording of
 * places does not depend on marks and is cached until the language changes. The scene must call
 * serve before Start, because serve sets the board, sizes clueFields and subscribes to the Board's
 * changes.
 */
#include "gameplay/board/board_narrator.h"

#include "shell/clock_text.h"
#include "shell/zaman_goster.h"

namespace halka {
namespace {

// Rows count from 0, so 0 is A and 2 is C; the result is a letter only for 0 to 25.
std::string rowLetter(int letter) {
  return std::string(1, static_cast<char>('A' + letter));
}

}  // namespace

// The singular is chosen by the number's text being exactly "1", so zero takes the plural: parts
// "1" and "0" give the one-minute wording and the plural for seconds.
std::string BoardNarrator::spokenClock(platform::Language language, float elapsed) {
  const ClockParts parts = clockParts(elapsed);
  const auto part = [language](const std::string& number, Text one, Text many) {
    return fill(text(language, number == "1" ? one : many), {number});
  };
  return part(parts.minutes, Text::SpokenOneMinute, Text::SpokenMinutes) + " " +
         part(parts.seconds, Text::SpokenOneSecond, Text::SpokenSeconds);
}

void BoardNarrator::Start() {
  if (!board_) return;
  const BoardGeometry& g = board_->board().geometry();
  gameObject().addAccessible(platform::Role::Grid, gridName());
  for (int cell = 0; cell < g.cellCount(); ++cell) {
    if (platform::GameObject* field = clueFields[cell]) {
      // Cells take odd rows and odd columns, and the edges fill the places between them. Letters
      // count from 0 and digits from 1, so cell B3 (letter 1, digit 3) is at row 3, column 5, its
      // top edge at row 2, column 5 and its left edge at row 3, column 4. Both formulas must
      // change together, or the edges no longer lie beside their cells.
      field
          ->addAccessible(platform::Role::Cell, std::string(), 2 * g.cellLetter(cell) + 1,
                          2 * g.cellDigit(cell) - 1)
          .setNamer([this, cell] { return cellName(cell); });
    }
  }
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    platform::GameObject* tile = board_->kenarlar[e];
    if (!tile) continue;
    const EdgeCoord c = g.edgeCoord(e);
    const bool across = c.orientation == Orientation::Horizontal;
    // The fixed name is left empty because the namer supplies it on reading.
    tile->addAccessible(platform::Role::Cell, std::string(),
                        across ? 2 * c.letter : 2 * c.letter + 1,
                        across ? 2 * c.digit - 1 : 2 * (c.digit - 1))
        .setNamer([this, e] { return edgeName(e); });
  }
  // The pen has a fixed name and no namer, so penChanged and the language change must set it
  // again.
  if (pen) pen->addAccessible(platform::Role::Button, penName());
  if (board_->cozumPanelim) {
    // Puzzle indexes count from 0, but the spoken number counts from 1.
    board_->cozumPanelim->addAccessible(
        platform::Role::Text,
        say(Text::SpokenSolutionOf, {std::to_string(board_->puzzleIndex() + 1)}));
  }
  // A new language: every name is read again in it.
  app().scene()->onRestyle([this] {
    // The cached places are in the old language and must go before replaced invalidates the names,
    // or the next reading would bring the old words back.
    cellPlaces_.clear();
    edgePlaces_.clear();
    if (gameObject().accessible()) gameObject().accessible()->setName(gridName());
    if (pen && pen->accessible()) pen->accessible()->setName(penName());
    replaced();
  });
  app().announce(gridName());
}

// Returning false leaves every other key to other handlers.
bool BoardNarrator::OnKey(const platform::Key& key) {
  if (!board_ || key != platform::Key::letter('T')) return false;
  std::string said = say(Text::SpokenTime, {spokenClock(app().language(), elapsed())});
  if (clock && clock->finished) said += say(Text::SpokenStopped);
  app().announce(std::move(said));
  return true;
}

// A mark also alters the names of the cells beside it, since those count lines and crosses. An
// edge on the border has only one such cell, and the other index is negative. The change is
// announced before its mistakes, so that the listener hears the cause first.
void BoardNarrator::markChanged(EdgeIndex edge, Mark) {
  if (platform::GameObject* tile = board_->kenarlar[edge]; tile && tile->accessible()) {
    tile->accessible()->invalidate();
  }
  const EdgeCells beside = board_->board().geometry().edgeCells(edge);
  for (const int cell : {beside.first, beside.second}) {
    if (cell >= 0 && clueFields[cell] && clueFields[cell]->accessible()) {
      clueFields[cell]->accessible()->invalidate();
    }
  }
  app().announce(edgeName(edge));
  announceNewMistakes();
}

// Only marks names as out of date and announces nothing, so it also serves for a change of
// language.
void BoardNarrator::replaced() {
  for (platform::GameObject* tile : board_->kenarlar) {
    if (tile && tile->accessible()) tile->accessible()->invalidate();
  }
  for (platform::GameObject* field : clueFields) {
    if (field && field->accessible()) field->accessible()->invalidate();
  }
}

void BoardNarrator::penChanged() {
  if (!pen || !pen->accessible()) return;
  pen->accessible()->setName(penName());
  app().announce(penName());
}

// BravoGoster stops the clock before it marks the board solved, so this is the final time.
void BoardNarrator::solved() {
  app().announce(say(Text::SpokenSolvedIn, {spokenClock(app().language(), elapsed())}));
}

void BoardNarrator::solutionShown() {
  app().announce(say(Text::SpokenSolution));
}

float BoardNarrator::elapsed() const {
  // What the clock's label shows: the time of its latest running frame.
  return clock ? clock->t : 0;
}

// The list gets its full size on first use, so filling one place never moves another, and a
// returned reference holds until the language changes and the cache is cleared.
const std::string& BoardNarrator::cellPlace(int cell) const {
  const BoardGeometry& g = board_->board().geometry();
  if (cellPlaces_.empty()) cellPlaces_.resize(static_cast<std::size_t>(g.cellCount()));
  std::string& place = cellPlaces_[static_cast<std::size_t>(cell)];
  if (place.empty()) {
    place =
        say(Text::SpokenCell, {rowLetter(g.cellLetter(cell)), std::to_string(g.cellDigit(cell))});
  }
  return place;
}

// An edge between two cells could be named from either, so one rule decides: a horizontal edge is
// the top of the cell below it and a vertical one the left of the cell to its right. Only the last
// grid lines lack such a cell. With n = 5, the horizontal edge at letter 5 becomes the bottom of
// row E, and the vertical edge at digit 6 the right of column 5.
const std::string& BoardNarrator::edgePlace(EdgeIndex e) const {
  const BoardGeometry& g = board_->board().geometry();
  if (edgePlaces_.empty()) edgePlaces_.resize(static_cast<std::size_t>(g.edgeCount()));
  std::string& place = edgePlaces_[static_cast<std::size_t>(e)];
  if (!place.empty()) return place;
  const EdgeCoord c = g.edgeCoord(e);
  const int n = g.cellsPerSide();
  if (c.orientation == Orientation::Horizontal) {
    const bool top = c.letter < n;
    place = say(top ? Text::SpokenTopOf : Text::SpokenBottomOf,
                {cellPlace(g.cellIndex(top ? c.letter : n - 1, c.digit))});
  } else {
    const bool left = c.digit <= n;
    place = say(left ? Text::SpokenLeftOf : Text::SpokenRightOf,
                {cellPlace(g.cellIndex(c.letter, left ? c.digit : n))});
  }
  return place;
}

// Applies the same rule to grid points: each is the top left corner of a cell unless it lies on
// the last line in either direction. With n = 5, letter 5 and digit 6 give the bottom right corner
// of row E, column 5.
std::string BoardNarrator::cornerPlace(int point) const {
  const BoardGeometry& g = board_->board().geometry();
  const GridPoint p = g.point(point);
  const int n = g.cellsPerSide();
  const bool top = p.letter < n;
  const bool left = p.digit <= n;
  const Text corner = top ? (left ? Text::SpokenTopLeft : Text::SpokenTopRight)
                          : (left ? Text::SpokenBottomLeft : Text::SpokenBottomRight);
  return say(corner, {cellPlace(g.cellIndex(top ? p.letter : n - 1, left ? p.digit : n))});
}

std::string BoardNarrator::markName(Mark mark) const {
  switch (mark) {
    case Mark::Line:
      return say(Text::SpokenLine);
    case Mark::Cross:
      return say(Text::SpokenCross);
    case Mark::Blank:
      break;
  }
  return say(Text::SpokenBlank);
}

std::string BoardNarrator::edgeName(EdgeIndex e) const {
  const std::string& place = edgePlace(e);
  const std::string mark = markName(board_->board().mark(e));
  std::string name;
  // The 2 is the length of the separator, so the name is built with a single allocation at most.
  name.reserve(place.size() + 2 + mark.size());
  return name.append(place).append(": ").append(mark);
}

// A negative clue means the cell has none, while 0 is a real clue and is spoken. The singular
// wording is used for exactly one line or cross, so none takes the plural.
std::string BoardNarrator::cellName(int cell) const {
  const Board& board = board_->board();
  int lines = 0, crosses = 0;
  for (const EdgeIndex e : board.geometry().cellSides(cell).all()) {
    lines += board.mark(e) == Mark::Line;
    crosses += board.mark(e) == Mark::Cross;
  }
  const int clue = board.state().clues[cell];
  const std::string clueText =
      clue < 0 ? say(Text::SpokenNoClue) : say(Text::SpokenClue, {std::to_string(clue)});
  return cellPlace(cell) + ": " + clueText + ", " +
         say(lines == 1 ? Text::SpokenOneLine : Text::SpokenLines, {std::to_string(lines)}) + ", " +
         say(crosses == 1 ? Text::SpokenOneCross : Text::SpokenCrosses, {std::to_string(crosses)});
}

std::string BoardNarrator::gridName() const {
  const int n = board_->board().cellsPerSide();
  const std::string side = std::to_string(n);
  // The side length is passed twice because the sentence has a slot for each dimension.
  return say(Text::SpokenBoard,
             {say(board_->level() == Level::Easy ? Text::SpokenLevelEasy : Text::SpokenLevelHard),
              std::to_string(board_->puzzleIndex() + 1), side, side});
}

std::string BoardNarrator::penName() const {
  return say(Text::SpokenPen, {markName(board_->board().state().pen)});
}

// Speaks only of mistakes that are set now and were not set before the last change. One that
// remains is not repeated, and one that has gone is passed over in silence.
void BoardNarrator::announceNewMistakes() {
  const Board& board = board_->board();
  const Mistakes& now = board.mistakes();
  const Mistakes& before = board.mistakesBefore();
  // Every change of a mark comes here: the words are made only for what is news.
  if (now.dots == before.dots && now.clues == before.clues && now.lines == before.lines) return;
  // Bits set now and clear before: 0110 against 0100 leaves 0010, which is news, while 0100
  // against 0110 leaves nothing. This spares the walk over all points or cells when a mistake was
  // only removed.
  const auto news = [](const auto& is, const auto& was) { return (is & ~was).any(); };
  if (news(now.branches, before.branches) || news(now.deadEnds, before.deadEnds)) {
    for (int p = 0; p < board.geometry().pointCount(); ++p) {
      const auto i = static_cast<std::size_t>(p);
      if (now.branches[i] && !before.branches[i]) {
        app().announce(say(Text::MistakeBranch, {cornerPlace(p)}));
      }
      if (now.deadEnds[i] && !before.deadEnds[i]) {
        app().announce(say(Text::MistakeDeadEnd, {cornerPlace(p)}));
      }
    }
  }
  if (news(now.tooManyLines, before.tooManyLines) ||
      news(now.tooManyCrosses, before.tooManyCrosses)) {
    for (int cell = 0; cell < board.geometry().cellCount(); ++cell) {
      const auto i = static_cast<std::size_t>(cell);
      const bool lines = now.tooManyLines[i] && !before.tooManyLines[i];
      const bool crosses = now.tooManyCrosses[i] && !before.tooManyCrosses[i];
      // The clue and place texts are made only after this test, for the few cells with news; a
      // cell can have both kinds at once and then gets two announcements.
      if (!lines && !crosses) continue;
      const std::string clue = std::to_string(board.state().clues[cell]);
      const std::string& place = cellPlace(cell);
      if (lines) app().announce(say(Text::MistakeLines, {clue, place}));
      if (crosses) app().announce(say(Text::MistakeCrosses, {clue, place}));
    }
  }
  // The loop is a single flag for the whole board, so it is announced when it first appears and
  // again only after it has been cleared.
  if (now.strayLoop() && !before.strayLoop()) app().announce(say(Text::MistakeLoop));
}

}  // namespace halka
