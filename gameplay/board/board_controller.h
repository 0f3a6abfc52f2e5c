// The board controller of a level: BaslangicSc on the easy board, BaslangicScHard on the hard one.
//
// One lives in each board scene. At start it picks the puzzle (a replay of the stored one, or a
// fresh random one), copies its clue row and solution row out of the level's shared catalogues and
// shows the clues. After every tap on an edge the tile runs Tamammi, which reads the marks back
// from the tiles and starts the celebration when the lined edges are exactly the solution. The
// board's buttons run the solution picture, replay, back and quit.
//
// The marks: an edge's mark is the picture its tile shows, and setMark is the one way to change
// it. Whatever puts a mark down or takes it back (a tap, and anything that replays or restores
// marks) goes through setMark, and whatever follows the marks subscribes with onMarkChanged.
//
// Both classes are thin shells over BoardControllerBase, which takes the level at run time, so the
// game's code for a board exists once; the scene wires every reference before Start. Main thread
// only.
#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "gameplay/board/board_row.h"
#include "gameplay/board/board_traits.h"
#include "gameplay/board/geometry.h"
#include "gameplay/board/level.h"
#include "gameplay/catalogue/catalogue.h"
#include "platform/core/application.h"

namespace halka {

// Settings keys and the replay marker.
inline constexpr std::string_view kReplayKey = "BuyukSayi";
inline constexpr std::string_view kPuzzleKey = "OyunSayi";
inline constexpr std::int32_t kReplayMarker = 987654321;

class TimeDisplay;

// The controller itself, shared by both levels: it takes its level at construction and reads every
// size and value that differs between the boards from that level's table and geometry.
class BoardControllerBase : public platform::Behaviour {
 public:
  explicit BoardControllerBase(Level level);

  // Scene references, wired by the board scene.
  platform::PanelGroup* bravoPanel = nullptr;
  platform::GameObject* m_particle = nullptr;
  const platform::Sprite* siyah = nullptr;
  // The cross mark: the completion check never reads it; the mistakes shown do.
  const platform::Sprite* kirmizi = nullptr;
  // The edge tiles, indexed in the examination order of the board geometry.
  EdgeRow<platform::GameObject*> kenarlar;
  platform::GameObject* cozumPanelim = nullptr;
  platform::PanelGroup* topPanel = nullptr;
  platform::PanelGroup* ustPanel = nullptr;
  platform::PanelGroup* cozumPanel = nullptr;
  // The clue fields, cell by cell in row-major order.
  CellRow<platform::TextField*> ipuclari;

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

  Level level() const { return table_->level; }
  const LevelTable& table() const { return *table_; }
  const BoardGeometry& boardGeometry() const { return *geometry_; }
  int edgeCount() const { return kenarlar.size(); }

  // Told each change of an edge's mark: the edge, the mark it showed and the mark it shows now.
  using MarkObserver = std::function<void(EdgeIndex edge, const platform::Sprite* before,
                                          const platform::Sprite* after)>;

  // The mark of edge `e`: the picture its tile shows (nullptr when the tile shows none).
  const platform::Sprite* mark(EdgeIndex e) const {
    const platform::GameObject* tile = kenarlar[e];
    return tile && tile->image() ? tile->image()->sprite() : nullptr;
  }
  // Makes edge `e`'s tile show `mark` and tells every observer, in the order they subscribed,
  // unless the tile already shows it; an edge without a tile that shows pictures stays as it is.
  // It does not run Tamammi: a tap runs the check after its mark (RenkDegis), while whoever
  // changes many marks at once decides when the board is checked. An edge index outside the board
  // is a programming error (asserted).
  void setMark(EdgeIndex e, const platform::Sprite* mark) {
    platform::GameObject* tile = kenarlar[e];
    platform::Image* image = tile ? tile->image() : nullptr;
    if (!image || image->sprite() == mark) return;
    const platform::Sprite* before = image->sprite();
    image->setSprite(mark);
    for (const MarkObserver& observer : markObservers_) observer(e, before, mark);
  }
  // Subscribes `observer` to every later mark change. Observers live as long as this controller,
  // that is as long as the scene, so one may hold behaviours of the same scene. An observer may
  // call setMark, but must not subscribe another observer from within a notification.
  void onMarkChanged(MarkObserver observer) { markObservers_.push_back(std::move(observer)); }

  // Subscribes `observer` to every later celebration (BravoGoster), told once the celebration has
  // started; the same lifetime and rules as onMarkChanged.
  void onSolved(std::function<void()> observer) { solvedObservers_.push_back(std::move(observer)); }

  std::int32_t puzzleIndex() const { return rastgeleSayi; }
  // One clue text per cell, one solution slot per grid point.
  std::span<const std::string_view> clueRow() const { return dizi.span(); }
  std::span<const std::string_view> solutionRow() const { return diziFinal.span(); }

 private:
  void burst();
  void requestInterstitial();
  void setFinished();

  const LevelTable* table_;
  const BoardGeometry* geometry_;
  const TextCatalogue* dizilerim;
  const TextCatalogue* dizilerimFinal;
  CellRow<std::string_view> dizi;
  PointRow<std::string_view> diziFinal;
  // The edges whose names stand in diziFinal: the search of a board edge's name is one bit test.
  EdgeSet solutionEdges_;
  // The edge whose line the easy board's check logs, kNoEdge on a board that logs none.
  EdgeIndex loggedEdge_;
  std::int32_t rastgeleSayi = 0;
  std::vector<MarkObserver> markObservers_;
  std::vector<std::function<void()>> solvedObservers_;
};

// The typed shell of a level's controller: its constants, and the class that finds it.
template <Level L>
class BoardController : public BoardControllerBase {
 public:
  static constexpr const LevelTable& kTable = levelTable(L);
  static constexpr int kEdges = kTable.edges();
  static constexpr int kClueWidth = kTable.clueWidth();
  static constexpr int kSolutionWidth = kTable.solutionWidth();
  using TimeDisplay = typename BoardTraits<L>::TimeDisplay;

  BoardController() : BoardControllerBase(L) {}
};

class BaslangicSc final : public BoardController<Level::Easy> {};
class BaslangicScHard final : public BoardController<Level::Hard> {};

// The single live controller (clock) of `level`'s board in the scene of `from`, or nullptr: what
// the level-shared behaviours use in place of FindSingle with the level's class.
BoardControllerBase* findBoard(const platform::Behaviour& from, Level level);
TimeDisplay* findClock(const platform::Behaviour& from, Level level);

}  // namespace halka
