// The edge tiles and the pen indicator of a board: AnaScript on the easy board, AnaScriptHard on
// the hard one.
//
// On an edge tile, RenkDegis puts the pen's mark down (or clears the mark the pen already shows)
// through the board controller's setMark and then runs the board's completion check. On the pen
// indicator, PanelDegis switches the pen between the line and the cross. The marks exist only as
// the pictures the objects show. Main thread only.
#pragma once

#include <cassert>

#include "gameplay/board/board_controller.h"
#include "gameplay/board/geometry.h"
#include "platform/core/application.h"

namespace halka {

// The tile itself, shared by both levels: it takes its board's level at construction.
class EdgeTile : public platform::Behaviour {
 public:
  explicit EdgeTile(Level level) : level_(level) {}

  // The line and cross pictures, read by the pen indicator.
  const platform::Sprite* siyah = nullptr;
  const platform::Sprite* kirmizi = nullptr;
  // The blank picture, read by an edge tile.
  const platform::Sprite* asli = nullptr;
  // The pen indicator, read by an edge tile.
  platform::GameObject* cizimGO = nullptr;
  // The edge this tile shows, set by the scene; the pen indicator has none.
  EdgeIndex edge = kNoEdge;

  void RenkDegis() {
    platform::Image* own = gameObject().image();
    const platform::Image* pen = cizimGO ? cizimGO->image() : nullptr;
    if (!own || !pen) return;
    const platform::Sprite* next = own->sprite() == pen->sprite() ? asli : pen->sprite();
    BoardControllerBase* board = findBoard(*this, level_);
    if (board && edge != kNoEdge) {
      assert(edge >= 0 && edge < board->edgeCount() && board->kenarlar[edge] == &gameObject() &&
             "the scene gives each tile its own edge");
      board->setMark(edge, next);
    } else {
      // A tile on no live board shows no edge's mark; it only swaps its own picture.
      own->setSprite(next);
    }
    if (board) board->Tamammi();
  }

  void PanelDegis() {
    platform::Image* own = gameObject().image();
    if (!own) return;
    own->setSprite(own->sprite() == siyah ? kirmizi : siyah);
  }

 private:
  Level level_;
};

class AnaScript final : public EdgeTile {
 public:
  AnaScript() : EdgeTile(Level::Easy) {}
};
class AnaScriptHard final : public EdgeTile {
 public:
  AnaScriptHard() : EdgeTile(Level::Hard) {}
};

}  // namespace halka
