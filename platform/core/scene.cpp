#include "platform/core/scene.h"

namespace halka::platform {

Scene::~Scene() {
  // Behaviours go first, newest first, each taking its frame tasks with it; then the objects. The
  // memory goes with the arena.
  while (!behaviours_.empty()) {
    behaviours_.back()->~Behaviour();
    behaviours_.pop_back();
  }
  while (!objects_.empty()) {
    objects_.back()->~GameObject();
    objects_.pop_back();
  }
}

GameObject& Scene::create(std::string name, Rect rect, GameObject* parent) {
  GameObject* object = new (arena_.allocate(sizeof(GameObject), alignof(GameObject)))
      GameObject(std::move(name), rect, parent, redraw_);
  objects_.push_back(object);
  return *object;
}

GameObject* Scene::find(std::string_view name) const {
  // Keys view the objects' own names, which live as long as the scene; the first object of a
  // name keeps it.
  for (; named_ < objects_.size(); ++named_) {
    byName_.try_emplace(objects_[named_]->name(), objects_[named_]);
  }
  const auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

void Scene::setFocus(GameObject* object) {
  if (focus_ == object) return;
  focus_ = object;
  redraw_->set();
  if (!object) return;
  for (const GameObject* o = object->parent(); o; o = o->parent()) {
    if (!o->accessible() || o->accessible()->role() != Role::Grid) continue;
    for (auto& [grid, last] : gridFocus_) {
      if (grid == o) {
        last = object;
        return;
      }
    }
    gridFocus_.emplace_back(o, object);
    return;
  }
}

GameObject* Scene::lastFocusIn(const GameObject& grid) const {
  for (const auto& [g, last] : gridFocus_) {
    if (g == &grid) return last;
  }
  return nullptr;
}

void Scene::attach(Behaviour& behaviour, GameObject& object, ClassKey type) {
  behaviour.object_ = &object;
  behaviour.app_ = app_;
  classes_.push_back(type);
  behaviours_.push_back(&behaviour);
}

}  // namespace halka::platform
