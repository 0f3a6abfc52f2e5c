/*
 * Decodes the puzzles' compact text into one-byte codes during compilation and answers lookups
 * from the resulting constant tables. Codes reads each puzzle's clue characters and hex loop
 * digits; kEasy and kHard then pair those code arrays with the shared text tables. The catalogues
 * hold pointers rather than copies, which works because everything they point at has static
 * storage. At run time a call only picks a level and indexes a row.
 */
#include "gameplay/catalogue/catalogue.h"

#include <array>
#include <cstddef>

#include "gameplay/catalogue/catalogue_data.h"

namespace halka {
namespace {

// Indexed by ClueCode, so the order must follow that enum: digit 3 has code kClueDigit0 + 3 = 5,
// the last entry.
constexpr std::array<std::string_view, kClueCodeCount> kClueTexts{"", " ", "0", "1", "2", "3"};

template <int Edges>
constexpr std::array<std::string_view, 1 + Edges> solutionTexts(const BoardGeometry& g) {
  std::array<std::string_view, 1 + Edges> texts{};
  texts[kSolutionEmpty] = "";
  // The texts are views into the geometry's own name storage, so g must outlive the table.
  for (EdgeIndex e = 0; e < Edges; ++e) texts[solutionCode(e)] = g.edgeName(e);
  return texts;
}

constexpr auto kEasySolutionTexts = solutionTexts<kEasyLevel.edges()>(kEasyGeometry);
constexpr auto kHardSolutionTexts = solutionTexts<kHardLevel.edges()>(kHardGeometry);

// Reached only by data that does not fit its level: the data's decoding is a constant
// expression, so a call of this non-constant function stops the build there.
void malformedCatalogueData() {}

constexpr int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  malformedCatalogueData();
  return 0;
}

constexpr std::uint8_t clueCode(char c) {
  if (c == '-') return kClueEmpty;
  if (c == '_') return kClueBlank;
  if (c < '0' || c > '3') malformedCatalogueData();
  return static_cast<std::uint8_t>(kClueDigit0 + (c - '0'));
}

// The level's data as the catalogues' codes: clues[puzzle][cell] and solutions[puzzle][slot],
// each puzzle's loop edges in the examination order followed by empty slots.
template <const LevelTable& Table, std::size_t N>
struct Codes {
  std::array<std::uint8_t, N * Table.clueWidth()> clues{};
  std::array<std::uint8_t, N * Table.solutionWidth()> solutions{};

  constexpr explicit Codes(const catalogue_data::Puzzle (&puzzles)[N]) {
    static_assert(N == static_cast<std::size_t>(Table.puzzles));
    for (std::size_t p = 0; p < N; ++p) {
      std::size_t cell = 0;
      for (const char c : puzzles[p].clues) {
        // A space only separates characters here; a clue stored as a single blank is written '_'.
        if (c == ' ') continue;
        // Tested before the write, so an overlong puzzle cannot spill into the next puzzle's row.
        if (cell == Table.clueWidth()) malformedCatalogueData();
        clues[p * Table.clueWidth() + cell++] = clueCode(c);
      }
      if (cell != Table.clueWidth()) malformedCatalogueData();

      std::size_t slot = 0;
      for (std::size_t digit = 0; digit < puzzles[p].loop.size(); ++digit) {
        const int value = hexValue(puzzles[p].loop[digit]);
        for (int bit = 0; bit < 4; ++bit) {
          if ((value >> bit & 1) == 0) continue;
          // Each hex digit covers four edges, lowest bit first: 'a' as digit 2 has bits 1 and 3
          // set, giving edges 9 and 11. Edges therefore come out in ascending order.
          const int edge = static_cast<int>(digit) * 4 + bit;
          if (edge >= Table.edges() || slot == Table.solutionWidth()) malformedCatalogueData();
          // Slots never reached keep their initial 0, which is kSolutionEmpty.
          solutions[p * Table.solutionWidth() + slot++] = solutionCode(edge);
        }
      }
      if (puzzles[p].difficulty < 0 || puzzles[p].difficulty > 3) malformedCatalogueData();
    }
  }
};

constexpr Codes<kEasyLevel, std::size(catalogue_data::kEasy)> kEasyCodes{catalogue_data::kEasy};
constexpr Codes<kHardLevel, std::size(catalogue_data::kHard)> kHardCodes{catalogue_data::kHard};

constexpr LevelCatalogues kEasy{
    {kEasyCodes.clues.data(), kEasyLevel.puzzles, kEasyLevel.clueWidth(), kClueTexts},
    {kEasyCodes.solutions.data(), kEasyLevel.puzzles, kEasyLevel.solutionWidth(),
     kEasySolutionTexts},
};
constexpr LevelCatalogues kHard{
    {kHardCodes.clues.data(), kHardLevel.puzzles, kHardLevel.clueWidth(), kClueTexts},
    {kHardCodes.solutions.data(), kHardLevel.puzzles, kHardLevel.solutionWidth(),
     kHardSolutionTexts},
};

}  // namespace

const LevelCatalogues& catalogues(Level level) {
  return level == Level::Easy ? kEasy : kHard;
}

std::optional<int> difficultyCode(Level level, int row) {
  if (row < 0 || row >= levelTable(level).puzzles) return std::nullopt;
  return level == Level::Easy ? catalogue_data::kEasy[row].difficulty
                              : catalogue_data::kHard[row].difficulty;
}

EdgeSet solutionEdges(Level level, int row) {
  EdgeSet edges;
  for (const std::uint8_t code : catalogues(level).solutions.codes(row)) {
    // Subtracting 1 reverses solutionCode. A bad row gives an empty span, hence an empty set.
    if (code != kSolutionEmpty) edges.set(static_cast<std::size_t>(code - 1));
  }
  return edges;
}

}  // namespace halka
