// The player's records: for each level and puzzle, how many times it was solved and the best time;
// and the theme and the language the player chose with the menu's buttons. Plain data, read from
// and written to one kept document (Progress keeps it; the file is the desktop's records file).
//
// Document format, version 2. Text, one line per entry, every line ends in '\n':
//
//   halka-records 2
//   theme dark
//   language tr
//   easy 0 7ea5c8a7 3 42
//   easy 5 2a634075 1 -
//   hard 12 ae4ebaa3 2 95
//
// A puzzle line is the level ("easy" or "hard"), the catalogue index, the puzzle's fingerprint
// (puzzleCheck, saved_board.h: eight lower-case hex digits of its clues and solution), the number
// of solves (at least 1) and the best time in whole seconds, or "-" when every solve came after the
// solution had been shown; a puzzle without a line was never solved. A record belongs to the
// puzzle its fingerprint names: once the catalogue's puzzle at that index is another (a
// regenerated catalogue), the record no longer counts. `language` is "system", "en" or "tr".
// Numbers are decimal, without sign or spaces. Lines are written theme, language, then easy and
// hard puzzles by index.
//
// Version 1 had no language line and no fingerprint ("easy 0 3 42"); its records were made on
// the catalogue of its time, whose fingerprints kVersion1Checks keeps: a version 1 record counts
// while the catalogue's puzzle is still that one.
//
// More kinds of record (the generated puzzles' per size and difficulty, a daily puzzle's streak)
// are lines of kinds of their own, each led by a word of its own ("generated …", "daily …"): a
// kind is an entry of kLineKinds in records.cpp and a member here. A reader skips the kinds it
// does not know and would drop them on its next write, so a new kind comes with a new version,
// and a document of a version newer than kVersion is read but never written (Progress).
//
// Reading is forgiving, since the document may be damaged, cut short, hand-edited or written by
// another version: the header line is optional (a document without one is of version 1); a line
// may end in "\r\n" and in blanks or tabs; every line that is well formed, names a puzzle of its
// level and whose fingerprint is the puzzle's is kept, anything else is skipped (an index outside
// the level, a solve count below 1, a number out of range, an unknown word) and counted, so that a
// document read only in part is kept aside before it is replaced; a later line for the same puzzle,
// for the theme or the language wins; a final line without its '\n' was cut short and is
// skipped. Any thread for the values; they are plain data.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/model/level.h"
#include "platform/core/language.h"
#include "platform/ui/theme.h"

namespace halka {

struct PuzzleRecord {
  // How many times the puzzle was solved; 0: never.
  std::int32_t solves = 0;
  // The least time of a solve without the solution shown, in whole seconds.
  std::optional<std::int32_t> best;

  bool solved() const { return solves > 0; }
  friend bool operator==(const PuzzleRecord&, const PuzzleRecord&) = default;
};

// The fingerprint of the catalogue's puzzle `index` of a level, as the reader compares it.
using PuzzleFingerprint = std::uint32_t (*)(Level level, int index);

struct RecordsReading;

class Records {
 public:
  // The version written.
  static constexpr int kVersion = 2;

  // Nothing solved, the theme and the language the system's.
  Records();

  // The records of `document`, the fingerprints compared with `current`'s (the catalogue's by
  // default).
  static RecordsReading read(std::string_view document, PuzzleFingerprint current = nullptr);
  static Records parse(std::string_view document);
  std::string format() const;

  // The record of puzzle `index` of `level`; an index outside the level is a programming error.
  const PuzzleRecord& of(Level level, int index) const;
  // Counts a solve of the puzzle, `seconds` its time (none after the solution was shown). Returns
  // whether the time beats an earlier best.
  bool addSolve(Level level, int index, std::optional<std::int32_t> seconds);
  int solvedCount(Level level) const;

  platform::ThemeChoice theme = platform::ThemeChoice::System;
  platform::LanguageChoice language = platform::LanguageChoice::System;

  friend bool operator==(const Records&, const Records&) = default;

 private:
  friend struct RecordsParser;

  std::vector<PuzzleRecord>& level(Level level) { return level == Level::Easy ? easy_ : hard_; }
  const std::vector<PuzzleRecord>& level(Level level) const {
    return level == Level::Easy ? easy_ : hard_;
  }

  std::vector<PuzzleRecord> easy_;
  std::vector<PuzzleRecord> hard_;
};

// What a reading found besides the records.
struct RecordsReading {
  Records records;
  // The header's version; 1 without a header.
  int version = 1;
  // Lines that could not be read, and records of puzzles the catalogue no longer holds.
  int skipped = 0;
  int stale = 0;

  bool newer() const { return version > Records::kVersion; }
  bool whole() const { return skipped == 0 && stale == 0; }
};

// The catalogue's fingerprints when version 1 was written: version 1 records are of these puzzles.
extern const std::array<std::uint32_t, kEasyLevel.puzzles> kVersion1EasyChecks;
extern const std::array<std::uint32_t, kHardLevel.puzzles> kVersion1HardChecks;

// "easy", "hard": the names of the kept documents and the state dump.
std::string_view levelName(Level level);
std::optional<Level> parseLevelName(std::string_view name);

// The words of a line separated by single blanks; nothing when the line holds anything but
// printable ASCII or has an empty word (two blanks, a blank at the start).
std::optional<std::vector<std::string_view>> lineWords(std::string_view line);
// Calls `line` with every complete line of `document` (cut at '\n'; the last line without it is
// dropped), without the blanks, tabs and carriage returns that end it.
template <typename LineFn>
void forEachLine(std::string_view document, LineFn line) {
  for (std::size_t end = document.find('\n'); end != std::string_view::npos;
       end = document.find('\n')) {
    std::string_view text = document.substr(0, end);
    const std::size_t last = text.find_last_not_of(" \t\r");
    text = last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
    line(text);
    document.remove_prefix(end + 1);
  }
}
// Whether the document ends in a line without its '\n' (cut short).
inline bool endsCut(std::string_view document) {
  return !document.empty() && document.back() != '\n';
}
// A whole number of decimal digits in [0, INT32_MAX], nothing else.
std::optional<std::int32_t> parseCount(std::string_view text);
// Eight lower-case hex digits, as fingerprints are written.
std::string hex8(std::uint32_t value);

}  // namespace halka
