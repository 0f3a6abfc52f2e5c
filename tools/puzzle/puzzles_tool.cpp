#include "tools/puzzle/puzzles_tool.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include "gameplay/catalogue/catalogue.h"
#include "gameplay/puzzles/counter.h"
#include "gameplay/puzzles/generator.h"
#include "gameplay/puzzles/puzz_link.h"
#include "tools/puzzle/puzzle_file.h"
#include "tools/puzzle/text_board.h"

namespace halka::puzzle {
namespace {

// A mistake in how the tool was called or in what it was given.
struct InputError {
  std::string message;
};

constexpr double kDefaultMaxSeconds = 10;
constexpr double kLongestMaxSeconds = 86400;
// The exit status of grade, solve and check when the limit passed before the answer was known.
constexpr int kUndecided = 3;

constexpr std::string_view kUsage =
    "usage: halka-puzzles COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  generate --level easy|hard --seed N [--count K] [--url]\n"
    "                         new puzzles of a level, as JSON (or one URL each)\n"
    "  generate --size N --difficulty D --seed S [--count K] [--url]\n"
    "                         the game's puzzles of a size and difficulty from seeds S, S+1, ...\n"
    "  export easy|hard [--url]\n"
    "                         a level's catalogue as JSON, texts exactly as stored (or URLs)\n"
    "  check [--max-seconds S] FILE|-|URL...\n"
    "                         per puzzle: the catalogue rules, its solutions and its difficulty\n"
    "  grade [--max-seconds S] FILE|-|URL\n"
    "                         the difficulty and score of one puzzle written as rows of digits\n"
    "                         and '.'\n"
    "  solve [--max-seconds S] FILE|-|URL\n"
    "                         the difficulty, the score and the solution drawn as text\n"
    "\n"
    "'-' reads standard input. A URL is https://puzz.link/p?slither/COLS/ROWS/BODY, the same\n"
    "without https://, or slither/COLS/ROWS/BODY alone.\n"
    "Difficulties: Easy, Normal, Hard, Expert; rules, easiest first: basic, loop, corners,\n"
    "pairs, parity, trial.\n"
    "Errors go to standard error with exit status 2; check, grade and solve exit with 1 when a\n"
    "puzzle breaks a rule or has no single solution, and with 3 when the time limit (10 s unless\n"
    "--max-seconds says otherwise) passed before the answer was known.\n"
    "`halka-puzzles COMMAND --help` describes one command.\n";

const std::map<std::string_view, std::string_view> kCommandHelp{
    {"generate",
     "usage: halka-puzzles generate --level easy|hard --seed N [--count K] [--url]\n"
     "       halka-puzzles generate --size N --difficulty D --seed S [--count K] [--url]\n"
     "The second form prints the puzzles the game makes of N x N cells (5 to 10) at difficulty D\n"
     "(easy, normal, hard or expert) from the seeds S, S + 1, ... . The first prints K (default\n"
     "1, at most 500) new puzzles of the level as one JSON object\n"
     "{\"n\": ..., \"puzzles\": [{\"clues\": [...], \"solution\": [...]}, ...]}, or with\n"
     "--url one puzz.link URL per line. Each puzzle has exactly one solution and the level's\n"
     "difficulties: easy puzzles are Easy or (a third at most) Normal, hard ones Normal or Hard,\n"
     "never Expert. The same seed prints the same puzzles.\n"},
    {"export",
     "usage: halka-puzzles export easy|hard [--url]\n"
     "Prints the level's catalogue as one JSON object {\"n\": 5, \"puzzles\": [{\"clues\":\n"
     "[...25 texts...], \"solution\": [...36 texts...]}, ...]}, entries in catalogue order, texts\n"
     "exactly as stored; with --url one puzz.link URL per puzzle instead.\n"},
    {"check",
     "usage: halka-puzzles check [--max-seconds S] FILE|-|URL...\n"
     "Reads puzzles as JSON (the form export prints; any number of puzzles, n from 3 to 10) from\n"
     "each FILE or standard input, or one puzzle from a puzz.link URL, and prints for each\n"
     "whether it obeys the catalogue rules (clue texts, edge names, one closed loop in\n"
     "examination order that matches every clue, no loop or clue set stored twice even turned or\n"
     "mirrored), its number of solutions (1, or \"more than 1\") and its difficulty and score,\n"
     "then the time taken. Puzzles not decided within S seconds in all (default 10) are\n"
     "\"undecided within the limit\". Exits with 1 when a puzzle fails, else with 3 when one is\n"
     "undecided.\n"},
    {"grade",
     "usage: halka-puzzles grade [--max-seconds S] FILE|-|URL\n"
     "Reads one puzzle, written as its rows (a digit 0-3 per clue, '.' for a blank cell, one row\n"
     "per line), or from a puzz.link URL, solves it step by step, each step the easiest rule that\n"
     "marks something, and prints its difficulty (Easy: basic, loop and corners only; Normal:\n"
     "pairs in a few places; Hard: pairs throughout, or parity; Expert: trials) and its score:\n"
     "the steps each rule took, weighed 1 (basic) to 50 (trial). Exits with 1 when it has no\n"
     "single solution, and with 3 (\"undecided within the limit\") when S seconds (default 10)\n"
     "pass first.\n"},
    {"solve",
     "usage: halka-puzzles solve [--max-seconds S] FILE|-|URL\n"
     "Reads one puzzle as grade does and prints its difficulty, its score and its solution drawn\n"
     "as text ('+' for the dots, '---' and '|' for the loop). Exits with 1 when it has no single\n"
     "solution, and with 3 (\"undecided within the limit\") when S seconds (default 10) pass\n"
     "first.\n"},
};

std::string readAll(const std::string& source, std::istream& in) {
  const std::string name = source == "-" ? "standard input" : source;
  try {
    if (source == "-") {
      std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      if (in.bad()) throw InputError{"cannot read " + name};
      return text;
    }
    std::ifstream file(source, std::ios::binary);
    if (!file) throw InputError{"cannot read " + name + ": " + std::strerror(errno)};
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) throw InputError{"cannot read " + name};
    return text;
  } catch (const std::ios_base::failure& failure) {
    // A directory, or a device that fails midway: the stream says why in its error code.
    throw InputError{"cannot read " + name + ": " + failure.code().message()};
  }
}

Level levelNamed(std::string_view name) {
  if (name == "easy") return Level::Easy;
  if (name == "hard") return Level::Hard;
  throw InputError{"unknown level '" + std::string(name) + "' (easy or hard)"};
}

std::uint64_t wholeNumber(std::string_view option, std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
    throw InputError{std::string(option) + ": '" + std::string(text) + "' is not a whole number"};
  }
  return value;
}

