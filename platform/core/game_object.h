// A scene object: a name, a place in the reference layout, a parent, and the components it
// carries (picture, text field, label, panel group, button, particle effect template, a hit
// shape, a handler of drags that start on it, what a screen reader calls it), and whether it is
// shown as an error. Objects are created by a scene builder and owned by their Scene; behaviours
// hold plain pointers to them, valid for the life of the scene. Main thread only.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/particles/particles.h"
#include "platform/ui/types.h"
#include "platform/ui/widgets.h"

namespace halka::platform {

class GameObject;

// What follows a press on an object that carries the handler, for a drag across objects: the press
// itself, told before the object's button runs; each step of the pointer's way after it, with the
// object under the pointer there (the one that would take a tap, nullptr where none would) and the
// point in reference units; and the release, or the cancel when the press is taken back (a second
// finger came down). The handler is a behaviour of the same scene; the application tells it
// nothing once its scene has gone.
class PointerHandler {
 public:
  virtual void pressed(GameObject& object) = 0;
  virtual void moved(GameObject* over, Vec2 at) = 0;
  virtual void released() = 0;
  virtual void cancelled() = 0;

 protected:
  ~PointerHandler() = default;
};

class GameObject {
 public:
  GameObject(std::string name, Rect rect, GameObject* parent, RedrawFlag* redraw)
      : name_(std::move(name)), rect_(rect), parent_(parent), redraw_(redraw) {}
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  GameObject* parent() const { return parent_; }

  // The rectangle in reference layout units (see platform/ui/layout.h).
  Rect rect() const { return rect_; }
  void setRect(Rect rect) {
    rect_ = rect;
    redraw_->set();
  }

  bool activeSelf() const { return active_; }
  void setActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    redraw_->set();
  }
  // Active, and every ancestor active too.
  bool activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
      if (!o->active_) return false;
    }
    return true;
  }

  // Shown as an error (a mistake on the board): the renderer draws its picture and its text in
  // the theme's error colour instead of their own, and the state dump flags it.
  bool error() const { return error_; }
  void setError(bool on) {
    if (error_ == on) return;
    error_ = on;
    redraw_->set();
  }

  // Whether a tap inside this object stops here. Buttons and panel backgrounds take taps; pictures
  // and texts let them through to what lies behind.
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }

  // A polygon in reference units that replaces the rectangle for hit testing, when set, and the
  // rectangle around it, which hit testing looks at first. It has at most kHitCorners corners,
  // kept in the object itself: a board gives each of its edges one at every arrangement, and an
  // array of its own for each was about a tenth of a board's load.
  static constexpr std::size_t kHitCorners = 10;
  std::span<const Vec2> hitShape() const { return {hitCorners_.data(), hitCount_}; }
  Rect hitBounds() const { return hitCount_ == 0 ? rect_ : hitBounds_; }
  // Counts the shapes set: a new count is a new shape, which is quicker to compare than corners.
  std::uint32_t hitShapeSets() const { return hitShapeSets_; }
  void setHitShape(std::span<const Vec2> polygon) {
    // More corners than fit is the caller's mistake: the rectangle then takes the taps.
    assert(polygon.size() <= kHitCorners);
    ++hitShapeSets_;
    hitCount_ = polygon.size() <= kHitCorners ? static_cast<std::uint8_t>(polygon.size()) : 0;
    std::copy_n(polygon.begin(), hitCount_, hitCorners_.begin());
    if (hitCount_ == 0) return;
    float x0 = polygon[0].x, y0 = polygon[0].y, x1 = x0, y1 = y0;
    for (const Vec2& p : hitShape()) {
      x0 = p.x < x0 ? p.x : x0;
      y0 = p.y < y0 ? p.y : y0;
      x1 = p.x > x1 ? p.x : x1;
      y1 = p.y > y1 ? p.y : y1;
    }
    hitBounds_ = {x0, y0, x1 - x0, y1 - y0};
  }
  void setHitShape(std::initializer_list<Vec2> polygon) {
    setHitShape(std::span<const Vec2>(polygon.begin(), polygon.size()));
  }

  PointerHandler* pointerHandler() const { return pointerHandler_; }
  void setPointerHandler(PointerHandler* handler) { pointerHandler_ = handler; }

  Image* image() const { return pointer(image_); }
  TextField* textField() const { return pointer(textField_); }
  Label* label() const { return pointer(label_); }
  PanelGroup* panelGroup() const { return pointer(panelGroup_); }
  Button* button() const { return pointer(button_); }
  const ParticleTemplate* particleTemplate() const { return pointer(particles_); }
  Accessible* accessible() const { return pointer(accessible_); }

  // Each component is held in the object itself: adding one allocates nothing of its own, and a
  // second call replaces the first.
  Image& addImage(const Sprite* sprite = nullptr) {
    image_.emplace(redraw_);
    image_->setSprite(sprite);
    return *image_;
  }
  TextField& addTextField() { return textField_.emplace(redraw_); }
  Label& addLabel() { return label_.emplace(redraw_); }
  PanelGroup& addPanelGroup() { return panelGroup_.emplace(redraw_); }
  Button& addButton(std::function<void()> onClick) {
    raycastTarget_ = true;
    return button_.emplace(redraw_, std::move(onClick));
  }
  void setParticleTemplate(ParticleTemplate particles) { particles_ = particles; }
  Accessible& addAccessible(Role role, std::string name, int row = 0, int column = 0) {
    return accessible_.emplace(role, std::move(name), row, column);
  }

 private:
  std::string name_;
  Rect rect_;
  GameObject* parent_;
  RedrawFlag* redraw_;
  bool active_ = true;
  bool error_ = false;
  bool raycastTarget_ = false;
  std::uint8_t hitCount_ = 0;
  std::uint32_t hitShapeSets_ = 0;
  std::array<Vec2, kHitCorners> hitCorners_;
  Rect hitBounds_;
  PointerHandler* pointerHandler_ = nullptr;
  template <typename T>
  static T* pointer(const std::optional<T>& component) {
    return component ? const_cast<T*>(&*component) : nullptr;
  }

  std::optional<Image> image_;
  std::optional<TextField> textField_;
  std::optional<Label> label_;
  std::optional<PanelGroup> panelGroup_;
  std::optional<Button> button_;
  std::optional<ParticleTemplate> particles_;
  std::optional<Accessible> accessible_;
};

}  // namespace halka::platform
