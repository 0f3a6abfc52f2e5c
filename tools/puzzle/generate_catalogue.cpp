// Writes gameplay/catalogue/catalogue_data.cpp: the two levels' puzzles, index 0 of each as the
// game has always had it, the rest generated from a seed.
//
//   halka-generate-catalogue [--seed N] [--out FILE]
//
// A summary of each level (grades, clue counts, loop lengths) goes to standard error. The same seed
// writes the same file, byte for byte.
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
#include "tools/puzzle/generator.h"

namespace halka::puzzle {
namespace {

constexpr std::uint64_t kDefaultSeed = 20261223;

struct GivenPuzzle {
  std::string_view clues;               // as cluePicture writes them
  std::vector<std::string_view> names;  // the loop's edge names
};

// Index 0 of each level.
const GivenPuzzle kEasyFirst{
    "-333- 120-- 2---2 221-- 3-212",
    {"A12KP", "A32KP", "A52KP", "A11KP", "A21KP", "A31KP", "A41KP", "A51KP", "A61KP",
     "B22KP", "B42KP", "B11KP", "B61KP", "C22KP", "C42KP", "C52KP", "C11KP", "C21KP",
     "C31KP", "C41KP", "D42KP", "D52KP", "D11KP", "D21KP", "D31KP", "D61KP", "E11KP",
     "E21KP", "E31KP", "E61KP", "F12KP", "F32KP", "F42KP", "F52KP"}};
const GivenPuzzle kHardFirst{
    "02--1- 2-23-- 2----1 3----2 ---2-2 32--20",
    {"A32KP", "A42KP", "A52KP", "A62KP", "A31KP", "A71KP", "B22KP", "B42KP", "B21KP", "B41KP",
     "B51KP", "B71KP", "C12KP", "C32KP", "C11KP", "C31KP", "C51KP", "C71KP", "D22KP", "D11KP",
     "D21KP", "D51KP", "D71KP", "E12KP", "E42KP", "E62KP", "E41KP", "E61KP", "F12KP", "F22KP",
     "F32KP", "F52KP", "F11KP", "F51KP", "G12KP", "G22KP", "G32KP", "G42KP"}};

struct CataloguePlan {
  const LevelTable& table;
  const GivenPuzzle& first;
  // Generated puzzles that store their blank cells as a single blank rather than the empty text.
  int blankFormPuzzles;
  const char* prefix;  // "Easy" or "Hard", for the array names
};

struct Entry {
  GeneratedPuzzle puzzle;
  bool blankForm = false;
};

[[noreturn]] void fail(const std::string& message) {
  std::cerr << "halka-generate-catalogue: " << message << '\n';
  std::exit(1);
}

Entry givenEntry(const Grid& g, const GivenPuzzle& given) {
  Entry entry;
  const std::optional<Clues> clues = parseCluePicture(g, given.clues);
  if (!clues) fail("a given puzzle's clues do not fit the board");
  entry.puzzle.clues = *clues;
  for (std::string_view name : given.names) {
    const std::optional<EdgeIndex> e = g.findEdge(name);
    if (!e) fail("given puzzle names no edge " + std::string(name));
    entry.puzzle.loop.set(*e);
  }
  if (!isSingleLoop(g, entry.puzzle.loop) ||
      !agreesWithClues(g, entry.puzzle.clues, entry.puzzle.loop)) {
    fail("a given puzzle breaks the catalogue rules");
  }
  entry.puzzle.grading = gradePuzzle(g, entry.puzzle.clues);
  if (!entry.puzzle.grading.grade || entry.puzzle.grading.solution != entry.puzzle.loop) {
    fail("a given puzzle does not have its stored loop as its only solution");
  }
  return entry;
}

std::vector<Entry> generateLevel(const CataloguePlan& plan, Random& random) {
  const Grid& g = levelGrid(plan.table.level);
  std::vector<Entry> entries{givenEntry(g, plan.first)};
  std::set<LoopKey> loops{canonicalLoop(g, entries[0].puzzle.loop)};
  const LevelPlan& level = levelPlan(plan.table.level);
  std::optional<std::vector<GeneratedPuzzle>> puzzles =
      generatePuzzles(level, plan.table.puzzles - 1, loops, random);
  if (!puzzles) fail("no puzzle found for one of the loop lengths");
  for (GeneratedPuzzle& puzzle : *puzzles) entries.push_back({std::move(puzzle)});

  const int generated = plan.table.puzzles - 1;
  for (int i = 0; i < plan.blankFormPuzzles; ++i) {
    for (;;) {
      Entry& chosen = entries[1 + random.below(generated)];
      if (!chosen.blankForm) {
        chosen.blankForm = true;
        break;
      }
    }
  }
  return entries;
}

void summarise(const CataloguePlan& plan, const std::vector<Entry>& entries) {
  std::map<std::string, int> grades;
  int minDigits = 1000, maxDigits = 0, minLength = 1000, maxLength = 0, full = 0;
  const int points = levelGrid(plan.table.level).pointCount();
  for (const Entry& entry : entries) {
    ++grades[gradeName(*entry.puzzle.grading.grade)];
    const int digits = clueDigits(entry.puzzle.clues);
    const int length = static_cast<int>(entry.puzzle.loop.count());
    minDigits = std::min(minDigits, digits);
    maxDigits = std::max(maxDigits, digits);
    minLength = std::min(minLength, length);
    maxLength = std::max(maxLength, length);
    full += length == points;
  }
  std::cerr << plan.prefix << ": " << entries.size() << " puzzles, clue digits " << minDigits << "-"
            << maxDigits << ", loops " << minLength << "-" << maxLength << " (" << full
            << " through every point), grades";
  for (const auto& [name, count] : grades) std::cerr << ' ' << name << '=' << count;
  std::cerr << '\n';
}

void writeLevel(std::ostream& out, const CataloguePlan& plan, const std::vector<Entry>& entries) {
  const Grid& g = levelGrid(plan.table.level);
  out << "const std::uint8_t k" << plan.prefix << "Clues[" << plan.table.puzzles << "]["
      << plan.table.clueWidth() << "] = {\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const GeneratedPuzzle& p = entries[i].puzzle;
    out << "    // " << i << ": " << cluePicture(g, p.clues) << "  (" << p.loop.count()
        << " edges, " << gradeName(*p.grading.grade) << ")\n    {";
    for (int cell = 0; cell < g.cellCount(); ++cell) {
      const int code = p.clues[cell] != kNoClue ? kClueDigit0 + p.clues[cell]
                       : entries[i].blankForm   ? kClueBlank
                                                : kClueEmpty;
      out << (cell ? ", " : "") << code;
    }
    out << "},\n";
  }
  out << "};\n\n";
  out << "const std::uint8_t k" << plan.prefix << "Solutions[" << plan.table.puzzles << "]["
      << plan.table.solutionWidth() << "] = {\n";
  for (const Entry& entry : entries) {
    std::ostringstream row;
    int slots = 0;
    for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
      if (!entry.puzzle.loop[e]) continue;
      row << (slots++ ? ", " : "") << int{solutionCode(e)};
    }
    for (; slots < plan.table.solutionWidth(); ++slots) row << ", " << int{kSolutionEmpty};
    out << "    {" << row.str() << "},\n";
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

  const CataloguePlan plans[] = {
      {kEasyLevel, kEasyFirst, 1, "Easy"},
      {kHardLevel, kHardFirst, 0, "Hard"},
  };
  Random random(seed);
  std::ostringstream out;
  out << "// Written by halka-generate-catalogue --seed " << seed
      << "; regenerate rather than edit.\n"
      << "// Clue codes: 0 no clue (\"\"), 1 no clue (\" \"), 2 + d the digit d. Solution codes: 0 "
         "an\n"
      << "// empty entry, 1 + e the name of edge e in the examination order.\n"
      << "#include \"gameplay/catalogue/catalogue_data.h\"\n\n"
      << "namespace halka::catalogue_data {\n\n"
      << "// clang-format off\n";
  for (const CataloguePlan& plan : plans) {
    const std::vector<Entry> entries = generateLevel(plan, random);
    summarise(plan, entries);
    writeLevel(out, plan, entries);
    out << '\n';
  }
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