// The time limit of --max-seconds: a decimal number of seconds, 0 or more.
Deadline deadlineOf(const std::map<std::string, std::string>& options, double& seconds) {
  seconds = kDefaultMaxSeconds;
  if (const auto given = options.find("--max-seconds"); given != options.end()) {
    const std::string& text = given->second;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
        !(seconds >= 0 && seconds <= kLongestMaxSeconds)) {
      throw InputError{"--max-seconds: '" + text + "' is not a number of seconds from 0 to " +
                       std::to_string(static_cast<int>(kLongestMaxSeconds))};
    }
  }
  return Deadline::after(std::chrono::duration<double>(seconds));
}

std::string limitText(double seconds) {
  std::ostringstream text;
  text << "undecided within the limit (" << seconds << " s)";
  return text.str();
}

// The command's words: options with values, flags and plain arguments, as the command allows.
struct Arguments {
  std::map<std::string, std::string> options;
  std::set<std::string> flags;
  std::vector<std::string> plain;
};

Arguments parse(const std::vector<std::string>& words, const std::set<std::string>& valued,
                const std::set<std::string>& flags, std::size_t plainCount,
                std::size_t maxPlain = 0) {
  maxPlain = std::max(maxPlain, plainCount);
  Arguments a;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (valued.count(word)) {
      if (i + 1 == words.size()) throw InputError{word + ": a value is missing"};
      a.options[word] = words[++i];
    } else if (flags.count(word)) {
      a.flags.insert(word);
    } else if (word.size() > 1 && word[0] == '-' && word != "-") {
      throw InputError{"unknown option " + word};
    } else {
      a.plain.push_back(word);
    }
  }
  if (a.plain.size() < plainCount || a.plain.size() > maxPlain) {
    if (plainCount == 0) throw InputError{"unexpected argument " + a.plain.front()};
    throw InputError{"expected " + std::to_string(plainCount) +
                     (maxPlain > plainCount ? " or more" : "") + " argument" +
                     (plainCount > 1 || maxPlain > plainCount ? "s" : "") + ", got " +
                     std::to_string(a.plain.size())};
  }
  return a;
}

