/*
 * Turns an unfinished board into its text document and back. Reading runs in two steps: one pass
 * over the lines gathers raw values without judging them together, then the header decides which
 * of two branches checks those values and builds the board. Because of that, the lines after the
 * header may come in any order, and edge names wait as text until the board's geometry is known. A
 * catalogue puzzle is proved by its fingerprint, a free one by its own clues and loop. Writing
 * mirrors this, with the puzzle's lines first and then the lines both versions share.
 */
#include "gameplay/progress/saved_board.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "gameplay/catalogue/catalogue.h"
#include "gameplay/progress/records.h"
#include "gameplay/puzzles/generator.h"

namespace halka {
namespace {

constexpr std::string_view kHeader = "halka-board 1";
constexpr std::string_view kFreeHeader = "halka-board 2";

// The digit test comes first because from_chars alone would accept a minus sign. A number too long
// for 64 bits comes back as an error and so reads as nothing too. The division is done in double
// before narrowing: "83250" gives 83.25.
std::optional<float> parseSeconds(std::string_view milliseconds) {
  if (milliseconds.empty() ||
      milliseconds.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  const char* end = milliseconds.data() + milliseconds.size();
  const auto [stop, error] = std::from_chars(milliseconds.data(), end, value);
  if (error != std::errc() || stop != end || value > kMaxSavedMilliseconds) return std::nullopt;
  return static_cast<float>(static_cast<double>(value) / 1000);
}

struct MarkLine {
  std::string name;
  Mark mark;
};

}  // namespace

// The result is written into kept documents, so changing the order of the texts, the constants or
// the closing byte would make boards already saved fail their check. The closing byte keeps the
// texts apart: "ab", "c" and "a", "bc" hash differently. A missing text counts as "\x01", so it
// differs from an empty one. `index` must be a puzzle of the level.
std::uint32_t puzzleCheck(Level level, int index) {
  // FNV-1a over the texts, each closed by a byte no text holds.
  std::uint32_t hash = 2166136261u;
  const auto add = [&hash](std::string_view text) {
    for (const char c : text) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 16777619u;
    }
    hash ^= 0xffu;
    hash *= 16777619u;
  };
  const LevelCatalogues& c = catalogues(level);
  for (int i = 0; i < c.clues.columns(); ++i) add(c.clues.at(index, i).value_or("\x01"));
  for (int i = 0; i < c.solutions.columns(); ++i) add(c.solutions.at(index, i).value_or("\x01"));
  return hash;
}

std::optional<SavedBoard> parseSavedBoard(std::string_view document, int* skipped) {
  int ignored = 0;
  // The count is reset at once, so the caller's variable is set even when no board is returned.
  int& unread = skipped ? *skipped : ignored;
  unread = 0;
  bool header = false;
  bool freeHeader = false;
  // A board of no level's own lines.
  std::optional<PuzzleSource> source;
  std::optional<std::int32_t> size;
  std::optional<std::string> clues;
  std::vector<std::string> loop;
  std::optional<puzzle::Difficulty> difficulty;
  std::int32_t score = 0;
  std::optional<platform::Date> date;
  std::optional<std::int32_t> nextSize;
  std::optional<puzzle::Difficulty> nextDifficulty;
  std::optional<Level> level;
  std::optional<std::int32_t> puzzle;
  std::optional<std::string> check;
  float elapsed = 0;
  bool shown = false;
  int hints = 0;
  std::vector<MarkLine> marks;
  bool first = true;
  forEachLine(document, [&](std::string_view line) {
    // The first complete line is used up as the header whatever it holds, and is not counted as
    // unread. A blank line before the header therefore means no board.
    if (std::exchange(first, false)) {
      header = line == kHeader;
      freeHeader = line == kFreeHeader;
      return;
    }
    if (line.empty()) return;
    const auto words = lineWords(line);
    // The one entry of three words, so it must be caught before the test for exactly two. If
    // either word is bad its value stays empty and the defaults below fill in.
    if (words && freeHeader && words->size() == 3 && (*words)[0] == "next") {
      nextSize = parseCount((*words)[1]);
      nextDifficulty = difficultyOfWord((*words)[2]);
      return;
    }
    if (!words || words->size() != 2) {
      ++unread;
      return;
    }
    const std::string_view key = (*words)[0];
    const std::string_view value = (*words)[1];
    if (freeHeader && key == "source") {
      for (const PuzzleSource s :
           {PuzzleSource::Generated, PuzzleSource::Daily, PuzzleSource::Link}) {
        if (sourceName(s) == value) source = s;
      }
    } else if (freeHeader && key == "size") {
      size = parseCount(value);
    } else if (freeHeader && key == "clues") {
      clues = std::string(value);
    } else if (freeHeader && key == "edge") {
      // Edges add up instead of replacing each other; a repeated one just sets the same bit again.
      loop.emplace_back(value);
    } else if (freeHeader && key == "difficulty") {
      difficulty = difficultyOfWord(value);
    } else if (freeHeader && key == "score") {
      score = parseCount(value).value_or(0);
    } else if (freeHeader && key == "date") {
      date = platform::parseDate(value);
    } else if (key == "level") {
      level = parseLevelName(value);
    } else if (key == "puzzle") {
      puzzle = parseCount(value);
    } else if (key == "check") {
      check = std::string(value);
    } else if (key == "time") {
      elapsed = parseSeconds(value).value_or(0);
    } else if (key == "shown") {
      shown = value == "yes";
    } else if (key == "hints") {
      hints = parseCount(value).value_or(0);
    } else if (key == "line" || key == "cross") {
      marks.push_back({std::string(value), key == "line" ? Mark::Line : Mark::Cross});
    } else {
      ++unread;
    }
  });
  // forEachLine drops a last line without '\n' silently, so it is counted here.
  if (endsCut(document)) ++unread;
  if (freeHeader) {
    // The puzzle itself: a size the game plays, a clue or '-' per cell, and a loop that is one
    // closed loop fitting every clue.
    if (!source || !size || !playableSize(*size) || !clues ||
        static_cast<int>(clues->size()) != *size * *size) {
      return std::nullopt;
    }
    const BoardGeometry& g = geometryOf(*size);
    FreePuzzle free;
    free.source = *source;
    free.puzzle.cellsPerSide = *size;
    free.puzzle.clues = CellRow<std::int8_t>(g.cellCount());
    for (int k = 0; k < g.cellCount(); ++k) {
      const char c = (*clues)[static_cast<std::size_t>(k)];
      if (c != '-' && (c < '0' || c > '3')) return std::nullopt;
      free.puzzle.clues[k] = c == '-' ? kNoClue : static_cast<std::int8_t>(c - '0');
    }
    // An unknown edge here rejects the whole board, since the loop is part of the puzzle; an
    // unknown edge among the player's marks costs only that mark.
    for (const std::string& name : loop) {
      const auto edge = g.findEdge(name);
      if (!edge) return std::nullopt;
      free.puzzle.solution.set(static_cast<std::size_t>(*edge));
    }
    if (!puzzle::isSingleLoop(g, free.puzzle.solution) ||
        !puzzle::agreesWithClues(g, cluesOf(free.puzzle), free.puzzle.solution)) {
      return std::nullopt;
    }
    free.difficulty = difficulty;
    free.score = score;
    if (date) free.date = *date;
    // A missing or out-of-range next size falls back to this board's own size, brought into the
    // range the generator makes.
    free.nextSize =
        nextSize && *nextSize >= puzzle::kMinGeneratedSide && *nextSize <= puzzle::kMaxGeneratedSide
            ? *nextSize
            : std::clamp(*size, puzzle::kMinGeneratedSide, puzzle::kMaxGeneratedSide);
    free.nextDifficulty = nextDifficulty.value_or(difficulty.value_or(puzzle::Difficulty::Normal));
    SavedBoard board{.elapsed = elapsed, .solutionShown = shown, .hints = hints};
    for (const MarkLine& m : marks) {
      if (const auto edge = g.findEdge(m.name)) {
        // Marks are applied in document order, so the later of two lines for one edge wins.
        board.marks[*edge] = m.mark;
      } else {
        ++unread;
      }
    }
    board.free = std::move(free);
    return board;
  }
  // The order matters: the index is tested against the level's count before puzzleCheck looks it
  // up in the catalogue. The check is compared as text, so upper-case digits do not match.
  if (!header || !level || !puzzle || *puzzle >= levelTable(*level).puzzles || !check ||
      *check != hex8(puzzleCheck(*level, *puzzle))) {
    return std::nullopt;
  }
  SavedBoard board{.level = *level,
                   .puzzle = *puzzle,
                   .elapsed = elapsed,
                   .solutionShown = shown,
                   .hints = hints};
  for (const MarkLine& m : marks) {
    if (const auto edge = geometry(*level).findEdge(m.name)) {
      board.marks[*edge] = m.mark;
    } else {
      ++unread;
    }
  }
  return board;
}

std::string formatSavedBoard(const SavedBoard& board) {
  // NaN would pass through the clamp and has no defined rounding, so a time that is not finite is
  // written as 0. The upper limit is the one the reader accepts. Rounding, not truncating, keeps a
  // float just below its value right: 0.7f is about 699.99999 ms and is written as 700.
  const double seconds = std::isfinite(board.elapsed) ? board.elapsed : 0;
  const auto milliseconds = static_cast<std::int64_t>(
      std::llround(std::clamp(seconds * 1000, 0.0, static_cast<double>(kMaxSavedMilliseconds))));
  std::string out;
  if (const std::optional<FreePuzzle>& free = board.free) {
    const Puzzle& p = free->puzzle;
    const BoardGeometry& g = geometryOf(p.cellsPerSide);
    out = std::string(kFreeHeader) + "\n";
    out += "source " + std::string(sourceName(free->source)) + "\n";
    out += "size " + std::to_string(p.cellsPerSide) + "\n";
    out += "clues ";
    for (const std::int8_t clue : p.clues) out += clue < 0 ? '-' : static_cast<char>('0' + clue);
    out += "\n";
    for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
      if (p.solution[static_cast<std::size_t>(e)])
        out += "edge " + std::string(g.edgeName(e)) + "\n";
    }
    if (free->difficulty)
      out += "difficulty " + std::string(difficultyWord(*free->difficulty)) + "\n";
    out += "score " + std::to_string(free->score) + "\n";
    // Only a daily puzzle's date is written; after reading, other sources have the default date.
    if (free->source == PuzzleSource::Daily) out += "date " + platform::isoDate(free->date) + "\n";
    out += "next " + std::to_string(free->nextSize) + " " +
           std::string(difficultyWord(free->nextDifficulty)) + "\n";
  } else {
    out = std::string(kHeader) + "\n";
    out += "level " + std::string(levelName(board.level)) + "\n";
    out += "puzzle " + std::to_string(board.puzzle) + "\n";
    out += "check " + hex8(puzzleCheck(board.level, board.puzzle)) + "\n";
  }
  out += "time " + std::to_string(milliseconds) + "\n";
  out += std::string("shown ") + (board.solutionShown ? "yes" : "no") + "\n";
  if (board.hints > 0) out += "hints " + std::to_string(board.hints) + "\n";
  // The same choice the reader makes: with a free puzzle the level is ignored, and edge indices
  // follow the geometry of its size.
  const BoardGeometry& g =
      board.free ? geometryOf(board.free->puzzle.cellsPerSide) : geometry(board.level);
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    // Blank edges need no line, because the reader starts from a board of blank marks.
    if (board.marks[e] == Mark::Blank) continue;
    out += board.marks[e] == Mark::Line ? "line " : "cross ";
    out += g.edgeName(e);
    out += "\n";
  }
  return out;
}

}  // namespace halka
