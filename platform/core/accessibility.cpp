#include "platform/core/accessibility.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "platform/core/hit_test.h"
#include "platform/ui/layout.h"

namespace halka::platform {
namespace {

bool isAncestor(const GameObject& ancestor, const GameObject& object) {
  for (const GameObject* o = object.parent(); o; o = o->parent()) {
    if (o == &ancestor) return true;
  }
  return false;
}

// A shown panel that takes the taps on it: what lies behind it is neither pressed nor read.
bool blocks(const GameObject& o) {
  const PanelGroup* group = o.panelGroup();
  return group && group->shown() && o.raycastTarget() && o.activeInHierarchy() &&
         effectiveAlpha(o) > 0;
}

// Sorts keeping the order of equals. The lists are a screen's objects or a board's cells, a few
// dozen: an insertion sort, rather than std::stable_sort's merge machinery, which would be a
// good part of the browser build for each of its uses.
template <typename It, typename Less>
void stableSort(It begin, It end, Less less) {
  for (It i = begin; i != end; ++i) {
    auto value = std::move(*i);
    It j = i;
    for (; j != begin && less(value, *(j - 1)); --j) *j = std::move(*(j - 1));
    *j = std::move(value);
  }
}

// Where an object is as the player sees it: the bounds of its hit shape when it has one (a
// control drawn larger than its own picture, such as the pen switch), else its rectangle.
Rect readingBox(const GameObject& o) {
  return o.hitBounds();
}

// Rows from top to bottom, left to right within a row: an object joins the row of the one before
// it when its middle lies within that row's first object's height.
void sortInReadingOrder(std::vector<AccessNode>& nodes) {
  const auto middle = [](const AccessNode& n) { return readingBox(*n.object).centre(); };
  stableSort(nodes.begin(), nodes.end(),
             [&](const AccessNode& a, const AccessNode& b) { return middle(a).y < middle(b).y; });
  for (std::size_t first = 0; first < nodes.size();) {
    const Rect head = readingBox(*nodes[first].object);
    std::size_t end = first + 1;
    while (end < nodes.size() && middle(nodes[end]).y < head.y + head.h) ++end;
    stableSort(nodes.begin() + static_cast<std::ptrdiff_t>(first),
               nodes.begin() + static_cast<std::ptrdiff_t>(end),
               [&](const AccessNode& a, const AccessNode& b) { return middle(a).x < middle(b).x; });
    first = end;
  }
}

}  // namespace

Vec2 pressPoint(const GameObject& object) {
  const Vec2 centre = object.rect().centre();
  const std::span<const Vec2> shape = object.hitShape();
  if (shape.empty() || polygonContains(shape, centre)) return centre;
  Vec2 sum;
  for (const Vec2& p : shape) {
    sum.x += p.x;
    sum.y += p.y;
  }
  const auto n = static_cast<float>(shape.size());
  return {sum.x / n, sum.y / n};
}

bool reachable(const Scene& scene, const GameObject& object) {
  return object.button() && object.activeInHierarchy() && effectiveInteractable(object) &&
         hitTest(scene, pressPoint(object)) == &object;
}

const GameObject* gridOf(const GameObject& object) {
  for (const GameObject* o = object.parent(); o; o = o->parent()) {
    if (o->accessible() && o->accessible()->role() == Role::Grid) return o;
  }
  return nullptr;
}

bool focusable(const GameObject& object) {
  if (!object.button()) return false;
  const Accessible* a = object.accessible();
  if (gridOf(object)) return a && a->role() == Role::Cell;
  return !a || a->role() == Role::Button;
}

GameObject* currentCell(const Scene& scene, const GameObject& grid) {
  if (GameObject* last = scene.lastFocusIn(grid)) return last;
  for (const auto& o : scene.objects()) {
    if (focusable(*o) && gridOf(*o) == &grid) return o;
  }
  return nullptr;
}

std::vector<AccessNode> describe(const Scene& scene) {
  const auto& objects = scene.objects();
  std::vector<std::size_t> blockers;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (blocks(*objects[i])) blockers.push_back(i);
  }
  const auto shown = [&](std::size_t i) {
    const GameObject& o = *objects[i];
    if (!o.activeInHierarchy() || effectiveAlpha(o) <= 0) return false;
    const Vec2 at = pressPoint(o);
    return std::none_of(blockers.begin(), blockers.end(), [&](std::size_t j) {
      return j > i && !isAncestor(*objects[j], o) && objects[j]->rect().contains(at);
    });
  };

