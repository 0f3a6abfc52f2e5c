/*
 * Reads and writes the records document, one line per setting or record, and keeps the counts
 * behind it. Reading splits the text into lines, hands each to RecordsParser, and lets the first
 * word pick the member that checks the rest and stores it in a shared RecordsReading, which also
 * counts the skipped and stale lines. The header has to come first, because the version it sets
 * decides how level lines are laid out. Writing produces the lines the parser takes, and the
 * solves of all three kinds of puzzle are counted by one helper, addTo.
 */
#include "gameplay/progress/records.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <limits>
#include <span>

#include "gameplay/progress/free_puzzle.h"
#include "gameplay/progress/saved_board.h"

namespace halka {
namespace {

// Both format() and the parser use this word; with another one, the header of a kept document
// would be skipped and its version not read.
constexpr std::string_view kHeaderWord = "halka-records";

// Three solves of easy puzzle 5 with fingerprint 2a634075 and a best of 42 seconds give "easy 5
// 2a634075 3 42"; without a best the last word is "-".
std::string formatRecord(Level level, int index, const PuzzleRecord& r) {
  return std::string(levelName(level)) + " " + std::to_string(index) + " " +
         hex8(puzzleCheck(level, index)) + " " + std::to_string(r.solves) + " " +
         (r.best ? std::to_string(*r.best) : std::string("-")) + "\n";
}

}  // namespace

// Fingerprints by puzzle index that stand in for the ones version 1 lines don't carry. The order
// is the index, so an entry moved or changed would make old records of that puzzle count as stale.
const std::array<std::uint32_t, kEasyLevel.puzzles> kVersion1EasyChecks = {
    0x7ea5c8a7u, 0x7b1d741eu, 0xaddf60dau, 0x76fc39bbu, 0x20157a7cu, 0x2a634075u, 0xf64a41f0u,
    0xbca91881u, 0x401ce03cu, 0x6600a9bau, 0x77ee3443u, 0x8d349d4fu, 0x5f8ed8beu, 0xe6633806u,
    0xf85a16ccu, 0x5f52658bu, 0x225d3465u, 0x8d37927eu, 0x6aca2681u, 0x9a4b708eu, 0x68dc5e4cu,
    0xae2e1bdau, 0x7706a3b4u, 0x11899177u, 0x57454e51u, 0x92d82d38u, 0xe76a237cu, 0x2226f7c6u,
    0xc538c94du, 0xcc27b12au, 0x0fdd8c1du, 0x20caa385u, 0x16efaf92u, 0x0b299731u, 0xd2cf66d4u,
    0xcb7e19fdu, 0xc602bd49u, 0x49130646u, 0xc072fa83u, 0x2f64e34eu, 0xa156f893u, 0xc97bcbb3u,
    0x0f062a5du, 0xaaf0dfedu, 0x1c436c4bu, 0xa87c52b8u, 0xd71d1ca8u, 0xe4d90696u, 0xab018542u,
    0x356d0d14u, 0xc737c391u, 0xa6298bdcu, 0xfa6b3f09u, 0x62409750u, 0xf643c0d0u, 0x1496618eu,
    0x9378b966u, 0xa2a5f349u, 0x6127ff00u, 0x19b0c562u, 0xad23e36eu, 0xe698833du, 0xfbdf89b2u,
    0xdb1fb639u, 0x8f929800u, 0xcf59fab5u, 0x1e2a9ea5u, 0xbdd94b78u, 0x2618a8b3u, 0xbfa6bb77u,
};

// The same for the hard level, again in index order.
const std::array<std::uint32_t, kHardLevel.puzzles> kVersion1HardChecks = {
    0x735eb93bu, 0xa490c886u, 0xef13fe4cu, 0x8d6080f7u, 0xb37fac71u, 0xa601a44fu, 0x720f87f6u,
    0xa4666069u, 0xef27742bu, 0xf0088fbeu, 0x8973ae9bu, 0x976636b2u, 0xae4ebaa3u, 0x2ddbf4e3u,
    0xd684715au, 0x67706bc2u, 0x8bd69a39u, 0x05823f10u, 0x94e8f25au, 0x7c660572u, 0xd8a0b694u,
    0xbf196560u, 0x722a9f0cu, 0x0493539fu, 0x8acd802eu, 0x2005a4ecu, 0xf156d179u, 0xa6cc4fbfu,
    0x46946737u, 0x91f4f797u, 0xcef1d4f0u, 0xa5cc5504u, 0x5f27399fu, 0x95099a2au, 0x2d52dbc5u,
    0xf00702bdu, 0x338106a6u, 0x32574101u, 0xec757e5bu, 0x1590d03bu, 0xd1272125u, 0xca1a8784u,
    0x8f3dc816u, 0x751a8efau, 0xd49deaafu, 0xad509391u, 0x8d03f6feu, 0x064e4892u, 0xe6482944u,
    0x634876a9u, 0xf1242133u, 0xce9617d5u, 0xcb1e0b40u, 0xc64a4f71u, 0xf3abb0deu, 0x34435f21u,
    0xe885ef67u,
};

namespace {

// The index is not checked here; puzzle() compares it with the level's size before calling.
std::uint32_t version1Check(Level level, int index) {
  const auto i = static_cast<std::size_t>(index);
  return level == Level::Easy ? kVersion1EasyChecks[i] : kVersion1HardChecks[i];
}

}  // namespace

// These names are written into the documents, and parseLevelName must accept the same ones, or
// kept records would no longer be read.
std::string_view levelName(Level level) {
  return level == Level::Easy ? "easy" : "hard";
}

std::optional<Level> parseLevelName(std::string_view name) {
  if (name == "easy") return Level::Easy;
  if (name == "hard") return Level::Hard;
  return std::nullopt;
}

// Splits at single blanks and refuses the whole line otherwise: an empty line, a blank at either
// end, two in a row, or a byte outside printable ASCII gives none. So a result holds at least one
// word. The words are views into `line`, which must outlive them.
std::optional<std::vector<std::string_view>> lineWords(std::string_view line) {
  for (const char c : line) {
    if (c < ' ' || c > '~') return std::nullopt;
  }
  std::vector<std::string_view> words;
  for (std::size_t at = 0;;) {
    const std::size_t blank = line.find(' ', at);
    const std::string_view word =
        line.substr(at, blank == std::string_view::npos ? blank : blank - at);
    if (word.empty()) return std::nullopt;
    words.push_back(word);
    if (blank == std::string_view::npos) return words;
    at = blank + 1;
  }
}

// Takes digits only, so signs and blanks are refused and a result is never negative. 2147483648 is
// one too many for the type and gives none rather than a wrapped number.
std::optional<std::int32_t> parseCount(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Fills the digits from the right, four bits at a time, and keeps leading zeros: 0x1f becomes
// "0000001f". The fixed width matters because fingerprints are compared as text.
std::string hex8(std::uint32_t value) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string text(8, '0');
  for (int i = 7; i >= 0; --i, value >>= 4)
    text[static_cast<std::size_t>(i)] = kDigits[value & 0xf];
  return text;
}

// Reads one document's lines into a reading: each kind of line (its first word) has an entry in
// kLineKinds.
struct RecordsParser {
  // The reading belongs to the caller and must outlive the parser.
  RecordsReading& reading;
  // Gives the fingerprint the catalogue has now for a level and index, against which the kept ones
  // are judged.
  PuzzleFingerprint current;

