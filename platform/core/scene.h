// A scene: the objects of one screen and the behaviours attached to them, in creation order.
// Creation order is also drawing order (later objects in front) and hit testing walks it
// backwards. A scene is built by its registered builder when it loads and destroyed whole when
// another scene loads: behaviours first (with their frame tasks), newest first, then objects.
// Where the objects sit is the scene's arrangement (onArrange): the application runs it once the
// builder is done, before Start, and again whenever a new screen size changes the reference area
// (platform/ui/layout.h). The colours and texts that follow the theme and the language are the
// scene's restyling (onRestyle): the application runs it once the builder is done, before the
// arrangement, and again whenever the theme in force or the language changes, so a scene on screen
// takes a new look without being rebuilt. Main thread only.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace halka::platform {

class Scene {
 public:
  Scene(std::string name, Application& app, RedrawFlag& redraw)
      : name_(std::move(name)), app_(&app), redraw_(&redraw) {
    objects_.reserve(256);
    behaviours_.reserve(128);
    classes_.reserve(128);
    restyles_.reserve(128);
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  Application& app() const { return *app_; }

  GameObject& create(std::string name, Rect rect, GameObject* parent = nullptr);

  // Places the scene's objects in a reference area of this size (reference units): rectangles,
  // hit shapes, text sizes. One arrangement per scene; a later call replaces it.
  using Arrangement = std::function<void(Vec2 area)>;
  void onArrange(Arrangement arrange) { arrange_ = std::move(arrange); }
  void arrange(Vec2 area) const {
    if (arrange_) arrange_(area);
  }

  // Sets colours and texts from the application's theme and language. Every step added is kept and
  // run, in the order added, at each restyle.
  using Restyling = std::function<void()>;
  void onRestyle(Restyling restyle) { restyles_.push_back(std::move(restyle)); }
  void restyle() const {
    for (const Restyling& restyle : restyles_) restyle();
  }

  // Constructs a behaviour attached to `object`. Its Start runs when the scene starts.
  template <typename T, typename... Args>
  T& add(GameObject& object, Args&&... args) {
    T* behaviour = new (arena_.allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    attach(*behaviour, object, classKey<T>());
    return *behaviour;
  }

  // The first object with this name, or nullptr. The name index is built by the first search
  // after objects were created, not by create(): most scenes are never searched by name, and a
  // board would otherwise pay for a few hundred sorted insertions on every load.
  GameObject* find(std::string_view name) const;

  // In creation order.
  const std::vector<GameObject*>& objects() const { return objects_; }

  // The keyboard focus: an object of this scene, or none; platform/core/accessibility.h decides
  // where it may go and where it is while the object cannot be reached. Moving it marks a redraw,
  // since the focus is drawn.
  GameObject* focus() const { return focus_; }
  void setFocus(GameObject* object);
  // The object last focused among the cells of `grid` (an object whose Accessible is a Grid), or
  // nullptr: a grid is one stop of the focus order, and the focus comes back where it left.
  GameObject* lastFocusIn(const GameObject& grid) const;
  // In creation order.
  const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

  // The single live instance of exactly class T: the first one whose object is active.
  template <typename T>
  T* FindSingle() const {
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
      Behaviour* b = behaviours_[i];
      if (classes_[i] == classKey<T>() && b->gameObject().activeInHierarchy()) {
        return static_cast<T*>(b);
      }
    }
    return nullptr;
  }

 private:
  // One address per behaviour class, whichever file asks: the class's key in classes_, with no
  // run-time type information (the browser build goes without).
  using ClassKey = const void*;
  template <typename T>
  static ClassKey classKey() {
    static constexpr char key = 0;
    return &key;
  }
  void attach(Behaviour& behaviour, GameObject& object, ClassKey type);

  // The scene's objects and behaviours live in memory of the scene's own, taken in a few large
  // pieces and given back all at once when the scene ends: a board is a few hundred objects, and
  // one allocation each would be most of the cost of loading it.
  class Arena {
   public:
    void* allocate(std::size_t size, std::size_t align) {
      assert(align <= alignof(std::max_align_t));
      std::size_t at = (used_ + align - 1) / align * align;
      if (pieces_.empty() || at + size > kPiece) {
        // Left uninitialised (make_unique would clear every piece): objects are built in it.
        pieces_.push_back(std::unique_ptr<std::byte[]>(new std::byte[std::max(kPiece, size)]));
        at = 0;
      }
      used_ = at + size;
      return pieces_.back().get() + at;
    }

   private:
    // Each piece is aligned for any object, as new gives it.
    static constexpr std::size_t kPiece = 64 * 1024;
    std::vector<std::unique_ptr<std::byte[]>> pieces_;
    std::size_t used_ = 0;
  };
  Arena arena_;
  std::string name_;
  Application* app_;
  RedrawFlag* redraw_;
  std::vector<GameObject*> objects_;
  std::vector<Behaviour*> behaviours_;
  mutable std::map<std::string_view, GameObject*> byName_;
  mutable std::size_t named_ = 0;
  // The class of each behaviour, in the order of behaviours_.
  std::vector<ClassKey> classes_;
  GameObject* focus_ = nullptr;
  std::vector<std::pair<const GameObject*, GameObject*>> gridFocus_;
  Arrangement arrange_;
  std::vector<Restyling> restyles_;
};

}  // namespace halka::platform
