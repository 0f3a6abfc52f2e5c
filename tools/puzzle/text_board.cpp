/*
 * Turns typed rows into a clue list, and draws a board with its loop as text. Reading splits and
 * trims the lines, checks the shape, then converts the characters; the first fault ends it and is
 * returned as a message in place of the puzzle. Drawing takes its indices from the geometry, so
 * `clues` must cover that whole board.
 */
#include "tools/puzzle/text_board.h"

#include <vector>

namespace halka::puzzle {

std::variant<PuzzleClues, std::string> readClueRows(std::string_view text) {
  std::vector<std::string_view> rows;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a final newline `end` is npos, and npos + 1 wraps to 0: nothing would be removed and
    // the loop would not end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) {
      line.remove_suffix(1);
    }
    // A blank line between rows is kept, so it fails the width check as 0 cells; row numbers in
    // messages start at the first row that isn't blank.
    if (!line.empty() || !rows.empty()) rows.push_back(line);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  if (rows.empty()) return std::string("no rows; a board has 3 to 10 rows of as many cells");
  const std::size_t width = rows[0].size();
  for (std::size_t row = 1; row < rows.size(); ++row) {
    if (rows[row].size() != width) {
      return "row " + std::to_string(row + 1) + ": " + std::to_string(rows[row].size()) +
             " cells, expected " + std::to_string(width) + " as in row 1";
    }
  }
  const int n = static_cast<int>(rows.size());
  // With width equal to n, `line[column]` below stays in range.
  if (static_cast<int>(width) != n) {
    return std::to_string(n) + (n == 1 ? " row of " : " rows of ") + std::to_string(width) +
           " cells; a board has as many rows as columns";
  }
  if (!playableSize(n)) {
    return std::to_string(n) + " rows; a board has 3 to 10 rows of as many cells";
  }
  PuzzleClues puzzle{n, {}};
  for (int row = 0; row < n; ++row) {
    const std::string_view line = rows[row];
    for (int column = 0; column < n; ++column) {
      const char c = line[column];
      if (c == '.') {
        puzzle.clues.push_back(kNoClue);
      } else if (c >= '0' && c <= '3') {
        puzzle.clues.push_back(static_cast<std::int8_t>(c - '0'));
      } else {
        return "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1) + ": '" +
               std::string(1, c) + "' is neither a clue 0 to 3 nor '.'";
      }
    }
  }
  return puzzle;
}

std::string drawBoard(const BoardGeometry& g, const Clues& clues, const EdgeSet& lines) {
  const int n = g.cellsPerSide();
  std::string out;
  // Trimming stops at the previous newline, so an empty row of cells still leaves its line.
  auto endLine = [&out] {
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += '\n';
  };
  for (int letter = 0; letter <= n; ++letter) {
    for (int digit = 1; digit <= n; ++digit) {
      out += lines[g.horizontalEdge(letter, digit)] ? "+---" : "+   ";
    }
    out += '+';
    endLine();
    if (letter == n) break;
    // n cells have n + 1 vertical edges; the last has no cell after it.
    for (int digit = 1; digit <= n + 1; ++digit) {
      out += lines[g.verticalEdge(letter, digit)] ? '|' : ' ';
      if (digit > n) break;
      const int clue = clues[g.cellIndex(letter, digit)];
      out += clue == kNoClue ? std::string("   ") : " " + std::to_string(clue) + " ";
    }
    endLine();
  }
  return out;
}

}  // namespace halka::puzzle
