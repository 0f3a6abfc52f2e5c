// Where the parts of a board's grid lie in reference units, once the grid's square is known (its
// corner dots on its corners): a grid point, a cell's square, a square round a dot and an edge's
// bar. The board scene's arrangement, a hint's highlights and the patterns' examples place their
// objects with it. Plain arithmetic; any thread.
#pragma once

#include "gameplay/model/geometry.h"
#include "platform/ui/types.h"

namespace halka {

struct GridPlaces {
  const BoardGeometry& g;
  platform::Rect grid;

  float cell() const { return grid.w / static_cast<float>(g.cellsPerSide()); }
  platform::Vec2 point(int letter, int digit) const {
    return {grid.x + static_cast<float>(digit - 1) * cell(),
            grid.y + static_cast<float>(letter) * cell()};
  }
  // The cell's square, less `inset` cells on each side.
  platform::Rect cellSquare(int k, float inset) const {
    const platform::Vec2 c = point(g.cellLetter(k), g.cellDigit(k));
    const float d = cell();
    return {c.x + d * inset, c.y + d * inset, d * (1 - 2 * inset), d * (1 - 2 * inset)};
  }
  // A square `side` cells wide centred on grid point `p`.
  platform::Rect dotSquare(int p, float side) const {
    const GridPoint gp = g.point(p);
    const platform::Vec2 c = point(gp.letter, gp.digit);
    const float s = cell() * side;
    return {c.x - s / 2, c.y - s / 2, s, s};
  }
  // The edge from end to end, `thickness` cells thick.
  platform::Rect edgeBar(EdgeIndex e, float thickness) const {
    const GridPoint from = g.point(g.edgeEnds(e).first);
    const platform::Vec2 a = point(from.letter, from.digit);
    const float d = cell();
    const float t = d * thickness;
    return g.edgeCoord(e).orientation == Orientation::Horizontal
               ? platform::Rect{a.x, a.y - t / 2, d, t}
               : platform::Rect{a.x - t / 2, a.y, t, d};
  }
};

}  // namespace halka
