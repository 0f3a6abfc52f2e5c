// User-interface components that a scene object can carry: a picture (Image), an editable or
// read-only text (TextField), a coloured text (Label), a panel group that shows or hides a whole
// subtree (PanelGroup), a button bound to an operation (Button) and what a screen reader calls the
// object (Accessible).
//
// Components belong to their GameObject and live and die with it. Every setter that changes what
// is drawn marks the application for a redraw, so an idle screen costs nothing. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/theme.h"
#include "platform/ui/types.h"

namespace halka::platform {

class Sprite;

// What the scene renderer draws in a picture's place when the painter has no picture for it (no
// file, or one it cannot read), so that a build without its picture files still shows every mark:
// nothing; the rectangle filled; a faint bar a third as thick along the rectangle's length; the
// disc inscribed in the rectangle; a disc 1.6 times the rectangle's short side, centred on it.
enum class StandIn { None, Fill, Guide, Disc, Spot };

// How a picture is drawn. Pictures are drawn in white where the theme decides their colour: the
// renderer multiplies the picture by the theme's colour named by `tint` (none: the picture's own
// colours) and by its image's colour; the stand-in takes the same colour. A picture of two colours
// is two pictures: `under` is drawn first, in the same rectangle, with its own look (its own
// `under` is not drawn), as a button's face lies beneath its outline.
struct SpriteLook {
  Color Theme::*tint = nullptr;
  StandIn standIn = StandIn::None;
  const Sprite* under = nullptr;
};

// A picture asset. Pictures compare by identity: two marks are equal only when they are the same
// Sprite object. Sprites are owned by the application's resources and outlive every scene; their
// look is given by whoever asks for them by name (Resources::sprite).
class Sprite {
 public:
  explicit Sprite(std::string name) : name_(std::move(name)) {}
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;
  // The asset's name: a built-in picture's own name ("line"), or the path it was loaded from.
  const std::string& name() const { return name_; }
  const SpriteLook& look() const { return look_; }
  void setLook(const SpriteLook& look) { look_ = look; }

 private:
  std::string name_;
  SpriteLook look_;
};

// Marks the application's frame as needing a redraw.
class RedrawFlag {
 public:
  void set() { dirty_ = true; }
  bool take() {
    const bool was = dirty_;
    dirty_ = false;
    return was;
  }
  bool isSet() const { return dirty_; }

 private:
  bool dirty_ = true;
};

class Widget {
 public:
  explicit Widget(RedrawFlag* redraw) : redraw_(redraw) {}

 protected:
  void changed() {
    if (redraw_) redraw_->set();
  }

 private:
  RedrawFlag* redraw_;
};

class Image : public Widget {
 public:
  using Widget::Widget;
  const Sprite* sprite() const { return sprite_; }
  void setSprite(const Sprite* sprite) {
    if (sprite_ == sprite) return;
    sprite_ = sprite;
    changed();
  }
  Color color() const { return color_; }
  void setColor(Color color) {
    if (color_ == color) return;
    color_ = color;
    changed();
  }

 private:
  const Sprite* sprite_ = nullptr;
  Color color_{};
};

enum class TextAlign { Left, Centre, Right };

struct TextStyle {
  float size = 48;  // in reference layout units
  Color color{0, 0, 0, 1};
  TextAlign align = TextAlign::Centre;
  bool bold = false;
  // Wider than its rectangle, the text goes on over more lines rather than being drawn smaller.
  bool wrap = false;
};

// Text drawn in its object's rectangle.
class TextWidget : public Widget {
 public:
  using Widget::Widget;
  const std::string& text() const { return text_; }
  void setText(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    changed();
  }
  TextStyle style;

 private:
  std::string text_;
};

class TextField : public TextWidget {
 public:
  using TextWidget::TextWidget;
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    changed();
  }

 private:
  bool interactable_ = true;
};

class Label : public TextWidget {
 public:
  using TextWidget::TextWidget;
  Color color() const { return style.color; }
  void setColor(Color color) {
    if (style.color == color) return;
    style.color = color;
    changed();
  }
};

// Shown: opacity 1, interactive, blocking input to what lies behind it. Hidden: opacity 0, not
// interactive, letting input through. The three properties apply to the whole subtree of the
// object that carries the group.
class PanelGroup : public Widget {
 public:
  using Widget::Widget;
  float alpha() const { return alpha_; }
  bool interactable() const { return interactable_; }
  bool blocksInput() const { return blocksInput_; }
  void setAlpha(float alpha) {
    if (alpha_ == alpha) return;
    alpha_ = alpha;
    changed();
  }
  void setInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    changed();
  }
  void setBlocksInput(bool on) { blocksInput_ = on; }
  // Sets the three properties together, in the order opacity, interactivity, input blocking.
  void show() {
    setAlpha(1);
    setInteractable(true);
    setBlocksInput(true);
  }
  void hide() {
    setAlpha(0);
    setInteractable(false);
    setBlocksInput(false);
  }
  bool shown() const { return alpha_ > 0 && blocksInput_; }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksInput_ = true;
};

class Button : public Widget {
 public:
  Button(RedrawFlag* redraw, std::function<void()> onClick)
      : Widget(redraw), onClick_(std::move(onClick)) {}
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    changed();
  }
  void click() const {
    if (onClick_) onClick_();
  }

 private:
  std::function<void()> onClick_;
  bool interactable_ = true;
};

// What an object is to a screen reader (platform/core/accessibility.h builds the screen's
// description from these): a heading or a text to read, a button (named by its caption), a grid
// whose cells are the objects under it that carry a Cell, placed by row and column. Objects with
// nothing to say carry none. A new name counts as a change of the description: the revision
// tells a front end that keeps a mirror of the screen which names to send again.
enum class Role : unsigned char { Heading, Text, Button, Grid, Cell };

class Accessible {
 public:
  // A name that follows what the object shows: worked out by `namer` when it is read, again after
  // each invalidate(), so an object whose state changes often costs nothing until someone listens.
  using Namer = std::function<std::string()>;

  Accessible(Role role, std::string name, int row = 0, int column = 0)
      : role_(role), name_(std::move(name)), row_(row), column_(column) {}
  Role role() const { return role_; }
  const std::string& name() const {
    if (stale_) {
      name_ = namer_();
      stale_ = false;
    }
    return name_;
  }
  void setName(std::string name) {
    namer_ = nullptr;
    stale_ = false;
    if (name_ == name) return;
    name_ = std::move(name);
    ++revision_;
  }
  void setNamer(Namer namer) {
    namer_ = std::move(namer);
    invalidate();
  }
  // What the namer says may have changed.
  void invalidate() {
    if (!namer_) return;
    stale_ = true;
    ++revision_;
  }
  // A cell's place in its grid, from 0.
  int row() const { return row_; }
  int column() const { return column_; }
  // Grows with every change of the name (or, with a namer, every change it may say).
  std::uint32_t revision() const { return revision_; }

 private:
  Role role_;
  mutable std::string name_;
  Namer namer_;
  int row_;
  int column_;
  std::uint32_t revision_ = 0;
  mutable bool stale_ = false;
};

}  // namespace halka::platform
