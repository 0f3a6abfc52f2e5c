/*
 * Chooses the text for a hint in two steps: hintText goes by the hint's kind and, for a deduction,
 * hands its pattern to patternText. Both return an identifier and not words, so the caller looks
 * it up in the language in force.
 */
#include "gameplay/progress/hint_texts.h"

namespace halka {

Text patternText(puzzle::Pattern pattern) {
  using puzzle::Pattern;
  // With no default case, a compiler that warns about unhandled enumerators can point out a
  // pattern added without its text.
  switch (pattern) {
    case Pattern::ClueZero:
      return Text::HintClueZero;
    case Pattern::ClueFull:
      return Text::HintClueFull;
    case Pattern::ClueNeedsAll:
      return Text::HintClueNeedsAll;
    case Pattern::ThreeNextToZero:
      return Text::HintThreeNextToZero;
    case Pattern::DotTwoLines:
      return Text::HintDotTwoLines;
    case Pattern::DotDeadEnd:
      return Text::HintDotDeadEnd;
    case Pattern::DotGoOn:
      return Text::HintDotGoOn;
    case Pattern::EarlyLoop:
      return Text::HintEarlyLoop;
    case Pattern::CornerThree:
      return Text::HintCornerThree;
    case Pattern::CornerOne:
      return Text::HintCornerOne;
    case Pattern::ThreeDiagonalToZero:
      return Text::HintThreeDiagonalToZero;
    case Pattern::BlockedThree:
      return Text::HintBlockedThree;
    case Pattern::BlockedOne:
      return Text::HintBlockedOne;
    case Pattern::TwoThrees:
      return Text::HintTwoThrees;
    case Pattern::DiagonalThrees:
      return Text::HintDiagonalThrees;
    case Pattern::LineIntoThree:
      return Text::HintLineIntoThree;
    case Pattern::TwoInCorner:
      return Text::HintTwoInCorner;
    case Pattern::PairsAtDot:
      return Text::HintPairsAtDot;
    case Pattern::PairsAtCell:
      return Text::HintPairsAtCell;
    case Pattern::ParityLine:
      return Text::HintParityLine;
    case Pattern::ParityCross:
      return Text::HintParityCross;
    case Pattern::ParityTied:
      return Text::HintParityTied;
    case Pattern::TrialLine:
      return Text::HintTrialLine;
    case Pattern::TrialCross:
      return Text::HintTrialCross;
  }
  // Reached only by a value outside the cases above, which then gets the general text and not an
  // undefined result.
  return Text::HintFromSolution;
}

Text hintText(const puzzle::Hint& hint) {
  using Kind = puzzle::Hint::Kind;
  switch (hint.kind) {
    case Kind::Solved:
      return Text::HintSolved;
    case Kind::WrongLine:
      return Text::HintWrongLine;
    case Kind::WrongCross:
      return Text::HintWrongCross;
    // The pattern is read for this kind alone; for the others it has no bearing on the text.
    case Kind::Deduction:
      return patternText(hint.pattern);
    case Kind::FromSolution:
      break;
  }
  return Text::HintFromSolution;
}

}  // namespace halka