  std::vector<AccessNode> top;
  std::vector<std::pair<const GameObject*, std::vector<GameObject*>>> cells;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    GameObject& o = *objects[i];
    const Accessible* a = o.accessible();
    if (!a && !o.button()) continue;
    const Role role = a ? a->role() : Role::Button;
    if (const GameObject* grid = gridOf(o)) {
      if (role != Role::Cell || !o.activeInHierarchy()) continue;
      auto it =
          std::find_if(cells.begin(), cells.end(), [&](const auto& g) { return g.first == grid; });
      if (it == cells.end()) it = cells.emplace(cells.end(), grid, std::vector<GameObject*>{});
      it->second.push_back(&o);
      continue;
    }
    if (role == Role::Cell || !shown(i)) continue;
    bool enabled = false;
    if (role == Role::Button) enabled = reachable(scene, o);
    if (role == Role::Grid) {
      const GameObject* cell = currentCell(scene, o);
      enabled = cell && reachable(scene, *cell);
    }
    top.push_back({&o, role, enabled});
  }
  sortInReadingOrder(top);

  std::vector<AccessNode> nodes;
  nodes.reserve(top.size());
  for (const AccessNode& node : top) {
    nodes.push_back(node);
    if (node.role != Role::Grid) continue;
    const auto it = std::find_if(cells.begin(), cells.end(),
                                 [&](const auto& g) { return g.first == node.object; });
    if (it == cells.end()) continue;
    stableSort(it->second.begin(), it->second.end(), [](const GameObject* a, const GameObject* b) {
      const Accessible& x = *a->accessible();
      const Accessible& y = *b->accessible();
      return x.row() != y.row() ? x.row() < y.row() : x.column() < y.column();
    });
    for (GameObject* cell : it->second) {
      nodes.push_back({cell, Role::Cell, node.enabled && cell->button() != nullptr});
    }
  }
  return nodes;
}

void describedState(const Scene& scene, std::vector<std::uintptr_t>& state) {
  state.clear();
  const auto number = [&](float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    state.push_back(bits);
  };
  const auto pointer = [&](const void* p) { state.push_back(reinterpret_cast<std::uintptr_t>(p)); };
  pointer(scene.focus());
  for (const auto& o : scene.objects()) {
    const Accessible* a = o->accessible();
    state.push_back((o->activeSelf() ? 1u : 0u) | (o->raycastTarget() ? 2u : 0u) |
                    (o->button() ? 4u : 0u) |
                    (o->button() && o->button()->interactable() ? 8u : 0u) |
                    (a ? 16u * (1u + static_cast<unsigned>(a->role())) : 0u));
    const Rect r = o->rect();
    number(r.x);
    number(r.y);
    number(r.w);
    number(r.h);
    state.push_back(o->hitShapeSets());
    if (const PanelGroup* group = o->panelGroup()) {
      number(group->alpha());
      state.push_back((group->interactable() ? 1u : 0u) | (group->blocksInput() ? 2u : 0u));
    }
    if (a && a->role() == Role::Grid) pointer(scene.lastFocusIn(*o));
  }
}

std::vector<GameObject*> focusStops(const Scene& scene) {
  std::vector<GameObject*> stops;
  for (const AccessNode& node : describe(scene)) {
    if (!node.enabled) continue;
    if (node.role == Role::Button) stops.push_back(node.object);
    if (node.role == Role::Grid) stops.push_back(currentCell(scene, *node.object));
  }
  return stops;
}

GameObject* effectiveFocus(const Scene& scene) {
  GameObject* focus = scene.focus();
  if (focus && reachable(scene, *focus)) return focus;
  const std::vector<GameObject*> stops = focusStops(scene);
  return stops.empty() ? nullptr : stops.front();
}

void moveFocus(Scene& scene, int step) {
  const std::vector<GameObject*> stops = focusStops(scene);
  if (stops.empty()) return;
  const GameObject* focus = effectiveFocus(scene);
  const auto count = static_cast<std::ptrdiff_t>(stops.size());
  const auto found = std::find(stops.begin(), stops.end(), focus);
  std::ptrdiff_t at = found == stops.end() ? (step > 0 ? -1 : count) : found - stops.begin();
  at = ((at + step) % count + count) % count;
  scene.setFocus(stops[static_cast<std::size_t>(at)]);
}

}  // namespace halka::platform
