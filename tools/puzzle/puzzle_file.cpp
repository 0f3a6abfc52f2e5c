#include "tools/puzzle/puzzle_file.h"

#include <nlohmann/json.hpp>

namespace halka::puzzle {
namespace {

using nlohmann::json;

void writeTexts(std::string& out, const std::vector<std::string>& texts) {
  out += '[';
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += ", ";
    out += json(texts[i]).dump();
  }
  out += ']';
}

// The type and the start of a value, for messages.
std::string describe(const json& value) {
  std::string text = value.dump();
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return std::string(value.type_name()) + " " + text;
}

// The clue of a clue text, or a message.
std::variant<std::int8_t, std::string> clueOf(const json& text) {
  if (!text.is_string()) return "not a text but " + describe(text);
  const std::string& s = text.get_ref<const std::string&>();
  if (s.empty() || s == " ") return kNoClue;
  if (s.size() == 1 && s[0] >= '0' && s[0] <= '3') return static_cast<std::int8_t>(s[0] - '0');
  return json(s).dump() + " is not a clue text (\"0\" to \"3\", or \"\" or \" \" for no clue)";
}

// Puzzle files are three levels deep. Deeper documents are refused before they are parsed: the
// parser copes with any depth, but writing a value back (as messages quote it) recurses.
constexpr int kMaxDepth = 32;

bool tooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

std::optional<std::string> readPuzzle(const BoardGeometry& g, const json& entry,
                                      StoredPuzzle& puzzle) {
  if (!entry.is_object()) return "not an object but " + describe(entry);
  for (const auto& [key, value] : entry.items()) {
    if (key != "clues" && key != "solution") return "unknown field \"" + key + "\"";
  }
  const int n = g.cellsPerSide();
  const auto clues = entry.find("clues");
  if (clues == entry.end()) return std::string("clues: missing");
  if (!clues->is_array()) return "clues: not an array but " + describe(*clues);
  if (static_cast<int>(clues->size()) != g.cellCount()) {
    return "clues: " + std::to_string(clues->size()) + " texts, expected " +
           std::to_string(g.cellCount()) + " (" + std::to_string(n) + " rows of " +
           std::to_string(n) + ")";
  }
  for (std::size_t i = 0; i < clues->size(); ++i) {
    std::variant<std::int8_t, std::string> clue = clueOf((*clues)[i]);
    if (auto* message = std::get_if<std::string>(&clue)) {
      return "clues[" + std::to_string(i) + "] (cell " + cellLabel(g, static_cast<int>(i)) +
             "): " + *message;
    }
    puzzle.clues.push_back(std::get<std::int8_t>(clue));
  }
  const auto solution = entry.find("solution");
  if (solution == entry.end()) return std::string("solution: missing");
  if (!solution->is_array()) return "solution: not an array but " + describe(*solution);
  if (static_cast<int>(solution->size()) != g.pointCount()) {
    return "solution: " + std::to_string(solution->size()) + " texts, expected " +
           std::to_string(g.pointCount()) + " (one per grid point)";
  }
  for (std::size_t i = 0; i < solution->size(); ++i) {
    const json& text = (*solution)[i];
    const std::string field = "solution[" + std::to_string(i) + "]: ";
    if (!text.is_string()) return field + "not a text but " + describe(text);
    const std::string& name = text.get_ref<const std::string&>();
    if (name.empty()) continue;
    const std::optional<EdgeIndex> e = g.findEdge(name);
    if (!e) {
      return field + json(name).dump() + " names no edge of a " + std::to_string(n) + " x " +
             std::to_string(n) + " board";
    }
    puzzle.names.push_back(*e);
  }
  return std::nullopt;
}

}  // namespace

std::string writePuzzleFile(int cellsPerSide, const std::vector<PuzzleTexts>& puzzles) {
  std::string out = "{\"n\": " + std::to_string(cellsPerSide) + ", \"puzzles\": [";
  for (std::size_t i = 0; i < puzzles.size(); ++i) {
    out += i > 0 ? ",\n  " : "\n  ";
    out += "{\"clues\": ";
    writeTexts(out, puzzles[i].clues);
    out += ", \"solution\": ";
    writeTexts(out, puzzles[i].solution);
    out += '}';
  }
  out += puzzles.empty() ? "]}\n" : "\n]}\n";
  return out;
}

PuzzleTexts puzzleTexts(const BoardGeometry& g, const Clues& clues, const EdgeSet& loop) {
  PuzzleTexts texts;
  for (std::int8_t clue : clues) texts.clues.push_back(clue == kNoClue ? "" : std::to_string(clue));
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    if (loop[e]) texts.solution.emplace_back(g.edgeName(e));
  }
  texts.solution.resize(static_cast<std::size_t>(g.pointCount()));
  return texts;
}

std::variant<PuzzleSet, std::string> readPuzzleFile(std::string_view text) {
  if (tooDeep(text)) {
    return "malformed JSON: nested more than " + std::to_string(kMaxDepth) + " levels deep";
  }
  json document;
  try {
    document = json::parse(text);
  } catch (const json::exception& error) {
    // Broken syntax, and numbers too large for any number type (1e999).
    return "malformed JSON: " + std::string(error.what());
  }
  if (!document.is_object()) return "the file is not a JSON object but " + describe(document);
  for (const auto& [key, value] : document.items()) {
    if (key != "n" && key != "puzzles") return "unknown field \"" + key + "\"";
  }
  const auto n = document.find("n");
  if (n == document.end()) return std::string("n: missing");
  if (!n->is_number_integer()) return "n: not a whole number but " + describe(*n);
  const auto side = n->get<std::int64_t>();
  if (side < kMinCellsPerSide || side > kMaxCellsPerSide) {
    return "n: " + std::to_string(side) + " is out of range (3 to 10 cells a side)";
  }
  const auto puzzles = document.find("puzzles");
  if (puzzles == document.end()) return std::string("puzzles: missing");
  if (!puzzles->is_array()) return "puzzles: not an array but " + describe(*puzzles);
  const BoardGeometry& g = geometryOf(static_cast<int>(side));
  PuzzleSet set{g.cellsPerSide(), {}};
  for (std::size_t i = 0; i < puzzles->size(); ++i) {
    StoredPuzzle puzzle;
    if (std::optional<std::string> message = readPuzzle(g, (*puzzles)[i], puzzle)) {
      return "puzzle " + std::to_string(i) + ": " + *message;
    }
    set.puzzles.push_back(std::move(puzzle));
  }
  return set;
}

}  // namespace halka::puzzle
