#include "gameplay/progress/saved_board.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "gameplay/catalogue/catalogue.h"
#include "gameplay/progress/records.h"

namespace halka {
namespace {

constexpr std::string_view kHeader = "halka-board 1";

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
  int& unread = skipped ? *skipped : ignored;
  unread = 0;
  bool header = false;
  std::optional<Level> level;
  std::optional<std::int32_t> puzzle;
  std::optional<std::string> check;
  float elapsed = 0;
  bool shown = false;
  std::vector<MarkLine> marks;
  bool first = true;
  forEachLine(document, [&](std::string_view line) {
    if (std::exchange(first, false)) {
      header = line == kHeader;
      return;
    }
    if (line.empty()) return;
    const auto words = lineWords(line);
    if (!words || words->size() != 2) {
      ++unread;
      return;
    }
    const std::string_view key = (*words)[0];
    const std::string_view value = (*words)[1];
    if (key == "level") {
      level = parseLevelName(value);
    } else if (key == "puzzle") {
      puzzle = parseCount(value);
    } else if (key == "check") {
      check = std::string(value);
    } else if (key == "time") {
      elapsed = parseSeconds(value).value_or(0);
    } else if (key == "shown") {
      shown = value == "yes";
    } else if (key == "line" || key == "cross") {
      marks.push_back({std::string(value), key == "line" ? Mark::Line : Mark::Cross});
    } else {
      ++unread;
    }
  });
  if (endsCut(document)) ++unread;
  if (!header || !level || !puzzle || *puzzle >= levelTable(*level).puzzles || !check ||
      *check != hex8(puzzleCheck(*level, *puzzle))) {
    return std::nullopt;
  }
  SavedBoard board{.level = *level, .puzzle = *puzzle, .elapsed = elapsed, .solutionShown = shown};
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
  const double seconds = std::isfinite(board.elapsed) ? board.elapsed : 0;
  const auto milliseconds = static_cast<std::int64_t>(
      std::llround(std::clamp(seconds * 1000, 0.0, static_cast<double>(kMaxSavedMilliseconds))));
  std::string out = std::string(kHeader) + "\n";
  out += "level " + std::string(levelName(board.level)) + "\n";
  out += "puzzle " + std::to_string(board.puzzle) + "\n";
  out += "check " + hex8(puzzleCheck(board.level, board.puzzle)) + "\n";
  out += "time " + std::to_string(milliseconds) + "\n";
  out += std::string("shown ") + (board.solutionShown ? "yes" : "no") + "\n";
  const BoardGeometry& g = geometry(board.level);
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    if (board.marks[e] == Mark::Blank) continue;
    out += board.marks[e] == Mark::Line ? "line " : "cross ";
    out += g.edgeName(e);
    out += "\n";
  }
  return out;
}

}  // namespace halka
