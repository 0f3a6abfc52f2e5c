// Writes gameplay/catalogue/catalogue_data.h: the two levels' puzzles and each one's difficulty.
// The easy level is generated from a seed, index 0 as the game has always had it; the hard level
// is kept as it stands (it was generated from seed 20261223 by an earlier plan and plays as hard
// puzzles should), read from the catalogue this program is built with and written back unchanged.
//
//   halka-generate-catalogue [--seed N] [--out FILE]
//
// A summary of each level (difficulties, scores, clue counts, loop lengths) goes to standard
// error. The same seed writes the same file, byte for byte.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/catalogue/catalogue.h"
#include "gameplay/model/geometry.h"
#include "gameplay/puzzles/generator.h"

namespace halka::puzzle {
namespace {

constexpr std::uint64_t kDefaultSeed = 20270101;

struct GivenPuzzle {
  std::string_view clues;               // as cluePicture writes them
  std::vector<std::string_view> names;  // the loop's edge names
};

// Index 0 of the easy level.
const GivenPuzzle kEasyFirst{
    "-333- 120-- 2---2 221-- 3-212",
    {"A12KP", "A32KP", "A52KP", "A11KP", "A21KP", "A31KP", "A41KP", "A51KP", "A61KP",
     "B22KP", "B42KP", "B11KP", "B61KP", "C22KP", "C42KP", "C52KP", "C11KP", "C21KP",
     "C31KP", "C41KP", "D42KP", "D52KP", "D11KP", "D21KP", "D31KP", "D61KP", "E11KP",
     "E21KP", "E31KP", "E61KP", "F12KP", "F32KP", "F42KP", "F52KP"}};

// Generated puzzles of the easy level that store their blank cells as a single blank rather than
// the empty text.
constexpr int kBlankFormPuzzles = 1;

struct Entry {
  Clues clues;
  EdgeSet loop;
  Grading grading;
  // The clue entries' codes as the catalogue stores them.
  std::vector<std::uint8_t> clueCodes;
};

[[noreturn]] void fail(const std::string& message) {
  std::cerr << "halka-generate-catalogue: " << message << '\n';
  std::exit(1);
}

// Grades the entry and fills in the clue codes of a generated one.
void complete(const LevelTable& table, Entry& entry, bool blankForm) {
  const BoardGeometry& g = geometry(table.level);
  entry.grading = gradePuzzle(g, entry.clues);
  if (entry.grading.outcome != Grading::Outcome::Solved || entry.grading.solution != entry.loop) {
    fail("a puzzle does not have its stored loop as its only solution");
  }
  if (!entry.clueCodes.empty()) return;
  for (int cell = 0; cell < g.cellCount(); ++cell) {
    entry.clueCodes.push_back(static_cast<std::uint8_t>(entry.clues[cell] != kNoClue
                                                            ? kClueDigit0 + entry.clues[cell]
                                                        : blankForm ? kClueBlank
                                                                    : kClueEmpty));
  }
}

Entry givenEntry(const BoardGeometry& g, const GivenPuzzle& given) {
  Entry entry;
  const std::optional<Clues> clues = parseCluePicture(g, given.clues);
  if (!clues) fail("a given puzzle's clues do not fit the board");
  entry.clues = *clues;
  for (std::string_view name : given.names) {
    const std::optional<EdgeIndex> e = g.findEdge(name);
    if (!e) fail("given puzzle names no edge " + std::string(name));
    entry.loop.set(*e);
  }
  if (!isSingleLoop(g, entry.loop) || !agreesWithClues(g, entry.clues, entry.loop)) {
    fail("a given puzzle breaks the catalogue rules");
  }
  return entry;
}

std::vector<Entry> generateEasy(Random& random) {
  const BoardGeometry& g = geometry(Level::Easy);
  std::vector<Entry> entries{givenEntry(g, kEasyFirst)};
  std::set<LoopKey> loops{canonicalLoop(g, entries[0].loop)};
  const int generated = kEasyLevel.puzzles - 1;
  std::optional<std::vector<GeneratedPuzzle>> puzzles =
      generatePuzzles(levelPlan(Level::Easy), generated, loops, random);
  if (!puzzles) fail("no puzzle found for one of the loop lengths");
  for (GeneratedPuzzle& puzzle : *puzzles) {
    Entry entry;
    entry.clues = puzzle.clues;
    entry.loop = puzzle.loop;
    entries.push_back(std::move(entry));
  }

  std::vector<bool> blankForm(entries.size());
  for (int i = 0; i < kBlankFormPuzzles; ++i) {
    for (;;) {
      const int chosen = 1 + random.below(generated);
      if (!blankForm[chosen]) {
        blankForm[chosen] = true;
        break;
      }
    }
  }
  for (std::size_t i = 0; i < entries.size(); ++i) complete(kEasyLevel, entries[i], blankForm[i]);
  return entries;
}

std::vector<Entry> keptHard() {
  const LevelCatalogues& c = catalogues(Level::Hard);
  std::vector<Entry> entries;
  for (int row = 0; row < kHardLevel.puzzles; ++row) {
    Entry entry;
    for (std::uint8_t code : c.clues.codes(row)) {
      entry.clueCodes.push_back(code);
      entry.clues.push_back(code >= kClueDigit0 ? static_cast<std::int8_t>(code - kClueDigit0)
                                                : kNoClue);
    }
    entry.loop = solutionEdges(Level::Hard, row);
    complete(kHardLevel, entry, false);
    entries.push_back(std::move(entry));
  }
  return entries;
}

void summarise(const char* name, const LevelTable& table, const std::vector<Entry>& entries) {
  std::map<int, int> difficulties;
  std::vector<int> scores;
  int minDigits = 1000, maxDigits = 0, minLength = 1000, maxLength = 0, full = 0;
  for (const Entry& entry : entries) {
    ++difficulties[static_cast<int>(*entry.grading.difficulty)];
    scores.push_back(entry.grading.score.value());
    const int digits = clueDigits(entry.clues);
    const int length = static_cast<int>(entry.loop.count());
    minDigits = std::min(minDigits, digits);
    maxDigits = std::max(maxDigits, digits);
    minLength = std::min(minLength, length);
    maxLength = std::max(maxLength, length);
    full += length == table.gridPoints();
  }
  std::sort(scores.begin(), scores.end());
  std::cerr << name << ": " << entries.size() << " puzzles, clue digits " << minDigits << "-"
            << maxDigits << ", loops " << minLength << "-" << maxLength << " (" << full
            << " through every point), scores " << scores.front() << "/"
            << scores[scores.size() / 2] << "/" << scores.back() << " (min/median/max),";
  for (const auto& [difficulty, count] : difficulties) {
    std::cerr << ' ' << difficultyName(kDifficultiesInOrder[difficulty]) << '=' << count;
  }
  std::cerr << '\n';
}

// One puzzle as the data file holds it: its clues row by row ("-" no clue, "_" no clue stored as a
// single blank, a digit), its loop in hexadecimal (edge e is bit e % 4 of digit e / 4) and its
// difficulty, with a comment of its index, loop length and score.
void writeLevel(std::ostream& out, const char* name, const LevelTable& table,
                const std::vector<Entry>& entries) {
  const int width = table.cellsPerSide;
  const int edges = table.edges();
  out << "inline constexpr Puzzle k" << name << '[' << table.puzzles << "] = {\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    std::string clues;
    for (int cell = 0; cell < table.clueWidth(); ++cell) {
      if (cell > 0 && cell % width == 0) clues += ' ';
      const std::uint8_t code = e.clueCodes[static_cast<std::size_t>(cell)];
      clues += code == kClueEmpty   ? '-'
               : code == kClueBlank ? '_'
                                    : static_cast<char>('0' + code - kClueDigit0);
    }
    std::string loop;
    for (int nibble = 0; nibble * 4 < edges; ++nibble) {
      int value = 0;
      for (int bit = 0; bit < 4 && nibble * 4 + bit < edges; ++bit) {
        value |= e.loop[static_cast<std::size_t>(nibble * 4 + bit)] << bit;
      }
      loop += "0123456789abcdef"[value];
    }
    out << "    {\"" << clues << "\", \"" << loop << "\", "
        << static_cast<int>(*e.grading.difficulty) << "},  // " << i << ": " << e.loop.count()
        << " edges, " << difficultyName(*e.grading.difficulty) << ", score "
        << e.grading.score.value() << '\n';
  }
  out << "};\n";
}

}  // namespace
}  // namespace halka::puzzle

