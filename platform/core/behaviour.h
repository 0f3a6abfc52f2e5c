// Behaviours and their frame tasks.
//
// A Behaviour is game logic attached to a scene object. The scene builder constructs it and wires
// its references; the application then runs Start once, before the scene's first frame, Update
// once per frame, OnKey for the keys it is offered, and OnLeave before its scene is left or the run
// may end. A behaviour ends with its scene, and its frame tasks end with it.
//
// A frame task is a C++20 coroutine written as a member function of a behaviour and returning
// FrameTask. Calling it runs the first step at once; `co_await NextFrame{}` resumes on the next
// frame and `co_await WaitSeconds{s}` on the first frame whose time is at least s seconds later.
// Hand the task to startTask so that the behaviour owns it; a FrameTask that nobody owns is
// destroyed where it is dropped. Main thread only.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/keys.h"

namespace halka::platform {

class Application;
class Behaviour;
class GameObject;

class FrameTask {
 public:
  struct promise_type {
    // The coroutine's owner is the behaviour whose member function it is; a frame task written
    // anywhere else does not compile. (The owner's class is still incomplete here, so the check is
    // the conversion rather than a constraint.)
    template <typename Owner, typename... Args>
    explicit promise_type(Owner& self, Args&&...) : owner(toBehaviour(self)) {}

    FrameTask get_return_object() {
      return FrameTask{std::coroutine_handle<promise_type>::from_promise(*this)};
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    static Behaviour* toBehaviour(Behaviour& b) { return &b; }

    Behaviour* owner;
    std::uint64_t wakeFrame = 0;
    float wakeTime = -std::numeric_limits<float>::infinity();
  };
  using Handle = std::coroutine_handle<promise_type>;

  FrameTask(FrameTask&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  FrameTask& operator=(FrameTask&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  FrameTask(const FrameTask&) = delete;
  FrameTask& operator=(const FrameTask&) = delete;
  ~FrameTask() { reset(); }

  bool done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }

 private:
  explicit FrameTask(Handle handle) : handle_(handle) {}
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Resume on the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(FrameTask::Handle task) const;
  void await_resume() const noexcept {}
};

// Resume on the first frame whose time is at least `seconds` after the time of suspension.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(FrameTask::Handle task) const;
  void await_resume() const noexcept {}
};

class Behaviour {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;
  virtual ~Behaviour();

  virtual void Start() {}
  virtual void Update() {}
  // A key the player pressed (Application::keyDown offers it to each live behaviour in creation
  // order until one takes it); returns whether this behaviour took it.
  virtual bool OnKey(const Key&) { return false; }
  // The scene is about to be left, or the run may end without another word (the page hidden or
  // closed, the window closing, a signal): keep whatever must outlive it. Told in creation order;
  // may come more than once, and a run that was only suspended goes on afterwards.
  virtual void OnLeave() {}

  GameObject& gameObject() const { return *object_; }
  Application& app() const { return *app_; }

  // Takes ownership of a task whose first step has already run; a finished task is dropped.
  void startTask(FrameTask task);
  int runningTasks() const;

  // The single live instance of behaviour class T in the current scene, or nullptr.
  template <typename T>
  T* FindSingle() const;

  // Expires when this behaviour ends: work posted from other threads checks it before touching
  // the behaviour. Made by the first call, on the main thread like every call here: few behaviours
  // ever hand one out, and a board would otherwise allocate one per edge tile on every load.
  std::weak_ptr<const void> lifeToken() const {
    if (!life_) life_ = std::make_shared<const int>(0);
    return life_;
  }

 private:
  friend class Scene;
  friend class Application;

  GameObject* object_ = nullptr;
  Application* app_ = nullptr;
  std::vector<FrameTask> tasks_;
  mutable std::shared_ptr<const int> life_;
};

}  // namespace halka::platform
