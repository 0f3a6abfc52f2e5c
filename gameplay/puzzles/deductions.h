// The deductions a person makes on a board of this genre, from the easiest, as an engine that
// applies them: the grader (grader.h) counts how often a solve needs each, the generator keeps a
// puzzle within the rules a difficulty allows, and the solution counter's tests cross-check them.
//
// Rules, from easiest; each level uses its own rules and every rule below it:
//   Basic   - clue counts (a cell with d lines has its other sides crossed, a cell that needs all
//             its open sides has them lined) and dots (a dot has 0 or 2 lines);
//   Loop    - no early closed loop (an edge that would close a loop before the puzzle is done is
//             crossed);
//   Corners - the simplest corner patterns: at a corner of a 1 or a 3 where the line cannot go on
//             (the board's corner, or both edges out of the cell crossed, as next to a 0 on the
//             diagonal), the cell's two sides there are both lines (3) or both crossed (1);
//   Pairs   - what a dot or a cell forces on a pair of edges that meet at a dot: "both or
//             neither", "exactly one", "at least one", "at most one". A cell passes what it learns
//             at one corner to the opposite corner, a dot to its other edges. This is where the
//             classic patterns come from: a 2 in a corner of the board, a 3 diagonally next to
//             another 3, a line running into a corner of a 3 or a 1, chains of 2s between them;
//             and two 3s side by side, which needs one more step - the edge between them can only
//             stay empty if the two cells' border is the whole loop;
//   Parity  - inside and outside: every cell is in or out of the loop, a side is a line exactly
//             when the cells on its two sides differ (the board's surround counts as out), so
//             edges become known equal or opposite even when far apart, and a row or column of
//             the board always crosses the loop an even number of times;
//   Trial   - one-step trials: put a line or a cross on one edge, apply all the rules above, and
//             when that leads to a contradiction the edge takes the other mark.
// Every rule is sound, so a puzzle solved by deductions has exactly one solution.
//
// A step can also say why (for hints, hint.h): given a Trace, it keeps what every piece of pair
// and colour knowledge was learnt from, and a step that marks something names its pattern and the
// cells, dots and edges it reasoned from. Without a trace, as the grader and the generator run,
// this costs one test of a pointer where knowledge is learnt.
//
// A value type: copy it to try something without losing the original. One owner at a time.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "gameplay/model/geometry.h"
#include "gameplay/model/mark.h"
#include "gameplay/puzzles/loop.h"

namespace halka::puzzle {

enum class Rule : int { Basic = 1, Loop, Corners, Pairs, Parity, Trial };
inline constexpr int kRules = 6;
inline constexpr Rule kRulesInOrder[kRules] = {Rule::Basic, Rule::Loop,   Rule::Corners,
                                               Rule::Pairs, Rule::Parity, Rule::Trial};

// "basic", "loop", "corners", "pairs", "parity", "trial".
const char* ruleName(Rule rule);

// The deductions a hint names, by the rule they belong to.
enum class Pattern : unsigned char {
  // Basic: clue counts.
  ClueZero,         // a 0: every side a cross
  ClueFull,         // a clue with all its lines: the other sides crossed
  ClueNeedsAll,     // a clue that needs every open side: they are lines
  ThreeNextToZero,  // a 3 beside a 0: the shared side crossed, the other three lines
  // Basic: dots.
  DotTwoLines,  // two lines meet: the dot's other edges crossed
  DotDeadEnd,   // no line and one open edge: it is crossed
  DotGoOn,      // one line and one open edge: the line goes on
  // Loop.
  EarlyLoop,  // the edge would close a loop too early
  // Corners.
  CornerThree,          // a 3 in a corner of the board: its two outer sides are lines
  CornerOne,            // a 1 in a corner of the board: its two outer sides are crossed
  ThreeDiagonalToZero,  // a 3 with a 0 on its diagonal: its two sides at their corner are lines
  BlockedThree,         // a 3's corner the line cannot leave by: both sides there are lines
  BlockedOne,           // a 1's corner the line cannot leave by: both sides there are crossed
  // Pairs.
  TwoThrees,       // two 3s side by side
  DiagonalThrees,  // two 3s on a diagonal: the sides at their far corners are lines
  LineIntoThree,   // a line runs into a corner of a 3: its two far sides are lines
  TwoInCorner,     // a 2 in a corner of the board: the border edges beside it are lines
  PairsAtDot,      // the ways through a dot that fit what is known nearby agree
  PairsAtCell,     // the ways round a cell that fit what its corners allow agree
  // Parity.
  ParityLine,   // the cells either side are one inside, one outside: a line
  ParityCross,  // the cells either side are on the same side: a cross
  ParityTied,   // edges tied by inside and outside, with a dot or a clue
  // Trial.
  TrialLine,   // a cross here leads to a contradiction
  TrialCross,  // a line here leads to a contradiction
};
inline constexpr int kPatterns = static_cast<int>(Pattern::TrialCross) + 1;

// "clue-zero", "three-next-to-zero", "dot-two-lines", … (the enumerator's words, in lower case
// joined by hyphens).
const char* patternName(Pattern pattern);
Rule ruleOf(Pattern pattern);

// Cells, dots and edges of a board: what a step reasons from.
struct Places {
  std::bitset<kMaxCells> cells;
  std::bitset<kMaxGridPoints> dots;
  EdgeSet edges;

