// A Painter that draws nothing and keeps a list of the calls made on it, for tests of the scene
// renderer: what was drawn, where, in which colour and in which order. Owned by the test; one
// thread.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/painter.h"

namespace halka::platform::render {

class RecordingPainter final : public Painter {
 public:
  enum class Kind { FillRect, FillEllipse, Sprite, Text, PushClip, PopClip };

  struct Call {
    Kind kind = Kind::FillRect;
    Rect rect;
    Color color;        // fill colour, sprite tint or text colour
    float alpha = 1;    // sprites only
    std::string name;   // the sprite's name, or the text
    TextLook look;      // texts only
    int clipDepth = 0;  // clips in force when the call was made
  };

  // Which sprites the painter pretends to have pictures for; all of them by default.
  std::function<bool(const Sprite&)> hasPicture = [](const Sprite&) { return true; };

  void fillRect(Rect rect, Color color) override { record(Kind::FillRect, rect, color); }
  void fillEllipse(Rect bounds, Color color) override { record(Kind::FillEllipse, bounds, color); }
  bool drawSprite(const Sprite& sprite, Rect rect, float alpha, Color tint) override {
    if (hasPicture && !hasPicture(sprite)) return false;
    record(Kind::Sprite, rect, tint, sprite.name()).alpha = alpha;
    return true;
  }
  void drawText(std::string_view text, Rect rect, const TextLook& look) override {
    record(Kind::Text, rect, look.color, std::string(text)).look = look;
  }
  void pushClip(Rect rect) override {
    record(Kind::PushClip, rect, {});
    ++depth_;
  }
  void popClip() override {
    --depth_;
    record(Kind::PopClip, {}, {});
  }

  const std::vector<Call>& calls() const { return calls_; }
  void clear() { calls_.clear(); }
  int clipDepth() const { return depth_; }

  std::vector<Call> of(Kind kind) const {
    std::vector<Call> found;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(found),
                 [kind](const Call& c) { return c.kind == kind; });
    return found;
  }
  // Sprite draws of the named sprite, or text draws of exactly this text.
  std::vector<Call> named(Kind kind, std::string_view name) const {
    std::vector<Call> found;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(found),
                 [&](const Call& c) { return c.kind == kind && c.name == name; });
    return found;
  }

 private:
  Call& record(Kind kind, Rect rect, Color color, std::string name = {}) {
    Call& call = calls_.emplace_back();
    call.kind = kind;
    call.rect = rect;
    call.color = color;
    call.name = std::move(name);
    call.clipDepth = depth_;
    return call;
  }

  std::vector<Call> calls_;
  int depth_ = 0;
};

}  // namespace halka::platform::render
