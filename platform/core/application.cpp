/*
 * Drives one live scene from queued input through to the frame hooks. Scene code runs in the
 * middle of nearly every step, so requests that would destroy the scene or end the run are only
 * recorded, in pendingLoad_ and quit_, and the loops here test those flags between steps.
 * performPendingLoad() is where one scene replaces another, at points where no behaviour of the
 * old one is still on the call stack. Pointer events share drag_, which links a press to its later
 * moves and release.
 */
#include "platform/core/application.h"

#include <algorithm>
#include <cmath>

#include "platform/core/accessibility.h"
#include "platform/core/hit_test.h"

namespace halka::platform {

// records_ and board_ may point at members of this same object, which is one reason it cannot be
// copied.
Application::Application(Services services, std::uint64_t seed)
    : services_(services),
      records_(services.records ? services.records : &ownRecords_),
      board_(services.board ? services.board : &ownBoard_),
      random_(seed) {}

Application::~Application() {
  // The scene's behaviours may refer to the services and the queue: they go first.
  leaveScene();
  // Reset by hand because members declared after scene_ would otherwise be destroyed before it,
  // while behaviours can still reach them.
  scene_.reset();
}

void Application::suspend() {
  if (scene_) {
    // OnLeave comes before the sync so that what it writes is in the flush. It can run more than
    // once for a scene, since a suspended run may go on and leave the scene later.
    for (const auto& b : scene_->behaviours()) b->OnLeave();
  }
  syncDocuments(true);
}

void Application::syncDocuments(bool now) {
  if (!records_->unsynced() && !board_->unsynced()) return;
  // With a sync at time 10, nextSync_ is 11; a write at 10.2 only asks for a wake by 11. The
  // request is repeated each frame, because frame() clears wakeBy_.
  if (!now && time_ < nextSync_) {
    wakeBy(nextSync_);
    return;
  }
  records_->sync();
  board_->sync();
  nextSync_ = time_ + kSyncInterval;
}

void Application::leaveScene() {
  suspend();
}

void Application::registerScene(std::string name, SceneBuilder builder) {
  builders_[std::move(name)] = std::move(builder);
}

bool Application::hasScene(std::string_view name) const {
  return builders_.count(name) > 0;
}

void Application::loadScene(std::string_view name) {
  if (!hasScene(name)) {
    log_.warn("no scene named '" + std::string(name) + "'");
    return;
  }
  // A second request before the load replaces the first.
  pendingLoad_ = std::string(name);
}

void Application::performPendingLoad() {
  if (!pendingLoad_) return;
  const std::string name = std::move(*pendingLoad_);
  // Moving the string out leaves the optional engaged, so it is cleared here. Doing it before any
  // scene code runs keeps a load requested by OnLeave, the builder or Start pending for the next
  // call.
  pendingLoad_.reset();
  // A drag ends with its scene, untold: its handler goes too.
  drag_.reset();
  leaveScene();
  // The old scene goes before the new one is constructed; assignment alone would have both alive
  // at once.
  scene_.reset();
  particles_.clear();
  scene_ = std::make_unique<Scene>(name, *this, redraw_);
  ++loads_;
  // The lookup cannot miss: loadScene() accepts registered names only, and builders are never
  // removed.
  builders_.find(name)->second(*scene_);
  scene_->restyle();
  scene_->arrange(layout().area);
  redraw_.set();
  for (const auto& object : scene_->objects()) {
    const Accessible* a = object->accessible();
    if (a && a->role() == Role::Heading && object->activeInHierarchy()) {
      announce(a->name());
      break;
    }
  }
  // Start in creation order; the list does not grow while the scene lives.
  const auto& behaviours = scene_->behaviours();
  for (std::size_t i = 0; i < behaviours.size() && !quit_; ++i) behaviours[i]->Start();
}

GameObject* Application::tapAt(Vec2 screenPixel) {
  GameObject* hit = pressAt(screenPixel);
  handle({Input::Release, screenPixel});
  return hit;
}

void Application::queueKey(Key key) {
  keys_.push_back(key);
}

bool Application::press(GameObject& object) {
  if (!scene_ || quit_ || !reachable(*scene_, object)) return false;
  // button() is used unchecked on the strength of reachable(). Unlike pressAt(), this neither
  // moves the focus nor tells a pointer handler.
  object.button()->click();
  return true;
}

bool Application::keyDown(const Key& key) {
  if (!scene_ || quit_) return false;
  showFocus(true);
  const auto& behaviours = scene_->behaviours();
  for (std::size_t i = 0; i < behaviours.size(); ++i) {
    if (behaviours[i]->gameObject().activeInHierarchy() && behaviours[i]->OnKey(key)) return true;
  }
  if (keyHandler_ && keyHandler_(*this, key)) return true;
  // Ctrl combinations are offered to the behaviours and the game above, but never act as focus
  // keys.
  if (key.ctrl) return false;
  switch (key.code) {
    case KeyCode::Tab:
      moveFocus(*scene_, key.shift ? -1 : 1);
      return true;
    case KeyCode::Enter:
    case KeyCode::Space:
      if (key.shift) return false;
      if (GameObject* focus = effectiveFocus(*scene_)) return press(*focus);
      return false;
    default:
      return false;
  }
}

GameObject* Application::pressAt(Vec2 screenPixel) {
  // A press that arrives while a drag is still open ends that drag as released, before the new hit
  // is looked up.
  endDrag(false);
  if (!scene_ || quit_) return nullptr;
  const Vec2 at = layout().toReference(screenPixel);
  GameObject* hit = hitTest(*scene_, at);
  showFocus(false);
  // A button that cannot be pressed now (a dimmed Undo) takes no tap, so it takes no focus either.
  if (!hit || !effectiveInteractable(*hit)) return hit;
  if (focusable(*hit)) scene_->setFocus(hit);
  if (PointerHandler* handler = hit->pointerHandler()) {
    drag_ = Drag{handler, at};
    handler->pressed(*hit);
  }
  if (hit->button()) hit->button()->click();
  return hit;
}

void Application::moveTo(Vec2 screenPixel) {
  if (!drag_ || !scene_) return;
  // Followed to the screen's border only: what lies beyond takes no tap, and the walk's length
  // stays bounded by the screen whatever the coordinates (a script's far point, a captured mouse).
  const Vec2 onScreen{std::clamp(screenPixel.x, 0.0f, static_cast<float>(screen_.width)),
                      std::clamp(screenPixel.y, 0.0f, static_cast<float>(screen_.height))};
  const Vec2 to = layout().toReference(onScreen);
  const Vec2 from = drag_->at;
  // Where the pointer already is: nothing to follow (a tap's release).
  if (to == from) return;
  const float length = std::hypot(to.x - from.x, to.y - from.y);
  // A length of 50 units gives ceil(50 / 16) = 4 steps of 12.5 units each.
  const int steps = std::max(1, static_cast<int>(std::ceil(length / kPointerStep)));
  for (int i = 1; i <= steps && drag_ && !pendingLoad_ && !quit_; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    const Vec2 at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    // Stored before the handler is told, because moved() may end the drag and leave drag_ empty;
    // the loop condition tests for that too.
    drag_->at = at;
    drag_->handler->moved(hitTest(*scene_, at), at);
  }
}

void Application::endDrag(bool cancelled) {
  if (!drag_) return;
  PointerHandler* handler = drag_->handler;
  // Cleared before the handler runs, so a nested call finds no drag and the handler is not told
  // twice.
  drag_.reset();
  if (cancelled) {
    handler->cancelled();
  } else {
    handler->released();
  }
}

void Application::handle(const Input& input) {
  switch (input.kind) {
    case Input::Press:
      pressAt(input.pixel);
      return;
    case Input::Move:
      moveTo(input.pixel);
      return;
    case Input::Release:
      moveTo(input.pixel);
      // The move above may have requested a load or quit; the drag then stays open, and
      // performPendingLoad() drops it untold.
      if (!pendingLoad_ && !quit_) endDrag(false);
      return;
    case Input::Cancel:
      endDrag(true);
      return;
  }
}

void Application::setScreen(ScreenSize size) {
  if (size == screen_) return;
  const Vec2 before = layout().area;
  screen_ = size;
  // A new pixel size with an equal reference area needs only a redraw.
  if (scene_ && layout().area != before) scene_->arrange(layout().area);
  redraw_.set();
}

void Application::setTheme(const Theme& theme) {
  theme_ = theme;
  restyle();
}

void Application::setThemeChoice(ThemeChoice choice) {
  themeChoice_ = choice;
  setTheme(themeFor(themeChoice_, systemPrefersDark_));
}

void Application::setSystemPrefersDark(bool dark) {
  systemPrefersDark_ = dark;
  // A table a test set stays until the next choice; the system's preference counts from then on.
  if (theme_ == kLightTheme || theme_ == kDarkTheme) {
    setTheme(themeFor(themeChoice_, systemPrefersDark_));
  }
}

void Application::setLanguageChoice(LanguageChoice choice) {
  const Language language = languageFor(choice, systemLanguage_);
  // A new choice restyles even when the language stays, for what names the choice.
  if (choice == languageChoice_ && language == language_) return;
  languageChoice_ = choice;
  language_ = language;
  restyle();
}

void Application::setSystemLanguage(Language language) {
  systemLanguage_ = language;
  // Resolves the unchanged choice again, so a restyle follows only if the resulting language
  // differs.
  setLanguageChoice(languageChoice_);
}

void Application::setReducedMotion(bool reduced) {
  if (reduced == reducedMotion_) return;
  reducedMotion_ = reduced;
  redraw_.set();
}

void Application::restyle() {
  if (scene_) scene_->restyle();
  redraw_.set();
  for (const auto& hook : restyleHooks_) hook();
}

void Application::instantiateParticles(const ParticleTemplate& look, Vec3 position, Vec3 rotation) {
  // Particles launched while input is handled carry the previous frame's time, as frame() sets
  // time_ afterwards.
  particles_.instantiate(look, position, rotation, time_);
  redraw_.set();
}

void Application::frame() {
  if (quit_) return;
  ++frameIndex_;
  wakeBy_.reset();
  mainThread_->runPosted();
  while (!input_.empty() && !pendingLoad_ && !quit_) {
    // Copied before the pop, which destroys the queue's element.
    const Input next = input_.front();
    input_.pop_front();
    handle(next);
  }
  while (!keys_.empty() && !pendingLoad_ && !quit_) {
    const Key key = keys_.front();
    keys_.pop_front();
    keyDown(key);
  }
  // Input and keys still queued were aimed at the scene that is going away.
  if (pendingLoad_) {
    input_.clear();
    keys_.clear();
  }
  performPendingLoad();
  if (quit_) return;
  time_ = services_.clock.now();
  updateBehaviours();
  resumeTasks();
  // A scene loaded here has run Start but gets its first Update in the next frame.
  performPendingLoad();
  if (quit_) return;
  particles_.advance(time_);
  if (!particles_.live().empty()) redraw_.set();
  for (const auto& hook : hooks_) hook(time_);
  // Comes last so that writes made by the hooks are considered in the same frame.
  syncDocuments(false);
}

void Application::updateBehaviours() {
  if (!scene_) return;
  for (const auto& b : scene_->behaviours()) {
    if (quit_) return;
    // Inactive objects miss Update, yet their tasks still resume, since resumeTasks() makes no
    // such check.
    if (b->gameObject().activeInHierarchy()) b->Update();
  }
}

void Application::resumeTasks() {
  if (!scene_) return;
  // Tasks started while resuming wait for their own wake-up: only those due now are resumed.
  std::vector<FrameTask::Handle> due;
  for (const auto& b : scene_->behaviours()) {
    for (const FrameTask& task : b->tasks_) {
      // Resuming a finished coroutine is undefined behaviour, so these are never collected.
      if (task.done()) continue;
      const FrameTask::promise_type& p = task.handle().promise();
      if (frameIndex_ >= p.wakeFrame && time_ >= p.wakeTime) due.push_back(task.handle());
    }
  }
  for (FrameTask::Handle h : due) {
    if (quit_) break;
    h.resume();
  }
  for (const auto& b : scene_->behaviours()) {
    // Finished tasks are swept only after the resume loop, when no collected handle is still to be
    // used.
    std::erase_if(b->tasks_, [](const FrameTask& t) { return t.done(); });
  }
}

}  // namespace halka::platform