int main(int argc, char** argv) {
  using namespace halka;
  using namespace halka::puzzle;
  std::uint64_t seed = kDefaultSeed;
  std::string outPath;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--out" && i + 1 < argc) {
      outPath = argv[++i];
    } else {
      std::cerr << "usage: halka-generate-catalogue [--seed N] [--out FILE]\n";
      return 2;
    }
  }

  Random random(seed);
  const std::vector<Entry> easy = generateEasy(random);
  const std::vector<Entry> hard = keptHard();
  summarise("Easy", kEasyLevel, easy);
  summarise("Hard", kHardLevel, hard);

  std::ostringstream out;
  out << "// Written by halka-generate-catalogue --seed " << seed
      << "; regenerate rather than edit.\n"
      << "// Each puzzle: its clues row by row (- no clue, _ no clue stored as a single blank, 0-3 "
         "a\n"
      << "// digit), its loop in hexadecimal (edge e of the examination order is bit e % 4 of "
         "digit\n"
      << "// e / 4) and its difficulty (0 Easy, 1 Normal, 2 Hard, 3 Expert). Read by catalogue.cpp "
         "alone,\n"
      << "// which turns it into the catalogues' codes while it is compiled.\n"
      << "#pragma once\n\n#include <string_view>\n\nnamespace halka::catalogue_data {\n\n"
      << "struct Puzzle {\n  std::string_view clues;\n  std::string_view loop;\n"
      << "  int difficulty;\n};\n\n// clang-format off\n";
  writeLevel(out, "Easy", kEasyLevel, easy);
  out << '\n';
  writeLevel(out, "Hard", kHardLevel, hard);
  out << "// clang-format on\n\n}  // namespace halka::catalogue_data\n";

  if (outPath.empty()) {
    std::cout << out.str();
    return 0;
  }
  std::ofstream file(outPath, std::ios::binary | std::ios::trunc);
  file << out.str();
  if (!file.flush()) {
    std::cerr << "halka-generate-catalogue: cannot write " << outPath << '\n';
    return 1;
  }
  return 0;
}
