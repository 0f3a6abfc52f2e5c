// The screen as the keyboard and a screen reader meet it: what can be pressed from where, the
// order the focus takes, and a description of what is shown, built from the objects' Accessible
// components (widgets.h).
//
// Pressing by key is pressing by tap: an object is reachable when a tap at its press point would
// press its button now (active, interactable, and nothing in front takes the tap), so a key never
// reaches what a finger could not. The focus order is the reading order of the screen (rows from
// top to bottom, left to right within a row) over the reachable buttons; a grid is one stop, at
// the cell last focused in it (its first focusable cell before that), and the arrow keys within
// it are the game's. While the focused object cannot be reached (a panel covers it for a while)
// the focus is on the first stop instead, and comes back once it can be reached again.
//
// The description lists what is shown (active, not transparent, not covered by a shown panel that
// blocks input): headings, texts, buttons and grids in reading order, each grid followed by its
// cells row by row. A button without an Accessible is named by its object's name. The scene
// renderer draws the focus, the web page keeps a mirror of the description. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/types.h"

namespace halka::platform {

// Where a press of the object lands: its rectangle's centre, or the middle of its hit shape when
// that leaves the centre out.
Vec2 pressPoint(const GameObject& object);

// Whether a tap at the object's press point would press its button now.
bool reachable(const Scene& scene, const GameObject& object);

// A button, or a grid cell with a button.
bool focusable(const GameObject& object);

// The grid whose cell the object is, or nullptr.
const GameObject* gridOf(const GameObject& object);

struct AccessNode {
  GameObject* object;
  Role role;
  // A button or a cell with a button: reachable now (a cell: its grid's current cell is). A
  // heading, a text, a cell without a button: false. A grid: whether its current cell is.
  bool enabled;
};

// The description of what the scene shows now.
std::vector<AccessNode> describe(const Scene& scene);

// Writes into `state` everything describe() and effectiveFocus() read besides the names: where
// two calls on the same scene write equal values, both functions give equal answers. Cheaper
// than either, so that a front end asking after every frame rebuilds the description only when
// it can have changed; `state` is a buffer the caller keeps, so that no call allocates.
void describedState(const Scene& scene, std::vector<std::uintptr_t>& state);

// The cell a grid's stop of the focus order lands on.
GameObject* currentCell(const Scene& scene, const GameObject& grid);

// The stops of the focus order, each a button or a grid's current cell.
std::vector<GameObject*> focusStops(const Scene& scene);

// Where the focus is now: the scene's focus while it can be reached, else the first stop; nullptr
// when nothing can be reached.
GameObject* effectiveFocus(const Scene& scene);

// Tab (step 1) and Shift+Tab (step −1): the next or previous stop after the focus, round the end.
void moveFocus(Scene& scene, int step);

}  // namespace halka::platform