void printPuzzles(std::ostream& out, const BoardGeometry& g, const std::vector<PuzzleTexts>& texts,
                  const std::vector<Clues>& clues, bool urls) {
  if (!urls) {
    out << writePuzzleFile(g.cellsPerSide(), texts);
    return;
  }
  for (const Clues& c : clues) out << puzzLinkUrl(g.cellsPerSide(), c) << '\n';
}

// K puzzles of a level's plan from one seed, or K game puzzles of a size and difficulty from the
// seeds S, S + 1, …: the same puzzles the game makes from those seeds.
int generateCommand(const std::vector<std::string>& words, std::ostream& out) {
  const Arguments a =
      parse(words, {"--level", "--size", "--difficulty", "--seed", "--count"}, {"--url"}, 0);
  const bool byLevel = a.options.count("--level") > 0;
  const bool bySize = a.options.count("--size") > 0 || a.options.count("--difficulty") > 0;
  if (byLevel && bySize) throw InputError{"--level: not with --size or --difficulty"};
  if (!byLevel && !bySize) {
    throw InputError{"--level: missing (easy or hard; or --size N and --difficulty D)"};
  }
  if (!a.options.count("--seed")) throw InputError{"--seed: missing"};
  const std::uint64_t seed = wholeNumber("--seed", a.options.at("--seed"));
  std::uint64_t count = 1;
  if (a.options.count("--count")) count = wholeNumber("--count", a.options.at("--count"));
  if (count < 1 || count > 500) {
    throw InputError{"--count: " + std::to_string(count) + " is out of range (1 to 500)"};
  }
  std::vector<GeneratedPuzzle> puzzles;
  int n = 0;
  if (byLevel) {
    const Level level = levelNamed(a.options.at("--level"));
    n = levelTable(level).cellsPerSide;
    Random random(seed);
    std::set<LoopKey> taken;
    std::optional<std::vector<GeneratedPuzzle>> made =
        generatePuzzles(levelPlan(level), static_cast<int>(count), taken, random);
    if (!made) {
      throw InputError{"could not find " + std::to_string(count) + " puzzles with different loops"};
    }
    puzzles = std::move(*made);
  } else {
    if (!a.options.count("--size")) throw InputError{"--size: missing (5 to 10)"};
    if (!a.options.count("--difficulty")) {
      throw InputError{"--difficulty: missing (easy, normal, hard or expert)"};
    }
    const std::uint64_t size = wholeNumber("--size", a.options.at("--size"));
    if (size < kMinGeneratedSide || size > kMaxGeneratedSide) {
      throw InputError{"--size: " + std::to_string(size) + " is out of range (5 to 10)"};
    }
    n = static_cast<int>(size);
    const std::optional<Difficulty> difficulty = difficultyNamed(a.options.at("--difficulty"));
    if (!difficulty) {
      throw InputError{"--difficulty: unknown difficulty '" + a.options.at("--difficulty") +
                       "' (easy, normal, hard or expert)"};
    }
    for (std::uint64_t i = 0; i < count; ++i) {
      GeneratorJob job(n, *difficulty, seed + i);
      while (!job.step(1 << 20)) {
      }
      if (!job.result()) throw InputError{"no puzzle found for seed " + std::to_string(seed + i)};
      puzzles.push_back(*job.result());
    }
  }
  const BoardGeometry& g = geometryOf(n);
  std::vector<PuzzleTexts> texts;
  std::vector<Clues> clues;
  for (const GeneratedPuzzle& p : puzzles) {
    texts.push_back(puzzleTexts(g, p.clues, p.loop));
    clues.push_back(p.clues);
  }
  printPuzzles(out, g, texts, clues, a.flags.count("--url") > 0);
  return 0;
}

