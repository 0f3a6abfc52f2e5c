#include "gameplay/catalogue/catalogue.h"

#include <array>

#include "gameplay/catalogue/catalogue_data.h"

namespace halka {
namespace {

constexpr std::array<std::string_view, kClueCodeCount> kClueTexts{"", " ", "0", "1", "2", "3"};

template <int Edges>
constexpr std::array<std::string_view, 1 + Edges> solutionTexts(const BoardGeometry& g) {
  std::array<std::string_view, 1 + Edges> texts{};
  texts[kSolutionEmpty] = "";
  for (EdgeIndex e = 0; e < Edges; ++e) texts[solutionCode(e)] = g.edgeName(e);
  return texts;
}

constexpr auto kEasySolutionTexts = solutionTexts<kEasyLevel.edges()>(kEasyGeometry);
constexpr auto kHardSolutionTexts = solutionTexts<kHardLevel.edges()>(kHardGeometry);

using namespace catalogue_data;

constexpr LevelCatalogues kEasy{
    {&kEasyClues[0][0], kEasyLevel.puzzles, kEasyLevel.clueWidth(), kClueTexts},
    {&kEasySolutions[0][0], kEasyLevel.puzzles, kEasyLevel.solutionWidth(), kEasySolutionTexts},
};
constexpr LevelCatalogues kHard{
    {&kHardClues[0][0], kHardLevel.puzzles, kHardLevel.clueWidth(), kClueTexts},
    {&kHardSolutions[0][0], kHardLevel.puzzles, kHardLevel.solutionWidth(), kHardSolutionTexts},
};

}  // namespace

const LevelCatalogues& catalogues(Level level) {
  return level == Level::Easy ? kEasy : kHard;
}

std::optional<int> difficultyCode(Level level, int row) {
  if (row < 0 || row >= levelTable(level).puzzles) return std::nullopt;
  return level == Level::Easy ? kEasyDifficulties[row] : kHardDifficulties[row];
}

EdgeSet solutionEdges(Level level, int row) {
  EdgeSet edges;
  for (const std::uint8_t code : catalogues(level).solutions.codes(row)) {
    if (code != kSolutionEmpty) edges.set(static_cast<std::size_t>(code - 1));
  }
  return edges;
}

}  // namespace halka
