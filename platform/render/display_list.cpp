#include "platform/render/display_list.h"

#include <algorithm>
#include <cmath>

#include "platform/render/text_lines.h"

namespace halka::platform::render {
namespace {

// Regions left after merging; past this many the closest ones are merged.
constexpr std::size_t kMaxRegions = 8;
// Two regions are merged when the rectangle covering both is at most this much larger than they
// are together: drawing a little more beats drawing everything beneath twice.
constexpr float kMergeSlack = 1.3f;

Rect centredSquare(Vec2 centre, float side) {
  return {centre.x - side / 2, centre.y - side / 2, side, side};
}

bool empty(Rect r) {
  return !(r.w > 0 && r.h > 0);
}

Rect intersect(Rect a, Rect b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool overlap(Rect a, Rect b) {
  return !empty(intersect(a, b));
}

// Out to whole pixels, one more on every side: a picture drawn at a fraction of a pixel blends
// into the pixels around its rectangle.
Rect wholePixels(Rect r) {
  if (empty(r) || !std::isfinite(r.x + r.y + r.w + r.h)) return {};
  const float x0 = std::floor(r.x) - 1, y0 = std::floor(r.y) - 1;
  return {x0, y0, std::ceil(r.x + r.w) + 1 - x0, std::ceil(r.y + r.h) + 1 - y0};
}

// The stand-in for a picture the painter has none for, in the colour the picture would have had.
void drawStandIn(Painter& painter, StandIn standIn, Rect r, Color c) {
  switch (standIn) {
    case StandIn::None:
      return;
    case StandIn::Fill:
      painter.fillRect(r, c);
      return;
    case StandIn::Guide: {
      const Rect guide = r.w >= r.h ? Rect{r.x, r.y + r.h / 3, r.w, r.h / 3}
                                    : Rect{r.x + r.w / 3, r.y, r.w / 3, r.h};
      painter.fillRect(guide, {c.r, c.g, c.b, c.a * 0.12f});
      return;
    }
    case StandIn::Disc:
      painter.fillEllipse(r, c);
      return;
    case StandIn::Spot:
      painter.fillEllipse(centredSquare(r.centre(), std::min(r.w, r.h) * 1.6f), c);
      return;
  }
}

void play(Painter& painter, const DrawOp& op) {
  switch (op.kind) {
    case DrawOp::Kind::Fill:
      painter.fillRect(op.rect, op.color);
      return;
    case DrawOp::Kind::Ellipse:
      painter.fillEllipse(op.rect, op.color);
      return;
    case DrawOp::Kind::Picture:
      if (!painter.drawSprite(*op.sprite, op.rect, op.alpha, op.color)) {
        const Color c = op.color;
        drawStandIn(painter, op.standIn, op.rect, {c.r, c.g, c.b, c.a * op.alpha});
      }
      return;
    case DrawOp::Kind::Text:
      if (op.look.wrap) {
        drawWrapped(painter, op.text, op.rect, op.look);
      } else {
        painter.drawText(op.text, op.rect, op.look);
      }
      return;
  }
}

// The items touching `region` (all of them when it is empty), the clipped ones inside the layout
// clip.
void playItems(const DisplayList& list, Painter& painter, const Rect* region) {
  bool inClip = false;
  for (const DisplayItem& item : list.items()) {
    if (region && !overlap(item.bounds, *region)) continue;
    if (item.clipped != inClip) {
      if (inClip) {
        painter.popClip();
      } else {
        painter.pushClip(list.layoutClip());
      }
      inClip = item.clipped;
    }
    for (const DrawOp& op : list.ops(item)) play(painter, op);
  }
  if (inClip) painter.popClip();
}

bool sameItem(const DisplayList& a, const DisplayItem& x, const DisplayList& b,
              const DisplayItem& y) {
  if (x.clipped != y.clipped || x.bounds != y.bounds || x.count != y.count) return false;
  const auto xs = a.ops(x), ys = b.ops(y);
  return std::equal(xs.begin(), xs.end(), ys.begin());
}

// Merges regions that overlap or nearly touch, then the pairs that waste least until few remain.
void merge(std::vector<Rect>& regions) {
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < regions.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < regions.size(); ++j) {
        const Rect both = unite(regions[i], regions[j]);
        if (area(both) <= kMergeSlack * (area(regions[i]) + area(regions[j]))) {
          regions[i] = both;
          regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
      }
    }
  }
  while (regions.size() > kMaxRegions) {
    std::size_t bi = 0, bj = 1;
    float waste = -1;
    for (std::size_t i = 0; i < regions.size(); ++i) {
      for (std::size_t j = i + 1; j < regions.size(); ++j) {
        const float w = area(unite(regions[i], regions[j])) - area(regions[i]) - area(regions[j]);
        if (waste < 0 || w < waste) {
          waste = w;
          bi = i;
          bj = j;
        }
      }
    }
    regions[bi] = unite(regions[bi], regions[bj]);
    regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(bj));
  }
}

}  // namespace

