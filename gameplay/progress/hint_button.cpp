/*
 * Runs the search for a hint over several frames, shows what it found as highlights and words, and
 * on the next tap puts the hint's marks on the board. At rest either job_ (searching) or shown_ (a
 * hint on the board) may be set, and a tap acts on whichever it finds. Changes reported by the
 * board raise changes_, which tells a running search that its marks are out of date. show() fills
 * inUse_ from the hint, and placeHighlights() draws that list on a pool of objects that grows and
 * is reused.
 */
#include "gameplay/progress/hint_button.h"

#include <utility>

#include "gameplay/board/grid_places.h"
#include "gameplay/progress/hint_texts.h"
#include "gameplay/puzzles/loop.h"
#include "shell/texts.h"

namespace halka {
namespace {

// Quotes the text and puts a backslash before each quote or backslash in it, so a"b comes out as
// "a\"b".
std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string markWord(Mark mark) {
  return mark == Mark::Line ? "line" : mark == Mark::Cross ? "cross" : "blank";
}

}  // namespace

// A tap during a search does nothing; a tap with a hint shown puts it down; any other tap starts a
// search.
void HintButton::Hint() {
  if (!board_ || job_) return;
  if (shown_) {
    // The board is as the hint found it (any change takes the hint away): put it down.
    const puzzle::Hint hint = *std::exchange(shown_, std::nullopt);
    // The hint was moved out to a local first, because clear() empties shown_.
    clear();
    put(hint);
    return;
  }
  const BoardState& state = board_->board().state();
  job_.emplace(board_->board().geometry(), state.clues.span(), state.marks.span(), state.solution);
  // The count of changes at the start goes with the task, which compares it with the current count
  // after each frame it waits.
  startTask(find(changes_));
}

platform::FrameTask HintButton::find(std::uint64_t asked) {
  while (!job_->runUntil(puzzle::Deadline::after(std::chrono::duration<double>(kSliceSeconds)))) {
    co_await platform::NextFrame{};
    // The board changed meanwhile: the hint would be of marks that are no longer there.
    if (asked != changes_) {
      job_.reset();
      co_return;
    }
  }
  // The result is taken before the job that holds it is dropped. With job_ empty again, the next
  // tap is no longer ignored.
  puzzle::Hint found = job_->result();
  job_.reset();
  show(std::move(found));
}

// A running job is left alone here: find() drops it when it resumes, and taps until then do
// nothing. While put() applies its own marks these notices are ignored, and put() counts them as
// one change itself.
void HintButton::changed() {
  if (putting_) return;
  ++changes_;
  clear();
}

void HintButton::show(puzzle::Hint hint) {
  shown_ = std::move(hint);
  const puzzle::Hint& h = *shown_;
  // Being told that the board is solved gives nothing away, so it does not count as a hint used.
  if (h.kind != puzzle::Hint::Kind::Solved) board_->board().noteHint();
  inUse_.clear();
  using Kind = Highlight::Kind;
  const BoardGeometry& g = board_->board().geometry();
  for (int cell = 0; cell < g.cellCount(); ++cell) {
    if (h.from.cells[static_cast<std::size_t>(cell)]) inUse_.push_back({Kind::Cell, cell, {}});
  }
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    if (h.from.edges[static_cast<std::size_t>(e)]) inUse_.push_back({Kind::Edge, e, {}});
  }
  for (int p = 0; p < g.pointCount(); ++p) {
    if (h.from.dots[static_cast<std::size_t>(p)]) inUse_.push_back({Kind::Dot, p, {}});
  }
  for (const Change& c : h.decides) {
    // A wrong mark's glow says which; a mark to come is drawn where it goes.
    inUse_.push_back(c.mark == Mark::Blank ? Highlight{Kind::Edge, c.edge, {}}
                                           : Highlight{Kind::Decided, c.edge, c.mark});
  }
  placeHighlights();
  refresh();
  // What a screen reader hears: the words, and the places of the marks it decides.
  std::string spoken = std::string(text(app().language(), hintText(h)));
  // Without a narrator the places are left out. With two edges decided the sentence reads as the
  // hint's words, a colon, the first place, a semicolon, the second place, then what another tap
  // does.
  if (narrator && !h.decides.empty()) {
    spoken += ": ";
    for (std::size_t i = 0; i < h.decides.size(); ++i) {
      if (i > 0) spoken += "; ";
      spoken += narrator->edgePlace(h.decides[i].edge);
    }
  }
  if (!h.decides.empty()) {
    spoken += ". ";
    // The first mark speaks for the whole list: Blank there means the tap takes marks away,
    // anything else that it puts marks down.
    spoken += text(app().language(),
                   h.decides[0].mark == Mark::Blank ? Text::HintAgainRemove : Text::HintAgainPut);
  }
  app().announce(std::move(spoken));
}