  // Each kind of line returns whether it took the line; a line no kind takes is skipped.
  using Kind = bool (RecordsParser::*)(std::span<const std::string_view> words);
  // The word a line starts with, and the member that gets the words after it.
  struct LineKind {
    std::string_view word;
    Kind read;
  };

  // A choice that cannot be read leaves the value already in the records; of two good lines the
  // later one wins.
  bool theme(std::span<const std::string_view> w) {
    const auto choice = w.size() == 1 ? platform::parseThemeChoice(w[0]) : std::nullopt;
    if (choice) reading.records.theme = *choice;
    return choice.has_value();
  }

  bool language(std::span<const std::string_view> w) {
    const auto choice = w.size() == 1 ? platform::parseLanguageChoice(w[0]) : std::nullopt;
    if (choice) reading.records.language = *choice;
    return choice.has_value();
  }

  // Takes one solve record of a level. In version 2 and later "easy 5 2a634075 3 42" arrives as
  // four words: index 5, fingerprint, 3 solves, best 42. Version 1 has no fingerprint, so "easy 5
  // 3 42" arrives as three and is judged by the table of version 1 fingerprints.
  bool puzzle(Level level, std::span<const std::string_view> w) {
    // Version 1: index, solves, best; later: index, fingerprint, solves, best.
    const bool checked = reading.version >= 2;
    if (w.size() != (checked ? 4u : 3u)) return false;
    const std::optional<std::int32_t> index = parseCount(w[0]);
    const std::optional<std::int32_t> solves = parseCount(w[checked ? 2 : 1]);
    const std::string_view bestText = w[checked ? 3 : 2];
    const std::optional<std::int32_t> best = parseCount(bestText);
    // The range has to be settled before the fingerprint is looked up, since the index goes
    // straight into arrays. A record of no solves is refused, as format() writes none.
    if (!index || *index >= levelTable(level).puzzles || !solves || *solves < 1) return false;
    // A best that is no number is accepted only as "-", which stands for no time.
    if (!best && bestText != "-") return false;
    const std::uint32_t now = current(level, *index);
    const bool same = checked ? w[1] == hex8(now) : version1Check(level, *index) == now;
    if (!same) {
      // Well formed, but of a puzzle the catalogue no longer holds at that index.
      ++reading.stale;
      return true;
    }
    // Only solves and best are set, so hints already read for this puzzle stay.
    PuzzleRecord& r = reading.records.level(level)[static_cast<std::size_t>(*index)];
    r.solves = *solves;
    r.best = best;
    return true;
  }
  bool easy(std::span<const std::string_view> w) { return puzzle(Level::Easy, w); }
  bool hard(std::span<const std::string_view> w) { return puzzle(Level::Hard, w); }