Rect unite(Rect a, Rect b) {
  if (empty(a)) return b;
  if (empty(b)) return a;
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

float area(Rect r) {
  return empty(r) ? 0 : r.w * r.h;
}

void DisplayList::clear(ScreenSize screen, Rect layoutClip) {
  screen_ = screen;
  clip_ = layoutClip;
  items_.clear();
  ops_.clear();
}

void DisplayList::begin(const void* owner, bool clipped) {
  if (!items_.empty() && items_.back().count == 0) items_.pop_back();
  DisplayItem& item = items_.emplace_back();
  item.owner = owner;
  item.clipped = clipped;
  item.first = static_cast<std::uint32_t>(ops_.size());
}

DrawOp& DisplayList::add(DrawOp::Kind kind, Rect rect, Rect touched) {
  DisplayItem& item = items_.back();
  const Rect screen{0, 0, static_cast<float>(screen_.width), static_cast<float>(screen_.height)};
  Rect within = intersect(wholePixels(touched), screen);
  if (item.clipped) within = intersect(within, wholePixels(clip_));
  item.bounds = unite(item.bounds, within);
  ++item.count;
  DrawOp& op = ops_.emplace_back();
  op.kind = kind;
  op.rect = rect;
  return op;
}

void DisplayList::fill(Rect rect, Color color) {
  add(DrawOp::Kind::Fill, rect, rect).color = color;
}

void DisplayList::ellipse(Rect bounds, Color color) {
  add(DrawOp::Kind::Ellipse, bounds, bounds).color = color;
}

void DisplayList::picture(const Sprite& sprite, Rect rect, float alpha, Color tint,
                          StandIn standIn) {
  const Rect touched =
      standIn == StandIn::Spot
          ? unite(rect, centredSquare(rect.centre(), std::min(rect.w, rect.h) * 1.6f))
          : rect;
  DrawOp& op = add(DrawOp::Kind::Picture, rect, touched);
  op.sprite = &sprite;
  op.alpha = alpha;
  op.color = tint;
  op.standIn = standIn;
}

void DisplayList::text(std::string_view text, Rect rect, const TextLook& look) {
  // Glyphs reach out of a rectangle lower than the font, and a run is fitted to the width only
  // roughly.
  const float size = std::max(look.size, 0.0f);
  const Vec2 c = rect.centre();
  // Wrapped lines stay within the rectangle's height, their glyphs reach a little beyond it.
  const Rect glyphs =
      look.wrap ? Rect{rect.x - size * 0.1f, rect.y - size * 0.25f, rect.w + size * 0.2f,
                       rect.h + size * 0.5f}
                : Rect{rect.x - size * 0.1f, c.y - size * 0.75f, rect.w + size * 0.2f, size * 1.5f};
  DrawOp& op = add(DrawOp::Kind::Text, rect, unite(rect, glyphs));
  op.text = std::string(text);
  op.look = look;
}

void paint(const DisplayList& list, Painter& painter, std::span<const Rect> regions) {
  if (regions.empty()) {
    playItems(list, painter, nullptr);
    return;
  }
  for (const Rect& region : regions) {
    painter.pushClip(region);
    playItems(list, painter, &region);
    painter.popClip();
  }
}

std::vector<Rect> damage(const DisplayList& before, const DisplayList& after) {
  const auto& old = before.items();
  std::vector<Rect> regions;
  const auto add = [&regions](Rect r) {
    if (!empty(r)) regions.push_back(r);
  };
  // Items are matched in order, each new one with the first old one of its owner after the last
  // match: pixels outside the damage then see the same items in the same order in both frames.
  // Frames mostly hold the same owners in the same order, so the search is short.
  std::size_t next = 0;
  for (const DisplayItem& item : after.items()) {
    std::size_t i = next;
    while (i < old.size() && old[i].owner != item.owner) ++i;
    if (i < old.size() && sameItem(before, old[i], after, item)) {
      for (; next < i; ++next) add(old[next].bounds);
      next = i + 1;
    } else {
      add(item.bounds);
    }
  }
  for (; next < old.size(); ++next) add(old[next].bounds);
  merge(regions);
  return regions;
}

}  // namespace halka::platform::render