int exportCommand(const std::vector<std::string>& words, std::ostream& out) {
  const Arguments a = parse(words, {}, {"--url"}, 1);
  const Level level = levelNamed(a.plain[0]);
  const BoardGeometry& g = geometry(level);
  const LevelCatalogues& c = catalogues(level);
  std::vector<PuzzleTexts> texts(static_cast<std::size_t>(c.clues.rows()));
  std::vector<Clues> clues(texts.size());
  for (int row = 0; row < c.clues.rows(); ++row) {
    for (int column = 0; column < c.clues.columns(); ++column) {
      const std::string_view text = *c.clues.at(row, column);
      texts[row].clues.emplace_back(text);
      clues[row].push_back(text.empty() || text == " " ? kNoClue
                                                       : static_cast<std::int8_t>(text[0] - '0'));
    }
    for (int column = 0; column < c.solutions.columns(); ++column) {
      texts[row].solution.emplace_back(*c.solutions.at(row, column));
    }
  }
  printPuzzles(out, g, texts, clues, a.flags.count("--url") > 0);
  return 0;
}

// One puzzle given as rows of text or as a URL.
PuzzleClues readOnePuzzle(const std::string& source, std::istream& in) {
  std::variant<PuzzleClues, std::string> read =
      looksLikePuzzLinkUrl(source) ? readPuzzLinkUrl(source) : readClueRows(readAll(source, in));
  if (auto* message = std::get_if<std::string>(&read)) throw InputError{source + ": " + *message};
  return std::get<PuzzleClues>(read);
}

std::string solutionsText(int count) {
  return count == 0 ? "no solution" : count == 1 ? "1 solution" : "more than 1 solution";
}

// "57 (hardest rule pairs in 2 of 48 steps; basic 40, loop 3, corners 3, pairs 2)".
std::string scoreText(const Score& score) {
  std::ostringstream text;
  text << score.value() << " (hardest rule " << ruleName(score.hardest()) << " in "
       << score.stepsWith(score.hardest()) << " of " << score.total() << " steps;";
  const char* separator = " ";
  for (Rule rule : kRulesInOrder) {
    if (score.stepsWith(rule) == 0) continue;
    text << separator << ruleName(rule) << ' ' << score.stepsWith(rule);
    separator = ", ";
  }
  text << ')';
  return text.str();
}

// A puzzle with one solution that the deductions and trials do not finish.
constexpr std::string_view kNeedsSearch = "beyond Expert (its one solution needs search)";