  // Anything but the two words format() writes is refused and leaves the setting as it was.
  bool clues(std::span<const std::string_view> w) {
    if (w.size() != 1 || (w[0] != "dim" && w[0] != "plain")) return false;
    reading.records.dimDoneClues = w[0] == "dim";
    return true;
  }

  // Solves and best time, as the last two words of a record.
  static std::optional<PuzzleRecord> record(std::string_view solvesText,
                                            std::string_view bestText) {
    const std::optional<std::int32_t> solves = parseCount(solvesText);
    const std::optional<std::int32_t> best = parseCount(bestText);
    if (!solves || *solves < 1 || (!best && bestText != "-")) return std::nullopt;
    return PuzzleRecord{*solves, best};
  }

  // A record by size and difficulty. The row is the size less the smallest one, so with sizes from
  // 5 up, "generated 7 hard 2 95" lands in row 2.
  bool generated(std::span<const std::string_view> w) {
    if (w.size() != 4) return false;
    const std::optional<std::int32_t> size = parseCount(w[0]);
    const std::optional<puzzle::Difficulty> difficulty = difficultyOfWord(w[1]);
    const std::optional<PuzzleRecord> r = record(w[2], w[3]);
    if (!size || *size < puzzle::kMinGeneratedSide || *size > puzzle::kMaxGeneratedSide ||
        !difficulty || !r) {
      return false;
    }
    PuzzleRecord& kept =
        reading.records.generated_[static_cast<std::size_t>(*size - puzzle::kMinGeneratedSide)]
                                  [static_cast<std::size_t>(*difficulty)];
    // Set one by one, as in puzzle(), to keep the hints of an earlier line.
    kept.solves = r->solves;
    kept.best = r->best;
    return true;
  }

  bool daily(std::span<const std::string_view> w) {
    if (w.size() != 3) return false;
    const std::optional<platform::Date> date = platform::parseDate(w[0]);
    const std::optional<PuzzleRecord> r = record(w[1], w[2]);
    if (!date || !r) return false;
    auto& days = reading.records.daily_;
    // Finds the day's place by binary search, so the list stays in date order even when the lines
    // are not; the lookups in daily() and addDailySolve() depend on that order. A second line for
    // a date replaces its solves and best.
    const auto at = std::lower_bound(days.begin(), days.end(), *date,
                                     [](const auto& e, platform::Date d) { return e.first < d; });
    if (at != days.end() && at->first == *date) {
      at->second.solves = r->solves;
      at->second.best = r->best;
    } else {
      days.insert(at, {*date, *r});
    }
    return true;
  }

