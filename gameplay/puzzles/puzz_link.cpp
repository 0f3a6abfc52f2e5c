#include "gameplay/puzzles/puzz_link.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace halka::puzzle {
namespace {

constexpr std::string_view kGenre = "slither";
constexpr int kLongestRun = 20;  // 'z'

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

std::optional<int> number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string puzzLinkUrl(int cellsPerSide, const Clues& clues) {
  std::string body;
  const int cells = static_cast<int>(clues.size());
  for (int cell = 0; cell < cells;) {
    int blanks = 0;
    if (clues[cell] != kNoClue) {
      while (blanks < 2 && cell + 1 + blanks < cells && clues[cell + 1 + blanks] == kNoClue) {
        ++blanks;
      }
      body += blanks == 0   ? static_cast<char>('0' + clues[cell])
              : blanks == 1 ? static_cast<char>('5' + clues[cell])
                            : static_cast<char>('a' + clues[cell]);
      cell += 1 + blanks;
      continue;
    }
    while (blanks < kLongestRun && cell + blanks < cells && clues[cell + blanks] == kNoClue) {
      ++blanks;
    }
    body += static_cast<char>('f' + blanks);
    cell += blanks;
  }
  const std::string side = std::to_string(cellsPerSide);
  return "https://puzz.link/p?" + std::string(kGenre) + "/" + side + "/" + side + "/" + body;
}

bool looksLikePuzzLinkUrl(std::string_view text) {
  return text.starts_with("http://") || text.starts_with("https://") ||
         text.find('?') != std::string_view::npos || text.starts_with("slither/");
}

std::variant<PuzzleClues, std::string> readPuzzLinkUrl(std::string_view url) {
  for (std::string_view prefix : {"https://puzz.link/p?", "puzz.link/p?"}) {
    if (url.starts_with(prefix)) {
      url.remove_prefix(prefix.size());
      break;
    }
  }
  if (url.find_first_of(":?") != std::string_view::npos) {
    return std::string(
        "not a puzz.link URL: write https://puzz.link/p?slither/COLS/ROWS/BODY, "
        "puzz.link/p?slither/COLS/ROWS/BODY or slither/COLS/ROWS/BODY");
  }
  std::vector<std::string_view> parts = split(url, '/');
  if (parts.size() == 5 && parts.back().empty()) parts.pop_back();
  if (parts[0] != kGenre) {
    return "not a URL of this genre's puzzles: the puzzle type is '" + std::string(parts[0]) +
           "', expected '" + std::string(kGenre) + "'";
  }
  if (parts.size() != 4) return std::string("expected slither/COLUMNS/ROWS/CLUES after '?'");
  const std::optional<int> columns = number(parts[1]);
  const std::optional<int> rows = number(parts[2]);
  if (!columns || !rows) {
    return "the board size '" + std::string(parts[1]) + "/" + std::string(parts[2]) +
           "' is not two numbers";
  }
  if (*columns != *rows) {
    return "the board is " + std::to_string(*columns) + " x " + std::to_string(*rows) +
           " cells; only square boards are played";
  }
  if (!playableSize(*rows)) {
    return "the board is " + std::to_string(*rows) + " cells a side; it must be 3 to 10";
  }
  const BoardGeometry& g = geometryOf(*rows);
  PuzzleClues puzzle{*rows, Clues(static_cast<std::size_t>(g.cellCount()), kNoClue)};
  int cell = 0;
  for (std::size_t i = 0; i < parts[3].size(); ++i) {
    const char c = parts[3][i];
    if (cell >= g.cellCount()) {
      return "the clues run past the last cell at character " + std::to_string(i + 1) + " '" +
             std::string(1, c) + "'";
    }
    int clue = -1;
    int blanks = 0;
    if (c >= '0' && c <= '9') {
      clue = (c - '0') % 5;
      blanks = (c - '0') / 5;
    } else if (c >= 'a' && c <= 'e') {
      clue = c - 'a';
      blanks = 2;
    } else if (c >= 'g' && c <= 'z') {
      blanks = c - 'f';
    } else if (c == '.') {
      return "cell " + cellLabel(g, cell) +
             " holds a clue without a number ('.'); clues are 0 to 3";
    } else {
      return "character " + std::to_string(i + 1) + " '" + std::string(1, c) +
             "' is not a clue or a run of blank cells";
    }
    if (clue == 4) return "cell " + cellLabel(g, cell) + " holds the clue 4; clues are 0 to 3";
    if (clue >= 0) puzzle.clues[cell++] = static_cast<std::int8_t>(clue);
    // Blanks past the last cell are nothing to read; the next character, if any, is refused.
    cell = std::min(cell + blanks, g.cellCount());
  }
  return puzzle;
}

}  // namespace halka::puzzle