  Places& operator|=(const Places& other) {
    cells |= other.cells;
    dots |= other.dots;
    edges |= other.edges;
    return *this;
  }
  bool empty() const { return cells.none() && dots.none() && edges.none(); }
};

// What a Deductions explaining itself keeps: where each pair's knowledge and each colour relation
// came from, and what its latest marking step was. Owned by whoever asks (a hint), which hands it
// to one Deductions with setTrace() and keeps it alive while that object steps.
struct Trace {
  // For each grid point and pair of its edges: the places its possible sums were narrowed from.
  std::array<std::array<Places, 6>, kMaxGridPoints> pairs{};
  // Colour relations as they were learnt (a forest over cells and the surround): nodes `a` and
  // `b` are the same colour (difference 0) or not, because of `why`.
  struct Link {
    int a, b;
    Places why;
  };
  std::vector<Link> links;
  // The latest step that put marks down: its pattern and what it reasoned from.
  std::optional<Pattern> pattern;
  Places from;
};

// A board being solved: the marks found so far (Mark::Blank where none is) and what the rules
// know about pairs of edges and about the colours of cells.
class Deductions {
 public:
  // `g` and `clues` must outlive this object and every copy of it.
  Deductions(const BoardGeometry& g, const Clues& clues);

  // Applies every rule of `level` (Basic … Parity) and the levels below until none makes
  // progress. False when the board contradicts itself: no loop fits the clues and the marks.
  bool apply(Rule level);

  enum class Step { Progress, Stuck, Contradiction };
  // One step as a person takes it: the easiest rule up to `ceiling` (Basic … Parity) that puts a
  // mark down, used in one place (a cell, a dot, a pair of edges, an edge, a closed loop), and
  // `used` says which. Knowledge that marks nothing yet (pairs, colours) is kept on the way.
  Step step(Rule ceiling, Rule& used);

  Mark mark(EdgeIndex e) const { return marks_[e]; }
  // Puts a mark on an edge, as a trial or a test does; the rules take it as given. False when the
  // edge already holds the other mark.
  bool setMark(EdgeIndex e, Mark mark);

  // Explains later steps into `trace` (nullptr stops). A copy shares the pointer: clear it in a
  // copy that should not explain.
  void setTrace(Trace* trace) { trace_ = trace; }
  // Where the latest contradiction was found: a cell, a dot or an edge (or nothing, for a loop
  // that cannot close), for a trial to show.
  const Places& contradiction() const { return broke_; }

  // Every edge is marked (after a successful apply: the lines are the solution).
  bool solved() const;
  // Every edge marked, and the lines a single loop that meets every clue.
  bool finished() const;
  EdgeSet lines() const;
  const BoardGeometry& geometry() const { return *g_; }

 private:
  struct View;
  struct Ask;
  struct Answer;
  // Whether an answer still draws a conclusion.
  using Holds = std::function<bool(const Answer&)>;
  // What a pass did: nothing, put down marks, or found a contradiction.
  enum class Pass { None, Marked, Contradiction };

  bool set(EdgeIndex e, Mark mark);
  Pass basicPass(bool once);
  Pass loopPass(bool once);
  Pass cornerPass(bool once);
  Pass localPass(bool parity, bool once);
  Pass parityPass(bool once);
  Pass adjacentThrees(bool once);
  Pass levelPass(Rule level, bool once);
  bool consistent(const View& view, bool parity);
  static Answer enumerate(const Ask& ask);
  // With a trace: the places a view's conclusion rests on (what `holds` checks), leaving out the
  // inputs it can do without; `keepPair` is a pair whose own knowledge always counts.
  Places grounds(const View& view, const Ask& ask, int keepPair, const Holds& holds) const;
  void explainView(const View& view, const Ask& ask, bool parity, const Holds& holds);
  bool explainNamed(const EdgeSet& decided);
  bool explainColours(const EdgeSet& decided, const EdgeSet& lines);
  Pass broken(int cell, int point, EdgeIndex edge);
  // With a trace: the pattern of a marking step and what it reasoned from.
  void explainCell(int cell, const std::array<Mark, 4>& before);
  void explainDot(int point, const std::array<EdgeIndex, 4>& edges,
                  const std::array<Mark, 4>& before);
  void explainLoop(EdgeIndex closing, std::array<int, kMaxGridPoints> parent);
  void explainCorner(int cell, int corner);
  Places relationWhy(int a, int b) const;
  bool dominoCouldBeTheLoop(const EdgeSet& domino) const;

  // Union-find over cells and the surround, each node knowing whether it is the same colour as
  // its root (0) or the other one (1).
  std::pair<int, int> root(int node);
  // `why`: what the relation rests on, for a trace.
  bool unite(int a, int b, int difference, const Places* why = nullptr);
  int nodeOf(int cell) const { return cell >= 0 ? cell : g_->cellCount(); }

  const BoardGeometry* g_;
  const Clues* clues_;
  std::array<Mark, kMaxEdges> marks_{};
  // For each grid point and each pair of its edges (kPointPairs in deductions.cpp), the numbers
  // of lines (bit k: k lines) the pair may still hold.
  std::array<std::array<std::uint8_t, 6>, kMaxGridPoints> pairs_{};
  std::array<std::uint8_t, kMaxCells + 1> parent_{};
  std::array<std::uint8_t, kMaxCells + 1> colour_{};
  // Set by any change: a mark, a pair narrowed, two colours related.
  bool changed_ = false;
  // Marks put down so far.
  int placed_ = 0;
  Trace* trace_ = nullptr;
  Places broke_;
};

}  // namespace halka::puzzle