int gradeOrSolve(const std::vector<std::string>& words, std::istream& in, std::ostream& out,
                 bool draw) {
  const Arguments a = parse(words, {"--max-seconds"}, {}, 1);
  double seconds = 0;
  const Deadline deadline = deadlineOf(a.options, seconds);
  const PuzzleClues puzzle = readOnePuzzle(a.plain[0], in);
  const BoardGeometry& g = geometryOf(puzzle.cellsPerSide);
  const SolutionCount count = countSolutions(g, puzzle.clues, 2, CountMethod::Sweep, deadline);
  if (count.undecided) {
    out << "difficulty: " << limitText(seconds) << '\n';
    return kUndecided;
  }
  if (count.count != 1) {
    out << "difficulty: none (" << solutionsText(count.count) << ")\n";
    return 1;
  }
  const Grading grading = gradePuzzle(g, puzzle.clues, Rule::Trial, deadline);
  if (grading.outcome == Grading::Outcome::Undecided) {
    out << "difficulty: " << limitText(seconds) << '\n';
    return kUndecided;
  }
  if (grading.difficulty) {
    out << "difficulty: " << difficultyName(*grading.difficulty) << '\n'
        << "score: " << scoreText(grading.score) << '\n';
  } else {
    out << "difficulty: " << kNeedsSearch << '\n';
  }
  if (draw) out << drawBoard(g, puzzle.clues, count.first);
  return 0;
}

// Checks one stored puzzle's catalogue rules; the reasons it fails, if any.
std::vector<std::string> ruleFailures(const BoardGeometry& g, const StoredPuzzle& p,
                                      EdgeSet& loop) {
  std::vector<std::string> failures;
  bool twice = false;
  for (EdgeIndex e : p.names) {
    twice = twice || loop[e];
    loop.set(e);
  }
  if (twice) failures.push_back("rule 2: an edge is named twice");
  if (!isSingleLoop(g, loop)) failures.push_back("rule 3: the names do not form one closed loop");
  const Clues actual = cluesOf(g, loop);
  for (int cell = 0; cell < g.cellCount(); ++cell) {
    if (p.clues[cell] == kNoClue || p.clues[cell] == actual[cell]) continue;
    failures.push_back("rule 4: cell " + cellLabel(g, cell) + " has the clue " +
                       std::to_string(p.clues[cell]) + " but " + std::to_string(actual[cell]) +
                       " of its sides on the loop");
    break;
  }
  if (!std::is_sorted(p.names.begin(), p.names.end())) {
    failures.push_back("rule 5: the names are not in the examination order");
  }
  return failures;
}

struct CheckInput {
  std::string source;
  PuzzleSet set;
  bool cluesOnly;  // a URL: clues without a stored loop
};

CheckInput readCheckInput(const std::string& source, std::istream& in) {
  if (looksLikePuzzLinkUrl(source)) {
    PuzzleClues puzzle = readOnePuzzle(source, in);
    return {source, {puzzle.cellsPerSide, {{std::move(puzzle.clues), {}}}}, true};
  }
  std::variant<PuzzleSet, std::string> read = readPuzzleFile(readAll(source, in));
  if (auto* message = std::get_if<std::string>(&read)) throw InputError{source + ": " + *message};
  return {source, std::move(std::get<PuzzleSet>(read)), false};
}

struct CheckTally {
  int failed = 0;
  int undecided = 0;
};