void HintButton::put(const puzzle::Hint& hint) {
  if (hint.decides.empty()) return;
  Board& board = board_->board();
  putting_ = true;
  // The step gathers the marks so that one Undo takes them all back. The completion check waits
  // until the step is closed and putting_ is off, so that what it leads to is heard as usual.
  board.beginStep();
  for (const Change& c : hint.decides) board.apply(c);
  board.endStep();
  putting_ = false;
  ++changes_;
  board_->Tamammi();
}

// The highlight objects are only switched off, not destroyed, so that the next hint can use them
// again.
void HintButton::clear() {
  shown_.reset();
  inUse_.clear();
  for (platform::GameObject* o : highlights_) o->setActive(false);
  if (words) words->setText({});
}

std::string HintButton::sayWords() const {
  if (!shown_) return {};
  const platform::Language language = app().language();
  std::string said(text(language, hintText(*shown_)));
  if (!shown_->decides.empty()) {
    said += ". ";
    said += text(language, shown_->decides[0].mark == Mark::Blank ? Text::HintAgainRemove
                                                                  : Text::HintAgainPut);
  }
  return said;
}

void HintButton::refresh() {
  if (words) words->setText(sayWords());
}

void HintButton::place(platform::Rect grid) {
  grid_ = grid;
  placeHighlights();
}

// Makes objects until index i exists: with two made, asking for 3 creates HintMark2 and HintMark3.
// They are children of this button's object, and the pool never shrinks.
platform::GameObject& HintButton::highlight(std::size_t i) {
  while (highlights_.size() <= i) {
    platform::GameObject& o =
        app().scene()->create("HintMark" + std::to_string(highlights_.size()), {}, &gameObject());
    o.addImage();
    highlights_.push_back(&o);
  }
  return *highlights_[i];
}

void HintButton::placeHighlights() {
  if (!board_) return;
  const GridPlaces places{board_->board().geometry(), grid_};
  for (std::size_t i = 0; i < inUse_.size(); ++i) {
    const Highlight& h = inUse_[i];
    platform::GameObject& o = highlight(i);
    platform::Image& image = *o.image();
    using Kind = Highlight::Kind;
    switch (h.kind) {
      case Kind::Cell:
        o.setRect(places.cellSquare(h.index, 0.06f));
        image.setSprite(glow);
        image.setColor({1, 1, 1, kGlowAlpha});
        break;
      case Kind::Dot:
        o.setRect(places.dotSquare(h.index, 0.4f));
        image.setSprite(dotGlow);
        image.setColor({1, 1, 1, kDotGlowAlpha});
        break;
      case Kind::Edge:
        o.setRect(places.edgeBar(h.index, 0.34f));
        image.setSprite(glow);
        image.setColor({1, 1, 1, kEdgeGlowAlpha});
        break;
      case Kind::Decided:
        o.setRect(places.edgeBar(h.index, 0.16f));
        // Only Line and Cross come this way, since show() files a Blank decision as an Edge glow.
        image.setSprite(h.mark == Mark::Line ? line : cross);
        image.setColor({1, 1, 1, kDecidedAlpha});
        break;
    }
    o.setActive(true);
  }
  // Objects left from a longer hint would otherwise stay lit: with 9 made and 5 in use, 5 to 8 go
  // off.
  for (std::size_t i = inUse_.size(); i < highlights_.size(); ++i) highlights_[i]->setActive(false);
}

std::string HintButton::json() const {
  if (!shown_ || !board_) return "null";
  const puzzle::Hint& h = *shown_;
  const BoardGeometry& g = board_->board().geometry();
  std::string cells, dots, edges;
  const auto add = [](std::string& to, const std::string& name) {
    to += (to.empty() ? "" : ",") + jsonString(name);
  };
  for (int cell = 0; cell < g.cellCount(); ++cell) {
    if (h.from.cells[static_cast<std::size_t>(cell)]) add(cells, puzzle::cellLabel(g, cell));
  }
  for (int p = 0; p < g.pointCount(); ++p) {
    if (!h.from.dots[static_cast<std::size_t>(p)]) continue;
    const GridPoint gp = g.point(p);
    // A letter index of 2 and a digit of 3 give the name C3.
    add(dots, static_cast<char>('A' + gp.letter) + std::to_string(gp.digit));
  }
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    if (h.from.edges[static_cast<std::size_t>(e)]) add(edges, std::string(g.edgeName(e)));
  }
  std::string decides;
  for (const Change& c : h.decides) {
    // Each decided edge is a key of the object, its new mark the value; a comma goes before every
    // entry but the first.
    decides += (decides.empty() ? "" : ",") + jsonString(g.edgeName(c.edge)) + ":" +
               jsonString(markWord(c.mark));
  }
  return "{\"rule\":" + jsonString(puzzle::hintName(h)) +
         ",\"text\":" + jsonString(text(app().language(), hintText(h))) + ",\"from\":{\"cells\":[" +
         cells + "],\"dots\":[" + dots + "],\"edges\":[" + edges + "]},\"decides\":{" + decides +
         "}}";
}

}  // namespace halka