  // "hints easy 5 2a634075 3", "hints generated 7 hard 2", "hints daily 2026-12-25 1": a record
  // named as its own line names it, and the hints its solves used.
  bool hints(std::span<const std::string_view> w) {
    // At least a kind, one key word and the count; this keeps the accesses and the subspan below
    // within bounds.
    if (w.size() < 3) return false;
    const std::optional<std::int32_t> count = parseCount(w.back());
    if (!count) return false;
    // The words between the kind and the count: for "easy 5 2a634075 3" they are "5" and
    // "2a634075", for "daily 2026-12-25 1" just the date.
    const std::span<const std::string_view> key = w.subspan(1, w.size() - 2);
    if (const std::optional<Level> level = parseLevelName(w[0])) {
      const std::optional<std::int32_t> index = key.size() == 2 ? parseCount(key[0]) : std::nullopt;
      if (!index || *index >= levelTable(*level).puzzles) return false;
      // Hints are held to the same fingerprint as the solves, so those of a replaced puzzle are
      // not credited to the new one.
      if (key[1] != hex8(current(*level, *index))) {
        ++reading.stale;
        return true;
      }
      reading.records.level(*level)[static_cast<std::size_t>(*index)].hints = *count;
      return true;
    }
    if (w[0] == "generated" && key.size() == 2) {
      const std::optional<std::int32_t> size = parseCount(key[0]);
      const std::optional<puzzle::Difficulty> difficulty = difficultyOfWord(key[1]);
      if (!size || *size < puzzle::kMinGeneratedSide || *size > puzzle::kMaxGeneratedSide ||
          !difficulty) {
        return false;
      }
      reading.records
          .generated_[static_cast<std::size_t>(*size - puzzle::kMinGeneratedSide)]
                     [static_cast<std::size_t>(*difficulty)]
          .hints = *count;
      return true;
    }
    if (w[0] == "daily" && key.size() == 1) {
      const std::optional<platform::Date> date = platform::parseDate(key[0]);
      if (!date) return false;
      auto& days = reading.records.daily_;
      const auto at = std::lower_bound(days.begin(), days.end(), *date,
                                       [](const auto& e, platform::Date d) { return e.first < d; });
      // A day without a record takes no hints, which is why format() writes the hints lines after
      // the daily ones.
      if (at == days.end() || !(at->first == *date)) return false;
      at->second.hints = *count;
      return true;
    }
    return false;
  }

  // A new kind of line needs an entry here and a member that reads it, and format() has to write
  // it.
  static constexpr LineKind kLineKinds[] = {
      {"theme", &RecordsParser::theme}, {"language", &RecordsParser::language},
      {"easy", &RecordsParser::easy},   {"hard", &RecordsParser::hard},
      {"clues", &RecordsParser::clues}, {"generated", &RecordsParser::generated},
      {"daily", &RecordsParser::daily}, {"hints", &RecordsParser::hints}};

