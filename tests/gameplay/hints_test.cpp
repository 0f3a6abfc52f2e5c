// Hints in the game: what each says, in both languages.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gameplay/progress/hint_texts.h"
#include "gameplay/puzzles/pattern_examples.h"

namespace halka {
namespace {

using platform::Language;

// Every deduction a hint names, and every other kind of hint, says words of its own in both
// languages.
TEST(HintTexts, EachHintSaysItsOwnWords) {
  std::set<Text> seen;
  std::set<std::string> english, turkish;
  auto says = [&](Text id) {
    EXPECT_TRUE(seen.insert(id).second) << static_cast<int>(id);
    EXPECT_TRUE(english.insert(std::string(text(Language::English, id))).second);
    EXPECT_TRUE(turkish.insert(std::string(text(Language::Turkish, id))).second);
  };
  for (int i = 0; i < puzzle::kPatterns; ++i) {
    const auto pattern = static_cast<puzzle::Pattern>(i);
    says(patternText(pattern));
    // A deduction's hint says its pattern's words.
    EXPECT_EQ(hintText(puzzle::patternExample(pattern).hint), patternText(pattern));
  }
  using Kind = puzzle::Hint::Kind;
  for (Kind kind : {Kind::Solved, Kind::WrongLine, Kind::WrongCross, Kind::FromSolution}) {
    puzzle::Hint hint;
    hint.kind = kind;
    says(hintText(hint));
  }
  EXPECT_EQ(text(Language::English, patternText(puzzle::Pattern::CornerThree)),
            "The 3 in the corner: its two outer sides are lines");
  EXPECT_EQ(text(Language::Turkish, patternText(puzzle::Pattern::CornerThree)),
            "Köşedeki 3: iki dış kenarı çizgi");
}

}  // namespace
}  // namespace halka
