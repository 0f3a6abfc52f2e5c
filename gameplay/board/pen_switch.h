// The board's pen switch as the player sees it: both marks side by side, the pen's current one
// highlighted, and a caption naming it ("Line" or "Cross").
//
// The pen indicator (the object whose button runs PanelDegis) stays what the tiles copy their mark
// from: its picture is the pen's mark, and this behaviour only places it, in the slot of that
// mark, and shows the other mark dimmed in the other slot, the highlight behind the current one
// and the caption beneath. The pen indicator's hit area is the whole switch, caption included, so
// a tap anywhere on what is drawn switches the pen. The switch follows the board's pen
// (BoardObserver::penChanged), whoever changes it; the scene places it with place(). Main thread
// only.
#pragma once

#include <string>

#include "gameplay/model/board.h"
#include "platform/core/application.h"

namespace halka {

class PenSwitch : public platform::Behaviour, private BoardObserver {
 public:
  // How strongly the mark the pen does not hold is drawn.
  static constexpr float kOtherAlpha = 0.4f;

  // Wired by the scene: the pen indicator, the objects drawn around it, and the two marks.
  platform::GameObject* pen = nullptr;
  platform::GameObject* other = nullptr;
  platform::GameObject* highlight = nullptr;
  platform::GameObject* caption = nullptr;
  const platform::Sprite* siyah = nullptr;
  const platform::Sprite* kirmizi = nullptr;
  // The captions naming the pen's mark, in the player's language: set by the scene.
  std::string lineCaption = "Line";
  std::string crossCaption = "Cross";

  // The switch fills `area` (reference units): the line's slot on the left, the cross's on the
  // right, the caption beneath both.
  void place(platform::Rect area) {
    area_ = area;
    if (pen)
      pen->setHitShape({{area.x, area.y},
                        {area.x + area.w, area.y},
                        {area.x + area.w, area.y + area.h},
                        {area.x, area.y + area.h}});
    show();
  }

  // The board whose pen this switch is; the scene gives it before Start.
  void serve(Board& board) { board.subscribe(*this); }

  void Start() override { show(); }
  // The captions changed (a new language): shown at once.
  void refresh() { show(); }

 private:
  // The slot of the line (left) or the cross (right).
  platform::Rect slot(bool line) const {
    const float w = area_.w * 0.43f;
    return {line ? area_.x + area_.w * 0.05f : area_.x + area_.w * 0.52f, area_.y + area_.h * 0.08f,
            w, area_.h * 0.5f};
  }
  // Where a mark is drawn in its slot: the line as a bar, as on an edge; the cross as a square.
  platform::Rect markIn(platform::Rect s, bool line) const {
    const platform::Vec2 c = s.centre();
    if (line) return {s.x + s.w * 0.14f, c.y - s.h * 0.14f, s.w * 0.72f, s.h * 0.28f};
    const float side = s.h * 0.7f;
    return {c.x - side / 2, c.y - side / 2, side, side};
  }

  void penChanged() override { show(); }

  void show() {
    if (!pen || !pen->image()) return;
    const bool line = pen->image()->sprite() != kirmizi;
    pen->setRect(markIn(slot(line), line));
    if (other && other->image()) {
      other->image()->setSprite(line ? kirmizi : siyah);
      other->setRect(markIn(slot(!line), !line));
    }
    if (highlight) highlight->setRect(slot(line));
    if (caption) {
      caption->setRect({area_.x, area_.y + area_.h * 0.6f, area_.w, area_.h * 0.34f});
      if (caption->label()) caption->label()->setText(line ? lineCaption : crossCaption);
    }
  }

  platform::Rect area_;
};

}  // namespace halka
