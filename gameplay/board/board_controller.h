// The board controller of a level: BaslangicSc on the easy board, BaslangicScHard on the hard one.
//
// One lives in each board scene. At start it picks the puzzle (a replay of the stored one, or a
// fresh random one), copies its clue row and solution row out of the level's shared catalogues and
// shows the clues. After every tap on an edge the tile runs Tamammi, which reads the marks back
// from the tiles and starts the celebration when the lined edges are exactly the solution. The
// board's buttons run the solution picture, replay, back and quit.
//
// Both classes are this one template, parameterised by the level; the scene wires every reference
// before Start. Main thread only.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

#include "gameplay/board/geometry.h"
#include "gameplay/board/level.h"
#include "gameplay/catalogue/catalogue.h"
#include "platform/core/application.h"
#include "shell/reklam.h"
#include "shell/zaman_goster.h"

namespace halka {

// Settings keys and the replay marker.
inline constexpr std::string_view kReplayKey = "BuyukSayi";
inline constexpr std::string_view kPuzzleKey = "OyunSayi";
inline constexpr std::int32_t kReplayMarker = 987654321;

template <Level L>
struct BoardTraits;

template <Level L>
class BoardController : public platform::Behaviour {
 public:
  static constexpr const LevelTable& kTable = levelTable(L);
  static constexpr int kEdges = kTable.edges();
  static constexpr int kClueWidth = kTable.clueWidth();
  static constexpr int kSolutionWidth = kTable.solutionWidth();
  using TimeDisplay = typename BoardTraits<L>::TimeDisplay;

  BoardController() : dizilerim(&catalogues(L).clues), dizilerimFinal(&catalogues(L).solutions) {}

  // Scene references, wired by the board scene.
  platform::PanelGroup* bravoPanel = nullptr;
  platform::GameObject* m_particle = nullptr;
  const platform::Sprite* siyah = nullptr;
  // The edge tiles, indexed in the examination order of the board geometry.
  std::array<platform::GameObject*, kEdges> kenarlar{};
  platform::GameObject* cozumPanelim = nullptr;
  platform::PanelGroup* topPanel = nullptr;
  platform::PanelGroup* ustPanel = nullptr;
  platform::PanelGroup* cozumPanel = nullptr;
  // The clue fields, cell by cell in row-major order.
  std::array<platform::TextField*, kClueWidth> ipuclari{};

  // State of the completion check.
  bool isimVar = false;
  std::int32_t varSiyahKenar = 0;
  std::int32_t toplamSiyah = 0;
  std::int32_t doluSayisi = 0;

  void Start() override;
  void EkranaGoster();
  void Tamammi();
  bool IsimdenAra(std::string_view deger) const;
  void BravoGoster();
  platform::FrameTask BeklePatlat(float zaman);
  platform::FrameTask BekleKapat(float zaman);
  void SonucGoster();
  void SonucGosterKapat();
  void YenidenAc();
  void LoadTheGame();
  void QuitFromApp();

  std::int32_t puzzleIndex() const { return rastgeleSayi; }
  const std::array<std::string_view, kClueWidth>& clueRow() const { return dizi; }
  const std::array<std::string_view, kSolutionWidth>& solutionRow() const { return diziFinal; }

 private:
  void burst();
  void requestInterstitial();
  void setFinished();

  const TextCatalogue* dizilerim;
  const TextCatalogue* dizilerimFinal;
  std::array<std::string_view, kClueWidth> dizi{};
  std::array<std::string_view, kSolutionWidth> diziFinal{};
  // The edges whose names stand in diziFinal: the search of a board edge's name is one bit test.
  std::bitset<kEdges> solutionEdges_;
  std::int32_t rastgeleSayi = 0;
};

class BaslangicSc;
class BaslangicScHard;

template <>
struct BoardTraits<Level::Easy> {
  using TimeDisplay = ZamanGosterSimple;
};
template <>
struct BoardTraits<Level::Hard> {
  using TimeDisplay = ZamanGosterC;
};

class BaslangicSc final : public BoardController<Level::Easy> {};
class BaslangicScHard final : public BoardController<Level::Hard> {};

extern template class BoardController<Level::Easy>;
extern template class BoardController<Level::Hard>;

}  // namespace halka
