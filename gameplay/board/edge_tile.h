// The edge tiles and the pen indicator of a board: AnaScript on the easy board, AnaScriptHard on
// the hard one, thin shells over EdgeTile.
//
// On an edge tile, RenkDegis compares the tile's picture with the pen indicator's: the same
// picture clears the edge, another puts the pen's mark down. The mark goes onto the board
// (Board::apply), which draws it on the tile, and then the board's completion check runs. On the
// pen indicator, PanelDegis switches its picture between the line and the cross and tells the
// board the pen's new mark. The scene gives every tile its board's controller and its edge.
// Main thread only.
#pragma once

#include <cassert>

#include "gameplay/board/board_controller.h"
#include "platform/core/application.h"

namespace halka {

class EdgeTile : public platform::Behaviour {
 public:
  // The line and cross pictures, read by the pen indicator.
  const platform::Sprite* siyah = nullptr;
  // The blank picture, read by an edge tile.
  const platform::Sprite* asli = nullptr;
  const platform::Sprite* kirmizi = nullptr;
  // The pen indicator, read by an edge tile.
  platform::GameObject* cizimGO = nullptr;
  // The board this tile belongs to, and the edge it shows (the pen indicator has none); set by the
  // scene.
  BoardControllerBase* board = nullptr;
  EdgeIndex edge = kNoEdge;

  void RenkDegis() {
    platform::Image* own = gameObject().image();
    const platform::Image* pen = cizimGO ? cizimGO->image() : nullptr;
    if (!own || !pen) return;
    const platform::Sprite* next = own->sprite() == pen->sprite() ? asli : pen->sprite();
    if (board && edge != kNoEdge) {
      assert(board->kenarlar[edge] == &gameObject() && "the scene gives each tile its own edge");
      board->board().apply({edge, board->markOf(next)});
    } else {
      // A tile of no board shows no edge's mark; it only swaps its own picture.
      own->setSprite(next);
    }
    if (board) board->Tamammi();
  }

  void PanelDegis() {
    platform::Image* own = gameObject().image();
    if (!own) return;
    own->setSprite(own->sprite() == siyah ? kirmizi : siyah);
    if (board) board->board().setPen(own->sprite() == kirmizi ? Mark::Cross : Mark::Line);
  }
};

class AnaScript final : public EdgeTile {};
class AnaScriptHard final : public EdgeTile {};

}  // namespace halka
