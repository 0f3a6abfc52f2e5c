/*
 * Shows one deduction at a time by laying its example board out on objects the scene has already
 * made. Each change of pattern goes through show(), which sets shown_, then renews the words and
 * the count in refresh() and the drawing in arrange(). A new room only needs arrange(), and a new
 * language only refresh().
 */
#include "gameplay/progress/patterns_page.h"

#include <algorithm>
#include <string>

#include "gameplay/board/grid_places.h"
#include "gameplay/progress/hint_button.h"
#include "gameplay/progress/hint_texts.h"
#include "gameplay/puzzles/pattern_examples.h"
#include "shell/texts.h"

namespace halka {
void PatternsPage::Open() {
  if (!page) return;
  // The page must be active before show() runs, because refresh() announces the words only while
  // it is.
  page->setActive(true);
  if (page->panelGroup()) page->panelGroup()->show();
  show(shown_);
}

void PatternsPage::Close() {
  if (!page) return;
  // The index shown_ is kept, so opening again returns to the same pattern.
  if (page->panelGroup()) page->panelGroup()->hide();
  page->setActive(false);
}

void PatternsPage::show(int index) {
  // The index must not be negative, which is why Previous adds the count less one: with 24
  // patterns, 0 goes to 23, and 5 to 28, which wraps to 4.
  shown_ = index % puzzle::kPatterns;
  refresh();
  arrange();
}

void PatternsPage::refresh() {
  const std::string said(text(app().language(), patternText(pattern())));
  if (words) {
    words->label()->setText(said);
    if (platform::Accessible* a = words->accessible()) a->setName(said);
  }
  if (count) {
    count->setText(std::to_string(shown_ + 1) + " / " + std::to_string(puzzle::kPatterns));
  }
  if (page && page->activeInHierarchy()) app().announce(said);
}

void PatternsPage::place(platform::Rect room) {
  room_ = room;
  arrange();
}

void PatternsPage::arrange() {
  const puzzle::PatternExample example = puzzle::patternExample(pattern());
  const int n = example.cellsPerSide;
  const BoardGeometry& g = geometryOf(n);
  // The square takes nine tenths of the shorter side: a room of 400 by 300 gives 270, with 65 left
  // at either side and 15 above and below.
  const float side = std::min(room_.w, room_.h) * 0.9f;
  const GridPlaces places{
      g, {room_.x + (room_.w - side) / 2, room_.y + (room_.h - side) / 2, side, side}};
  const float cell = places.cell();
  // Switches on the first `used` objects of a pool and the rest off, so a small example leaves
  // nothing of a larger one behind. Glows come on here too, and the loops below put out those the
  // hint does not reason from.
  const auto use = [](std::vector<platform::GameObject*>& pool, int used) {
    for (int i = 0; i < static_cast<int>(pool.size()); ++i) pool[i]->setActive(i < used);
  };
  use(edges, g.edgeCount());
  use(edgeGlows, g.edgeCount());
  use(clues, g.cellCount());
  use(cellGlows, g.cellCount());
  use(dots, g.pointCount());
  use(dotGlows, g.pointCount());
  const puzzle::Hint& hint = example.hint;
  // The loop stops at the shorter of the board and the pool, but edgeGlows is indexed without a
  // check of its own, so it must be as long as edges. The same holds for the glows of cells and
  // dots.
  for (EdgeIndex e = 0; e < g.edgeCount() && e < static_cast<int>(edges.size()); ++e) {
    Mark decided = Mark::Blank;
    for (const Change& c : hint.decides) {
      if (c.edge == e) decided = c.mark;
    }
    platform::Image& image = *edges[e]->image();
    edges[e]->setRect(places.edgeBar(e, 0.16f));
    const Mark mark = example.marks[e];
    // A decided mark is drawn in place of the example's own; Blank here means the hint decides
    // nothing for this edge.
    if (decided != Mark::Blank) {
      image.setSprite(decided == Mark::Line ? hintLine : hintCross);
      image.setColor({1, 1, 1, kDecidedAlpha});
    } else {
      image.setSprite(mark == Mark::Line ? line : mark == Mark::Cross ? cross : blank);
      image.setColor({1, 1, 1, 1});
    }
    edgeGlows[e]->setRect(places.edgeBar(e, 0.34f));
    edgeGlows[e]->image()->setColor({1, 1, 1, kEdgeGlowAlpha});
    edgeGlows[e]->setActive(hint.from.edges[static_cast<std::size_t>(e)]);
  }
  for (int k = 0; k < g.cellCount() && k < static_cast<int>(clues.size()); ++k) {
    clues[k]->setRect(places.cellSquare(k, 0.15f));
    const std::int8_t clue = example.clues[static_cast<std::size_t>(k)];
    // A negative clue is a cell without a number; the others must be a single digit, as 3 becomes
    // the character '3'.
    clues[k]->label()->setText(clue < 0 ? std::string()
                                        : std::string(1, static_cast<char>('0' + clue)));
    clues[k]->label()->style.size = cell * 0.55f;
    cellGlows[k]->setRect(places.cellSquare(k, 0.06f));
    cellGlows[k]->image()->setColor({1, 1, 1, kGlowAlpha});
    cellGlows[k]->setActive(hint.from.cells[static_cast<std::size_t>(k)]);
  }
  for (int p = 0; p < g.pointCount() && p < static_cast<int>(dots.size()); ++p) {
    dots[p]->setRect(places.dotSquare(p, 0.14f));
    dotGlows[p]->setRect(places.dotSquare(p, 0.4f));
    dotGlows[p]->image()->setColor({1, 1, 1, kDotGlowAlpha});
    dotGlows[p]->setActive(hint.from.dots[static_cast<std::size_t>(p)]);
  }
}

}  // namespace halka
