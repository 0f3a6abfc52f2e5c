#include "gameplay/puzzles/pattern_examples.h"

#include <span>
#include <string_view>

namespace halka::puzzle {
namespace {

struct Entry {
  Pattern pattern;
  int cellsPerSide;
  const char* clues;    // as cluePicture writes them
  const char* lines;    // edge names, separated by blanks
  const char* crosses;  //
  const char* inside;   // the cells inside the loop ("A1 B2"), a simply connected set
};

// In the order of Pattern, which a static assertion below holds to.
constexpr Entry kExamples[] = {
    {Pattern::ClueZero, 3, "--- -0- ---", "", "", "A1"},
    {Pattern::ClueFull, 3, "--- -1- ---", "B21KP", "", "B1"},
    {Pattern::ClueNeedsAll, 3, "--- -3- ---", "", "B22KP", "A2 B2"},
    {Pattern::ThreeNextToZero, 3, "--- 30- ---", "", "B22KP C22KP B21KP B31KP", "A2 B1 B2 B3 C2"},
    {Pattern::DotTwoLines, 3, "--- --- ---", "D22KP D32KP", "", "C2 C3"},
    {Pattern::DotDeadEnd, 3, "--- --- ---", "", "A32KP", "B2"},
    {Pattern::DotGoOn, 3, "--- --- ---", "A32KP", "", "A3"},
    {Pattern::EarlyLoop, 3, "--- --- ---", "A12KP A11KP B12KP B32KP", "B11KP", "A1 A2 A3"},
    {Pattern::CornerThree, 3, "--- --- 3--", "", "", "C1 C2"},
    {Pattern::CornerOne, 3, "1-- --- ---", "", "", "A2"},
    {Pattern::ThreeDiagonalToZero, 4, "---- -3-- --0- ----", "", "C32KP D32KP C31KP C41KP",
     "A2 B2"},
    {Pattern::BlockedThree, 3, "--- -3- ---", "", "B12KP A21KP", "B2 B3"},
    {Pattern::BlockedOne, 3, "--- -1- ---", "", "B12KP A21KP", "C2"},
    {Pattern::TwoThrees, 3, "--- 332 ---", "", "", "A1 A2 A3 B1 B3 C3"},
    {Pattern::DiagonalThrees, 3, "--- 3-- -3-", "", "", "A2 A3 B1 B2 B3 C2"},
    {Pattern::LineIntoThree, 3, "--- -3- ---", "B32KP", "", "A1 B1 B3 C1 C2 C3"},
    {Pattern::TwoInCorner, 3, "--- --- --2", "", "", "A3 B1 B3 C1 C2 C3"},
    {Pattern::PairsAtDot, 3, "--- --- --2", "", "C22KP", "B1 B2 B3 C2 C3"},
    {Pattern::PairsAtCell, 3, "--- --- 2--", "B21KP", "", "A1 A2 A3 B1 C1 C2 C3"},
    {Pattern::ParityLine, 3, "--- --- ---", "A22KP", "B22KP C22KP", "A1 A2 B2 B3 C1 C2 C3"},
    {Pattern::ParityCross, 3, "--- --- ---", "A22KP B22KP", "C22KP", "A1 A2 A3 B1 B3 C1 C3"},
    {Pattern::ParityTied, 3, "--- --- -1-", "B22KP", "A22KP", "B1 B2"},
    {Pattern::TrialLine, 3, "-3- --- ---", "B41KP", "", "A2 B1 B2 B3 C2"},
    {Pattern::TrialCross, 3, "--- 1-- -2-", "", "", "A1 A2 A3 B1 B2 B3 C1 C2"},
};
static_assert(std::size(kExamples) == kPatterns);
constexpr bool inOrder() {
  for (int i = 0; i < kPatterns; ++i) {
    if (static_cast<int>(kExamples[i].pattern) != i) return false;
  }
  return true;
}
static_assert(inOrder());

// Calls `each` with every blank-separated word of `words`.
template <typename Each>
void forWords(std::string_view words, Each each) {
  while (!words.empty()) {
    const std::size_t end = words.find(' ');
    const std::string_view word = words.substr(0, end);
    if (!word.empty()) each(word);
    words = end == std::string_view::npos ? std::string_view() : words.substr(end + 1);
  }
}

}  // namespace

PatternExample patternExample(Pattern pattern) {
  const Entry& entry = kExamples[static_cast<int>(pattern)];
  const BoardGeometry& g = geometryOf(entry.cellsPerSide);
  PatternExample example;
  example.cellsPerSide = entry.cellsPerSide;
  example.clues = parseCluePicture(g, entry.clues).value_or(Clues());
  forWords(entry.lines, [&](std::string_view name) {
    if (auto e = g.findEdge(name)) example.marks[*e] = Mark::Line;
  });
  forWords(entry.crosses, [&](std::string_view name) {
    if (auto e = g.findEdge(name)) example.marks[*e] = Mark::Cross;
  });
  forWords(entry.inside, [&](std::string_view label) {
    const int letter = label[0] - 'A';
    const int digit = label[1] - '0';
    for (EdgeIndex e : g.cellSides(g.cellIndex(letter, digit)).all()) example.loop.flip(e);
  });
  example.hint =
      findHint(g, example.clues,
               std::span<const Mark>(example.marks.data(), static_cast<std::size_t>(g.edgeCount())),
               example.loop);
  return example;
}

}  // namespace halka::puzzle
