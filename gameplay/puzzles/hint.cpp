/*
 * Finds the next hint for a board in play whose solution is known. A HintJob runs start() first,
 * which answers for a finished board or a wrong mark, then deduce() for one step of the
 * deductions, and trial() edge by edge when they are stuck. Whichever of these finds an answer
 * fills in `hint` and calls finish(). When the reasoning gives nothing usable, fromSolution()
 * reveals a line of the solution instead.
 */
#include "gameplay/puzzles/hint.h"

#include <cassert>

#include "gameplay/puzzles/loop.h"

namespace halka::puzzle {

const char* hintName(const Hint& hint) {
  switch (hint.kind) {
    case Hint::Kind::Solved:
      return "solved";
    case Hint::Kind::WrongLine:
      return "wrong-line";
    case Hint::Kind::WrongCross:
      return "wrong-cross";
    case Hint::Kind::Deduction:
      return patternName(hint.pattern);
    case Hint::Kind::FromSolution:
      return "from-solution";
  }
  return "?";
}

struct HintJob::State {
  const BoardGeometry& g;
  // Copied, as the caller's span need not outlive the job; declared before `d`, which is built
  // from it.
  Clues clues;
  EdgeSet solution;
  // What a deduction reasons from: large, so it lives here and not in the Deductions copies.
  Trace trace;
  Deductions d;
  std::array<Mark, kMaxEdges> marks{};
  bool started = false;
  bool trying = false;
  EdgeIndex trialAt = 0;
  bool finished = false;
  Hint hint;

  State(const BoardGeometry& geometry, std::span<const std::int8_t> given,
        std::span<const Mark> board, const EdgeSet& loop)
      : g(geometry), clues(given.begin(), given.end()), solution(loop), d(geometry, clues) {
    assert(static_cast<int>(given.size()) == g.cellCount());
    assert(static_cast<int>(board.size()) == g.edgeCount());
    for (EdgeIndex e = 0; e < g.edgeCount(); ++e) marks[e] = board[e];
  }

  Mark truth(EdgeIndex e) const { return solution[e] ? Mark::Line : Mark::Cross; }

  void finish(Hint::Kind kind) {
    hint.kind = kind;
    finished = true;
  }

  // The first edge of the loop still blank.
  void fromSolution() {
    // Clears what deduced() may have filled in. start() has ruled out wrong marks and a complete
    // loop, so some loop edge is still blank and gets found.
    hint = {};
    for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
      if (solution[e] && marks[e] == Mark::Blank) {
        hint.decides.push_back({e, Mark::Line});
        break;
      }
    }
    finish(Hint::Kind::FromSolution);
  }

  // The decided marks of a deduction, each checked against the loop.
  void deduced(Pattern pattern, const Places& from, const Deductions& after) {
    hint.pattern = pattern;
    hint.from = from;
    for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
      // `marks` keeps the board as given, so only marks new to the player count.
      if (marks[e] != Mark::Blank || after.mark(e) == Mark::Blank) continue;
      if (after.mark(e) != truth(e)) {
        fromSolution();
        return;
      }
      hint.decides.push_back({e, after.mark(e)});
      // An edge being decided is not shown as a reason for itself.
      hint.from.edges.reset(e);
    }
    if (hint.decides.empty()) {
      fromSolution();
      return;
    }
    finish(Hint::Kind::Deduction);
  }

  // The board as it is: solved, or a wrong mark, or else the deductions start from its marks.
  void start() {
    started = true;
    EdgeSet lines;
    for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
      lines[e] = marks[e] == Mark::Line;
      if (marks[e] == Mark::Blank || marks[e] == truth(e)) continue;
      // Wrong marks are answered before any deduction, since steps drawn from one would mislead.
      // Blank in `decides` stands for taking the mark away.
      hint.from.edges.set(e);
      hint.decides.push_back({e, Mark::Blank});
      finish(marks[e] == Mark::Line ? Hint::Kind::WrongLine : Hint::Kind::WrongCross);
      return;
    }
    // Only lines count: a complete loop is solved even when crosses are missing.
    if (lines == solution) {
      finish(Hint::Kind::Solved);
      return;
    }
    for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
      if (marks[e] != Mark::Blank) d.setMark(e, marks[e]);
    }
    // `d` keeps a pointer into this State, which therefore must not move; HintJob holds it by
    // unique_ptr.
    d.setTrace(&trace);
  }

  void deduce() {
    Rule used = Rule::Basic;
    switch (d.step(Rule::Parity, used)) {
      case Deductions::Step::Progress:
        if (trace.pattern) {
          deduced(*trace.pattern, trace.from, d);
        } else {
          fromSolution();
        }
        return;
      case Deductions::Step::Stuck:
        trying = true;
        return;
      case Deductions::Step::Contradiction:
        fromSolution();
        return;
    }
  }

  // One blank edge, both marks, as the grader tries them: when one leads to a contradiction, the
  // other holds.
  void trial() {
    while (trialAt < g.edgeCount() && d.mark(trialAt) != Mark::Blank) ++trialAt;
    // Unlike the grader's trials these leave `d` unchanged, so one pass over the edges is enough.
    if (trialAt == g.edgeCount()) {
      fromSolution();
      return;
    }
    const EdgeIndex e = trialAt++;
    std::array<Deductions, 2> attempts{d, d};
    bool fails[2];
    for (int i = 0; i < 2; ++i) {
      // The copies carry the pointer to the shared trace along, so it is cut before they run.
      attempts[i].setTrace(nullptr);
      attempts[i].setMark(e, i == 0 ? Mark::Line : Mark::Cross);
      fails[i] = !attempts[i].apply(Rule::Parity);
    }
    if (fails[0] == fails[1]) {
      // Both fail only where the marks leave no loop at all.
      if (fails[0]) fromSolution();
      return;
    }
    const int failed = fails[0] ? 0 : 1;
    // Starts again from `d`, not from the attempt that held, whose further marks would make the
    // hint decide more than this edge.
    Deductions decided = d;
    decided.setTrace(nullptr);
    decided.setMark(e, failed == 0 ? Mark::Cross : Mark::Line);
    deduced(failed == 0 ? Pattern::TrialCross : Pattern::TrialLine,
            attempts[failed].contradiction(), decided);
  }

  bool step(long units) {
    for (; units > 0 && !finished; --units) {
      if (!started) {
        start();
      } else if (trying) {
        trial();
      } else {
        deduce();
      }
    }
    return finished;
  }
};

HintJob::HintJob(const BoardGeometry& g, std::span<const std::int8_t> clues,
                 std::span<const Mark> marks, const EdgeSet& solution)
    : state_(std::make_unique<State>(g, clues, marks, solution)) {}
HintJob::~HintJob() = default;
HintJob::HintJob(HintJob&&) noexcept = default;
HintJob& HintJob::operator=(HintJob&&) noexcept = default;

bool HintJob::step(long units) {
  return state_->step(units);
}

bool HintJob::runUntil(const Deadline& deadline) {
  while (!step(1)) {
    if (deadline.passed()) return false;
  }
  return true;
}

bool HintJob::done() const {
  return state_->finished;
}

const Hint& HintJob::result() const {
  return state_->hint;
}

Hint findHint(const BoardGeometry& g, std::span<const std::int8_t> clues,
              std::span<const Mark> marks, const EdgeSet& solution) {
  HintJob job(g, clues, marks, solution);
  // Enough for any board: one unit for start(), one for deduce(), then at most one per edge and
  // one to give up.
  job.step(1L << 30);
  return job.result();
}

}  // namespace halka::puzzle