  // Empty lines are passed over without being counted. A header is recognised only as the first
  // line; anywhere else, or with an unreadable version, it counts as skipped like any line no
  // member takes.
  void line(std::string_view text, bool first) {
    if (text.empty()) return;
    const auto words = lineWords(text);
    if (words && first && words->size() == 2 && (*words)[0] == kHeaderWord) {
      if (const std::optional<std::int32_t> version = parseCount((*words)[1])) {
        reading.version = *version;
        return;
      }
    }
    if (words) {
      const std::span<const std::string_view> w(*words);
      for (const LineKind& kind : kLineKinds) {
        if (kind.word == w[0] && (this->*kind.read)(w.subspan(1))) return;
      }
    }
    ++reading.skipped;
  }
};

// Both lists have their full length from the start, so each index below the level's puzzle count
// is valid and an unsolved puzzle is simply a record without solves.
Records::Records()
    : easy_(static_cast<std::size_t>(kEasyLevel.puzzles)),
      hard_(static_cast<std::size_t>(kHardLevel.puzzles)) {}

RecordsReading Records::read(std::string_view document, PuzzleFingerprint current) {
  RecordsReading reading;
  // Without a fingerprint function from the caller, the catalogue's own is used.
  RecordsParser parser{reading, current ? current : &puzzleCheck};
  bool first = true;
  forEachLine(document, [&](std::string_view line) {
    parser.line(line, first);
    first = false;
  });
  // A line cut short can still be well formed, as when a best of 42 loses its last digit and reads
  // as 4, so a cut ending is counted by itself.
  if (endsCut(document)) ++reading.skipped;
  return reading;
}

// Drops the version and the counts of skipped and stale lines; a caller that needs them uses
// read().
Records Records::parse(std::string_view document) {
  return read(document).records;
}

// Writes the whole document in the current version, whichever version was read. Stale and skipped
// lines were never stored in the records, so they are not written again.
std::string Records::format() const {
  std::string out = std::string(kHeaderWord) + " " + std::to_string(kVersion) + "\n";
  out += "theme " + std::string(platform::themeChoiceName(theme)) + "\n";
  out += "language " + std::string(platform::languageChoiceName(language)) + "\n";
  out += std::string("clues ") + (dimDoneClues ? "dim" : "plain") + "\n";
  for (const Level l : {Level::Easy, Level::Hard}) {
    const std::vector<PuzzleRecord>& puzzles = level(l);
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
      if (puzzles[i].solved()) out += formatRecord(l, static_cast<int>(i), puzzles[i]);
    }
  }
  // The end shared by generated and daily lines, with its leading blank and the line break: 2
  // solves without a best give " 2 -".
  const auto tail = [](const PuzzleRecord& r) {
    return " " + std::to_string(r.solves) + " " + (r.best ? std::to_string(*r.best) : "-") + "\n";
  };
  for (std::size_t size = 0; size < generated_.size(); ++size) {
    for (const puzzle::Difficulty d : puzzle::kDifficultiesInOrder) {
      const PuzzleRecord& r = generated_[size][static_cast<std::size_t>(d)];
      if (!r.solved()) continue;
      out += "generated " + std::to_string(static_cast<int>(size) + puzzle::kMinGeneratedSide) +
             " " + std::string(difficultyWord(d)) + tail(r);
    }
  }
  for (const auto& [date, r] : daily_) out += "daily " + platform::isoDate(date) + tail(r);
  // The hints lines, in the same order, where hints were used.
  for (const Level l : {Level::Easy, Level::Hard}) {
    const std::vector<PuzzleRecord>& puzzles = level(l);
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
      // Hints kept for a puzzle without solves are left out, so a hints line always follows a
      // record of its own.
      if (!puzzles[i].solved() || puzzles[i].hints <= 0) continue;
      out += "hints " + std::string(levelName(l)) + " " + std::to_string(i) + " " +
             hex8(puzzleCheck(l, static_cast<int>(i))) + " " + std::to_string(puzzles[i].hints) +
             "\n";
    }
  }
  for (std::size_t size = 0; size < generated_.size(); ++size) {
    for (const puzzle::Difficulty d : puzzle::kDifficultiesInOrder) {
      const PuzzleRecord& r = generated_[size][static_cast<std::size_t>(d)];
      if (!r.solved() || r.hints <= 0) continue;
      out += "hints generated " +
             std::to_string(static_cast<int>(size) + puzzle::kMinGeneratedSide) + " " +
             std::string(difficultyWord(d)) + " " + std::to_string(r.hints) + "\n";
    }
  }
  for (const auto& [date, r] : daily_) {
    if (r.hints > 0) {
      out += "hints daily " + platform::isoDate(date) + " " + std::to_string(r.hints) + "\n";
    }
  }
  return out;
}

