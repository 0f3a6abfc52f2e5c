// The board's keyboard cursor: the arrow keys' rule on the edges of a board (moveCursor), and the
// behaviour that applies it to the keyboard focus (BoardCursor).
//
// The cursor walks the grid lines like a pen: it sits on an edge facing one of its two ends. An
// arrow along the edge's own grid line (Left or Right on a horizontal edge, Up or Down on a
// vertical one) moves to the next edge of that line and faces on; at the border it only turns the
// cursor round to face that way. An arrow across the edge turns onto the crossing grid line at the
// end the cursor faces, to the edge that leaves that end in the arrow's direction (nothing where
// the border leaves none). So Down, Left, Up, Right from the top of a cell, facing right, walks
// round the cell and back.
//
// BoardCursor lives on the board object of each board scene. It puts the focus on the top-left
// edge (A12KP) when the board starts; the arrows move the focus from the focused edge, Backspace
// and Delete clear the focused edge on the board and run the completion check, as any change of a
// mark by the player does. Space and Enter on an edge are the platform's: they press
// the edge's tile, exactly as a tap on it. Keys with Ctrl or Shift, and any key while the focus
// is not on an edge, are left to others. Main thread only.
#pragma once

#include "gameplay/board/board_controller.h"
#include "gameplay/model/geometry.h"
#include "platform/core/accessibility.h"
#include "platform/core/application.h"

namespace halka {

enum class Direction : unsigned char { Left, Right, Up, Down };

struct EdgeCursor {
  EdgeIndex edge;
  // The end it faces: Left or Right on a horizontal edge, Up or Down on a vertical one.
  Direction heading;
  friend constexpr bool operator==(const EdgeCursor&, const EdgeCursor&) = default;
};

constexpr bool horizontal(const BoardGeometry& g, EdgeIndex e) {
  return g.edgeCoord(e).orientation == Orientation::Horizontal;
}

// How the cursor faces an edge it reaches other than by an arrow (the start, a tap, Tab): right on
// a horizontal edge, down on a vertical one.
constexpr Direction defaultHeading(const BoardGeometry& g, EdgeIndex e) {
  return horizontal(g, e) ? Direction::Right : Direction::Down;
}

constexpr EdgeCursor moveCursor(const BoardGeometry& g, EdgeCursor from, Direction arrow) {
  const EdgeCoord c = g.edgeCoord(from.edge);
  const int n = g.cellsPerSide();
  const bool across = horizontal(g, from.edge)
                          ? arrow == Direction::Up || arrow == Direction::Down
                          : arrow == Direction::Left || arrow == Direction::Right;
  if (!across) {
    EdgeIndex next = kNoEdge;
    if (arrow == Direction::Right && c.digit < n) next = g.horizontalEdge(c.letter, c.digit + 1);
    if (arrow == Direction::Left && c.digit > 1) next = g.horizontalEdge(c.letter, c.digit - 1);
    if (arrow == Direction::Down && c.letter < n - 1) next = g.verticalEdge(c.letter + 1, c.digit);
    if (arrow == Direction::Up && c.letter > 0) next = g.verticalEdge(c.letter - 1, c.digit);
    return {next == kNoEdge ? from.edge : next, arrow};
  }
  // The grid point the cursor faces: the edge's first end (left or upper) or its second.
  const bool second = from.heading == Direction::Right || from.heading == Direction::Down;
  const EdgeEnds ends = g.edgeEnds(from.edge);
  const PointEdges at = g.pointEdges(g.point(second ? ends.second : ends.first));
  EdgeIndex next = kNoEdge;
  switch (arrow) {
    case Direction::Left:
      next = at.left;
      break;
    case Direction::Right:
      next = at.right;
      break;
    case Direction::Up:
      next = at.above;
      break;
    case Direction::Down:
      next = at.below;
      break;
  }
  if (next == kNoEdge) return from;
  return {next, arrow};
}

class BoardCursor : public platform::Behaviour {
 public:
  // The board the cursor walks; set by the scene.
  BoardControllerBase* board = nullptr;

  void Start() override {
    if (board && board->kenarlar[0]) app().scene()->setFocus(board->kenarlar[0]);
  }

  bool OnKey(const platform::Key& key) override {
    if (key.ctrl || key.shift || !board) return false;
    const EdgeIndex e = focusedEdge();
    if (e == kNoEdge) return false;
    switch (key.code) {
      case platform::KeyCode::Left:
        return move(e, Direction::Left);
      case platform::KeyCode::Right:
        return move(e, Direction::Right);
      case platform::KeyCode::Up:
        return move(e, Direction::Up);
      case platform::KeyCode::Down:
        return move(e, Direction::Down);
      case platform::KeyCode::Backspace:
      case platform::KeyCode::Delete:
        if (board->board().apply({e, Mark::Blank})) board->Tamammi();
        return true;
      default:
        return false;
    }
  }

 private:
  // The edge whose tile has the focus, when it can be reached; kNoEdge otherwise.
  EdgeIndex focusedEdge() const {
    const platform::GameObject* focus = platform::effectiveFocus(*app().scene());
    for (EdgeIndex e = 0; e < board->kenarlar.size(); ++e) {
      if (focus && board->kenarlar[e] == focus) return e;
    }
    return kNoEdge;
  }

  bool move(EdgeIndex e, Direction arrow) {
    const BoardGeometry& g = board->board().geometry();
    // Arrived by a tap or Tab since the last arrow: it faces the default way.
    if (cursor_.edge != e) cursor_ = {e, defaultHeading(g, e)};
    cursor_ = moveCursor(g, cursor_, arrow);
    app().scene()->setFocus(board->kenarlar[cursor_.edge]);
    return true;
  }

  EdgeCursor cursor_{kNoEdge, Direction::Right};
};

}  // namespace halka