// Reports on every puzzle of `input`, counting those that fail and those left undecided when the
// deadline passes.
void checkPuzzles(const CheckInput& input, const Deadline& deadline, double seconds,
                  std::ostream& report, CheckTally& tally) {
  const PuzzleSet& set = input.set;
  const bool cluesOnly = input.cluesOnly;
  const BoardGeometry& g = geometryOf(set.cellsPerSide);
  std::map<LoopKey, std::size_t> loops;
  std::map<Clues, std::size_t> clueSets;
  for (std::size_t i = 0; i < set.puzzles.size(); ++i) {
    const StoredPuzzle& p = set.puzzles[i];
    EdgeSet loop;
    std::vector<std::string> failures;
    if (!cluesOnly) failures = ruleFailures(g, p, loop);
    if (!cluesOnly && failures.empty()) {
      const auto [at, fresh] = loops.emplace(canonicalLoop(g, loop), i);
      if (!fresh) {
        failures.push_back("the loop of puzzle " + std::to_string(at->second) +
                           " again, as stored or turned or mirrored");
      }
    }
    for (int s = 0; s < kSymmetries; ++s) {
      const auto seen = clueSets.find(transformClues(g, p.clues, s));
      if (seen == clueSets.end()) continue;
      failures.push_back("the clues of puzzle " + std::to_string(seen->second) +
                         " again, as stored or turned or mirrored");
      break;
    }
    clueSets.emplace(p.clues, i);

    const SolutionCount count = countSolutions(g, p.clues, 2, CountMethod::Sweep, deadline);
    if (count.undecided) {
    } else if (count.count != 1) {
      failures.push_back("needs exactly 1 solution");
    } else if (!cluesOnly && count.first != loop) {
      failures.push_back("its only solution is not the stored loop");
    }
    std::string difficulty = "difficulty none";
    bool undecided = count.undecided;
    if (count.count == 1) {
      const Grading grading = gradePuzzle(g, p.clues, Rule::Trial, deadline);
      undecided = grading.outcome == Grading::Outcome::Undecided;
      difficulty = grading.difficulty ? std::string(difficultyName(*grading.difficulty)) +
                                            " (score " + std::to_string(grading.score.value()) + ")"
                                      : std::string(kNeedsSearch);
    }

    report << "puzzle " << i << ": ";
    if (failures.empty()) {
      report << (cluesOnly ? "clues only, no stored loop" : "rules ok");
    } else {
      ++tally.failed;
      report << "FAILS (";
      for (std::size_t k = 0; k < failures.size(); ++k) report << (k ? "; " : "") << failures[k];
      report << ')';
    }
    if (undecided) {
      ++tally.undecided;
      report << ", " << limitText(seconds) << '\n';
    } else {
      report << ", " << solutionsText(count.count) << ", " << difficulty << '\n';
    }
  }
}

int checkCommand(const std::vector<std::string>& words, std::istream& in, std::ostream& out) {
  const Arguments a =
      parse(words, {"--max-seconds"}, {}, 1, std::numeric_limits<std::size_t>::max());
  double seconds = 0;
  const Deadline deadline = deadlineOf(a.options, seconds);
  std::vector<CheckInput> inputs;
  for (const std::string& source : a.plain) inputs.push_back(readCheckInput(source, in));
  const auto start = std::chrono::steady_clock::now();
  std::ostringstream report;
  CheckTally tally;
  std::size_t puzzles = 0;
  for (const CheckInput& input : inputs) {
    if (inputs.size() > 1) report << input.source << ":\n";
    checkPuzzles(input, deadline, seconds, report, tally);
    puzzles += input.set.puzzles.size();
  }
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  out << report.str() << puzzles << " puzzles, " << tally.failed << " failing";
  if (tally.undecided > 0) out << ", " << tally.undecided << " undecided within the limit";
  out << "; checked in " << std::fixed << std::setprecision(1) << took.count() << " ms\n";
  if (tally.failed > 0) return 1;
  return tally.undecided > 0 ? kUndecided : 0;
}

}  // namespace

int runPuzzlesTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err) {
  if (args.empty()) {
    err << kUsage;
    return 2;
  }
  const std::string& command = args[0];
  if (command == "--help" || command == "help" || command == "-h") {
    out << kUsage;
    return 0;
  }
  const auto help = kCommandHelp.find(command);
  if (help == kCommandHelp.end()) {
    err << "halka-puzzles: unknown command '" << command << "'\n" << kUsage;
    return 2;
  }
  if (std::find(args.begin() + 1, args.end(), "--help") != args.end()) {
    out << help->second;
    return 0;
  }
  try {
    if (command == "generate") return generateCommand(args, out);
    if (command == "export") return exportCommand(args, out);
    if (command == "check") return checkCommand(args, in, out);
    return gradeOrSolve(args, in, out, command == "solve");
  } catch (const InputError& error) {
    err << "halka-puzzles " << command << ": " << error.message << '\n';
    return 2;
  } catch (const std::exception& error) {
    // Whatever else stops a command (memory running out, for one) still ends it the same way.
    err << "halka-puzzles " << command << ": " << error.what() << '\n';
    return 2;
  }
}

}  // namespace halka::puzzle
