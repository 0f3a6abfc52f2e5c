// The board's Hint button: the next thing to learn from the player's own marks
// (gameplay/puzzles/hint.h), shown on the board and explained in words.
//
// A first tap looks for the hint (a slice of a frame at a time, so the screen never waits on it)
// and shows it: the cells, dots and edges it reasons from in a glow of the accent colour, the
// marks it decides drawn faint in that colour where they would go, and its words on the screen
// and to the screen reader (with the places of the edges it decides). A hint shown counts as one
// used (Board::noteHint), so the solve sets no best time. A second tap, while the board is as the
// hint found it, puts its marks down through the board's one change path as one step of the
// history (a wrong mark taken away, or the marks deduced) and runs the completion check, as the
// Undo button does; any other change of the board takes the hint away, and the next tap looks
// again. A solved board's hint only says so.
//
// The highlights are objects of the board's own, made the first time a hint needs them and
// reused after; the scene tells where the grid lies (place) whenever it is arranged. The state
// dump's "hint" is json(). Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/board/board_controller.h"
#include "gameplay/board/board_narrator.h"
#include "gameplay/puzzles/hint.h"
#include "platform/core/application.h"

namespace halka {

// How strongly a hint's highlights show (the patterns page draws them alike): a glow lets the
// clue and the marks beneath it be read, a mark to come is fainter than a mark put down.
inline constexpr float kGlowAlpha = 0.28f;
inline constexpr float kEdgeGlowAlpha = 0.42f;
inline constexpr float kDotGlowAlpha = 0.55f;
inline constexpr float kDecidedAlpha = 0.6f;

class HintButton final : public platform::Behaviour, private BoardObserver {
 public:
  // The longest a hint is looked for within one frame.
  static constexpr double kSliceSeconds = 0.008;

  // Wired by the scene: the label of the hint's words, the pictures of the highlights (a glow, a
  // dot's glow, a line and a cross to come), and the narrator that names edges.
  platform::Label* words = nullptr;
  const platform::Sprite* glow = nullptr;
  const platform::Sprite* dotGlow = nullptr;
  const platform::Sprite* line = nullptr;
  const platform::Sprite* cross = nullptr;
  const BoardNarrator* narrator = nullptr;

  void serve(BoardControllerBase& board) {
    board_ = &board;
    board.board().subscribe(*this);
  }

  // The button's operation.
  void Hint();
  // Where the board's grid lies (its corner dots on the corners), in reference units.
  void place(platform::Rect grid);
  // Says the hint shown again in the language in force.
  void refresh();

  // The hint shown, as the state dump gives it: {"rule", "text", "from": {"cells", "dots",
  // "edges"}, "decides": {edge: "line" | "cross" | "blank"}}, or null.
  std::string json() const;
  const std::optional<puzzle::Hint>& shown() const { return shown_; }

 private:
  void markChanged(EdgeIndex, Mark) override { changed(); }
  void replaced() override { changed(); }
  void solved() override { clear(); }

  void changed();
  platform::FrameTask find(std::uint64_t asked);
  void show(puzzle::Hint hint);
  void put(const puzzle::Hint& hint);
  void clear();
  // The words of the hint shown, with what a second tap would do.
  std::string sayWords() const;
  void placeHighlights();
  platform::GameObject& highlight(std::size_t i);

  BoardControllerBase* board_ = nullptr;
  std::optional<puzzle::HintJob> job_;
  std::optional<puzzle::Hint> shown_;
  // Changes of the board seen; a hint being looked for is dropped when the board changes.
  std::uint64_t changes_ = 0;
  bool putting_ = false;
  platform::Rect grid_{};
  // The highlights made so far, and what each of those in use shows.
  std::vector<platform::GameObject*> highlights_;
  struct Highlight {
    enum class Kind : unsigned char { Cell, Dot, Edge, Decided } kind;
    int index;
    Mark mark;
  };
  std::vector<Highlight> inUse_;
};

}  // namespace halka
