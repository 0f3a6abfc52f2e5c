// Drawing by drag on a board: pressing an edge
// and moving marks every edge the pointer passes, the edge whose hit area it enters. It counts as
// entered once the pointer is well inside: along the middle half of the edge and within a quarter
// of a cell of its line. A finger drawing along a grid line wavers; near a dot it brushes the hit
// areas of the edges across its way, and in the middle of a cell those of its sides, and it means
// none of them.
//
// The press itself is a tap on its edge (RenkDegis, which the platform runs after telling the
// drag of the press), and it decides what the drag does: when it put the pen's mark down, the
// drag puts the pen's mark on every edge it passes that shows another mark; when it cleared a
// mark, the drag clears every edge it passes that shows the pen's mark. An edge so changed shows
// what the drag leaves, so passing it again changes nothing: an edge changes at most once per
// drag. Every change goes through the mark path and is followed by the completion check.
// Once the pointer leaves the board (it moves onto anything but an edge) the drag changes nothing
// more. The whole drag, press included, is one step of the history; a cancelled drag (a second
// finger came down) is taken back whole. A press and release on one edge is exactly a tap.
//
// The scene sets it as the pointer handler of every edge tile and gives it the board. Main thread
// only.
#pragma once

#include <cmath>

#include "gameplay/board/board_controller.h"
#include "gameplay/model/geometry.h"
#include "platform/core/application.h"

namespace halka {

class MarkDrag : public platform::Behaviour, public platform::PointerHandler {
 public:
  // The board the drag draws on; set by the scene.
  BoardControllerBase* board = nullptr;

  void pressed(platform::GameObject& tile) override {
    if (board) board->board().beginStep();
    pressed_ = edgeOf(&tile);
    decided_ = false;
  }

  void moved(platform::GameObject* over, platform::Vec2 at) override {
    if (pressed_ == kNoEdge || !board) return;
    const EdgeIndex e = edgeOf(over);
    if (e == kNoEdge) {
      pressed_ = kNoEdge;
      return;
    }
    if (!wellInside(*over, at)) return;
    Board& marks = board->board();
    const Mark pen = marks.state().pen;
    if (!decided_) {
      putting_ = marks.mark(pressed_) == pen;
      decided_ = true;
    }
    const Mark now = marks.mark(e);
    if (putting_ ? now == pen : now != pen) return;
    marks.apply({e, putting_ ? pen : Mark::Blank});
    board->Tamammi();
  }

  void released() override {
    pressed_ = kNoEdge;
    if (board) board->board().endStep();
  }

  void cancelled() override {
    pressed_ = kNoEdge;
    if (board && board->board().cancelStep()) board->Tamammi();
  }

 private:
  // The pointer lies over the middle half of the tile's edge, within a quarter of a cell of it. A
  // tile's rectangle is a bar along its edge, a cell long.
  static bool wellInside(const platform::GameObject& tile, platform::Vec2 at) {
    const platform::Rect bar = tile.rect();
    const bool horizontal = bar.w >= bar.h;
    const float cell = horizontal ? bar.w : bar.h;
    if (cell <= 0) return false;
    const platform::Vec2 middle = bar.centre();
    const float along = horizontal ? at.x - middle.x : at.y - middle.y;
    const float across = horizontal ? at.y - middle.y : at.x - middle.x;
    return std::fabs(along) <= cell / 4 && std::fabs(across) <= cell / 4;
  }

  EdgeIndex edgeOf(const platform::GameObject* object) {
    if (!object || !board) return kNoEdge;
    // A drag stays over one tile for many steps.
    if (object == lastTile_) return lastEdge_;
    for (EdgeIndex e = 0; e < board->kenarlar.size(); ++e) {
      if (board->kenarlar[e] == object) {
        lastTile_ = object;
        lastEdge_ = e;
        return e;
      }
    }
    return kNoEdge;
  }

  // The edge pressed; kNoEdge once the drag is over or has left the board.
  EdgeIndex pressed_ = kNoEdge;
  const platform::GameObject* lastTile_ = nullptr;
  EdgeIndex lastEdge_ = kNoEdge;
  bool decided_ = false;
  bool putting_ = false;
};

}  // namespace halka
