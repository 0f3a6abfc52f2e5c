// The board controller of a board scene: BaslangicSc on the easy board, BaslangicScHard on the hard
// one, each a thin shell over BoardControllerBase, which takes its level's row of the level table;
// and BoardControllerBase itself on a board of a puzzle of no level (generated, daily, shared).
//
// One lives in each board scene and owns the scene's Board (gameplay/model/board.h), which the
// scene builder hands to every other part of the scene. At start a level's controller picks the
// puzzle (a replay of the stored one, or a fresh random one) and copies its clue row and solution
// row out of the level's shared catalogues; another takes the rows from the puzzle it was made
// with. Either shows the clues and gives the Board its puzzle. It draws the Board: each edge
// tile shows its edge's mark as a picture (blank, `siyah` the line, `kirmizi` the cross). After
// every tap on an edge the tile runs Tamammi, which counts the lined edges against the solution
// and starts the celebration when they are exactly the solution. The board's buttons run the
// solution picture, replay, back and quit.
//
// Main thread only; the scene wires every reference before Start.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "gameplay/catalogue/catalogue.h"
#include "gameplay/model/board.h"
#include "gameplay/model/board_row.h"
#include "gameplay/model/geometry.h"
#include "gameplay/model/level.h"
#include "gameplay/model/puzzle.h"
#include "platform/core/application.h"

namespace halka {

// Settings keys and the replay marker.
inline constexpr std::string_view kReplayKey = "BuyukSayi";
inline constexpr std::string_view kPuzzleKey = "OyunSayi";
inline constexpr std::int32_t kReplayMarker = 987654321;

class TimeDisplay;

class BoardControllerBase : public platform::Behaviour, private BoardObserver {
 public:
  explicit BoardControllerBase(Level level);
  // A board of `puzzle`, in the scene `scene` (which replay loads again).
  BoardControllerBase(const Puzzle& puzzle, std::string_view scene);

  // Scene references, wired by the board scene.
  platform::PanelGroup* bravoPanel = nullptr;
  platform::GameObject* m_particle = nullptr;
  // The cross mark and the line mark.
  const platform::Sprite* kirmizi = nullptr;
  const platform::Sprite* siyah = nullptr;
  // The edge tiles, indexed in the examination order of the board geometry.
  EdgeRow<platform::GameObject*> kenarlar;
  platform::GameObject* cozumPanelim = nullptr;
  platform::PanelGroup* topPanel = nullptr;
  platform::PanelGroup* ustPanel = nullptr;
  platform::PanelGroup* cozumPanel = nullptr;
  // The clue fields, cell by cell in row-major order.
  CellRow<platform::TextField*> ipuclari;
  // The blank mark, and the board's time display (which the celebration and the solution stop).
  const platform::Sprite* blank = nullptr;
  TimeDisplay* clock = nullptr;
  // On a board of no level, which has no solution picture: one line picture per edge over the
  // solution panel's board, of which the solution's are shown with the solution.
  EdgeRow<platform::GameObject*> solutionLines;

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

  Board& board() { return board_; }
  const Board& board() const { return board_; }
  // The level's row of the level table; nullptr on a board of no level.
  const LevelTable* levelRow() const { return table_; }
  Level level() const { return table_ ? table_->level : Level::Easy; }

  // The mark a picture shows (a picture that is none of the three reads as blank), and the
  // picture of a mark.
  Mark markOf(const platform::Sprite* picture) const;
  const platform::Sprite* pictureOf(Mark mark) const;

  std::int32_t puzzleIndex() const { return rastgeleSayi; }
  // One clue text per cell, one solution slot per grid point.
  std::span<const std::string_view> clueRow() const { return dizi.span(); }
  std::span<const std::string_view> solutionRow() const { return diziFinal.span(); }

 private:
  void markChanged(EdgeIndex edge, Mark before) override;
  void replaced() override;
  void burst();
  void requestInterstitial();
  void stopClock();

  void copyPuzzle();

  const LevelTable* table_;
  const TextCatalogue* dizilerim;
  const TextCatalogue* dizilerimFinal;
  // A board of no level: its puzzle and its scene.
  const Puzzle* puzzle_ = nullptr;
  std::string_view scene_;
  CellRow<std::string_view> dizi;
  PointRow<std::string_view> diziFinal;
  // The edges whose names stand in diziFinal: the search of a board edge's name is one bit test.
  EdgeSet solutionEdges_;
  // The edge whose line the easy board's check logs, kNoEdge on a board that logs none.
  EdgeIndex loggedEdge_;
  std::int32_t rastgeleSayi = 0;
  Board board_;
};

class BaslangicSc final : public BoardControllerBase {
 public:
  BaslangicSc() : BoardControllerBase(Level::Easy) {}
};
class BaslangicScHard final : public BoardControllerBase {
 public:
  BaslangicScHard() : BoardControllerBase(Level::Hard) {}
};

}  // namespace halka