namespace {

// Counts one solve. Both counters stop at the largest value instead of overflowing. With a best of
// 42, a time of 40 is stored and returns true, while 42 returns false. A first time is stored but
// returns false, having beaten nothing, and a solve with no time or a negative one counts without
// touching the best.
bool addTo(PuzzleRecord& r, std::optional<std::int32_t> seconds, int hints) {
  if (r.solves < std::numeric_limits<std::int32_t>::max()) ++r.solves;
  if (hints > 0) {
    r.hints = hints > std::numeric_limits<std::int32_t>::max() - r.hints
                  ? std::numeric_limits<std::int32_t>::max()
                  : r.hints + hints;
  }
  if (!seconds || *seconds < 0) return false;
  // Has to be worked out before the next line overwrites the old best.
  const bool beaten = r.best && *seconds < *r.best;
  if (!r.best || *seconds < *r.best) r.best = *seconds;
  return beaten;
}

}  // namespace

const PuzzleRecord& Records::generated(int cellsPerSide, puzzle::Difficulty difficulty) const {
  assert(cellsPerSide >= puzzle::kMinGeneratedSide && cellsPerSide <= puzzle::kMaxGeneratedSide);
  return generated_[static_cast<std::size_t>(cellsPerSide - puzzle::kMinGeneratedSide)]
                   [static_cast<std::size_t>(difficulty)];
}

bool Records::addGeneratedSolve(int cellsPerSide, puzzle::Difficulty difficulty,
                                std::optional<std::int32_t> seconds, int hints) {
  // A side outside the range is counted under the nearest size, unlike in generated(), where the
  // caller must stay within it.
  const std::size_t size = static_cast<std::size_t>(
      std::clamp(cellsPerSide, puzzle::kMinGeneratedSide, puzzle::kMaxGeneratedSide) -
      puzzle::kMinGeneratedSide);
  return addTo(generated_[size][static_cast<std::size_t>(difficulty)], seconds, hints);
}

// Null when the day has no record. The pointer leads into the list, so it must not be kept across
// addDailySolve(), which may insert.
const PuzzleRecord* Records::daily(platform::Date date) const {
  // Kept in date order, so that the streak's walk back through the days stays quick for a long
  // history.
  const auto at = std::lower_bound(daily_.begin(), daily_.end(), date,
                                   [](const auto& e, platform::Date d) { return e.first < d; });
  return at != daily_.end() && at->first == date ? &at->second : nullptr;
}

bool Records::addDailySolve(platform::Date date, std::optional<std::int32_t> seconds, int hints) {
  const auto at = std::lower_bound(daily_.begin(), daily_.end(), date,
                                   [](const auto& e, platform::Date d) { return e.first < d; });
  if (at == daily_.end() || !(at->first == date)) {
    // Inserting at the lower bound keeps the date order. The second call then looks the day up
    // afresh and finds it, so it goes no deeper than once.
    daily_.insert(at, {date, PuzzleRecord{}});
    return addDailySolve(date, seconds, hints);
  }
  return addTo(at->second, seconds, hints);
}

// Counts solved days backwards until the first gap.
int Records::dailyStreak(platform::Date today) const {
  int day = platform::daysSinceEpoch(today);
  // An unsolved today does not break the streak, which then ends yesterday: with the 23rd and 24th
  // solved, the 25th shows 2, and 3 once it is solved too.
  if (!daily(today)) --day;
  int streak = 0;
  while (daily(platform::dateFromDays(day - streak))) ++streak;
  return streak;
}

const PuzzleRecord& Records::of(Level l, int index) const {
  // The index is the caller's to keep in range, since the assertion is gone in builds with NDEBUG;
  // the same holds for addSolve().
  assert(index >= 0 && index < levelTable(l).puzzles);
  return level(l)[static_cast<std::size_t>(index)];
}

bool Records::addSolve(Level l, int index, std::optional<std::int32_t> seconds, int hints) {
  assert(index >= 0 && index < levelTable(l).puzzles);
  return addTo(level(l)[static_cast<std::size_t>(index)], seconds, hints);
}

// Counts puzzles rather than solves, so one solved five times adds 1.
int Records::solvedCount(Level l) const {
  int count = 0;
  for (const PuzzleRecord& r : level(l)) count += r.solved() ? 1 : 0;
  return count;
}

}  // namespace halka
