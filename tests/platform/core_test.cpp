#include <gtest/gtest.h>

#include "platform/core/calendar.h"

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/text_store.h"
#include "tests/platform/fake_ads.h"

namespace halka::platform {
namespace {

// Records what the application does to it, in order.
std::vector<std::string>* journal = nullptr;

class Recorder : public Behaviour {
 public:
  // The journal pointer must be set before a Recorder is built, because the constructor already
  // writes to it. The fixture sets it before a test can load a scene.
  explicit Recorder(std::string name) : name_(std::move(name)) {
    journal->push_back(name_ + " constructed");
  }
  ~Recorder() override { journal->push_back(name_ + " destroyed"); }
  void Start() override { journal->push_back(name_ + " start"); }
  void Update() override { journal->push_back(name_ + " update"); }

 private:
  std::string name_;
};

// Marks its own destruction: a task's locals are destroyed when the task is.
struct Sentinel {
  // An aggregate with a logging destructor: a copy would log an end of its own, so it is built in
  // place as a local and not passed around.
  std::string name;
  ~Sentinel() { journal->push_back(name + " ended"); }
};

class Tasker : public Behaviour {
 public:
  // A task runs up to a co_await and goes on from there in a later frame. With steps = 2 it logs
  // step 0, then step 1 a frame later, and "done" in the frame after that, not together with the
  // last step.
  FrameTask everyFrame(int steps) {
    for (int i = 0; i < steps; ++i) {
      journal->push_back("step " + std::to_string(i) + " at frame " +
                         std::to_string(app().frameIndex()));
      co_await NextFrame{};
    }
    journal->push_back("done");
  }
  // The text is taken by value because the task outlives the call. A reference to the caller's
  // temporary would dangle once the task is suspended.
  FrameTask afterWait(float seconds, std::string what) {
    // Stands before the wait, so it is alive while the task is suspended. It logs both when the
    // task finishes and when the task is dropped half-way.
    Sentinel sentinel{what};
    co_await WaitSeconds{seconds};
    journal->push_back(what + " at " + std::to_string(app().time()));
  }
  FrameTask startsAnother() {
    // Starts a second task from inside a running one. The new task's first step runs within this
    // call, before the outer task reaches its own co_await.
    startTask(everyFrame(1));
    co_await NextFrame{};
  }
  void load(const std::string& scene) { app().loadScene(scene); }
};

class ApplicationTest : public ::testing::Test {
 protected:
  // Points the journal at this test's own list, so no lines carry over from one test to the next.
  ApplicationTest() : app_({settings_, ads_, resources_, clock_}, 1) { journal = &lines_; }

  // The clock moves before the frame, so the frame sees the new time. A step of 0 runs a frame
  // without any time passing.
  void step(float dt = 0.1f) {
    clock_.advance(dt);
    app_.frame();
  }

  // The order of these members matters. The application refers to the services, and its scenes
  // write to the journal as they are destroyed, so both must be built before it and destroyed
  // after it.
  MemorySettingsStore settings_;
  testing::NullAds ads_;
  Resources resources_;
  ManualClock clock_;
  std::vector<std::string> lines_;
  Application app_;
};

TEST_F(ApplicationTest, LoadingDestroysTheOldSceneThenBuildsAndStartsTheNew) {
  app_.registerScene("one", [](Scene& s) {
    s.add<Recorder>(s.create("a", {}), "a");
    s.add<Recorder>(s.create("b", {}), "b");
  });
  app_.registerScene("two", [](Scene& s) { s.add<Recorder>(s.create("c", {}), "c"); });
  app_.loadScene("one");
  // loadScene() only records the request; this call carries it out. Here the test does so itself,
  // between frames.
  app_.performPendingLoad();
  step();
  app_.loadScene("two");
  app_.performPendingLoad();
  // Objects go in the reverse of the order they were created, b before a, and the old scene is
  // gone entirely before c is constructed. Behaviours of two scenes thus never exist side by side
  // here.
  EXPECT_EQ(lines_, (std::vector<std::string>{"a constructed", "b constructed", "a start",
                                              "b start", "a update", "b update", "b destroyed",
                                              "a destroyed", "c constructed", "c start"}));
  EXPECT_EQ(app_.scene()->name(), "two");
}

TEST_F(ApplicationTest, UnknownSceneIsLoggedAndTheCurrentOneStays) {
  app_.registerScene("one", [](Scene& s) { s.create("a", {}); });
  app_.loadScene("one");
  app_.performPendingLoad();
  app_.loadScene("nowhere");
  // The name is checked when the load is requested, so nothing is left pending and the running
  // scene is not torn down for one that cannot be built.
  EXPECT_FALSE(app_.loadPending());
  EXPECT_EQ(app_.scene()->name(), "one");
  ASSERT_EQ(app_.log().lines().size(), 1u);
}

TEST_F(ApplicationTest, LoadRequestedInATapWaitsForTheTapToEndAndDropsLaterTaps) {
  int presses = 0;
  app_.registerScene("menu", [&](Scene& s) {
    // Covers the whole reference area, so both taps below would hit it if both were delivered.
    GameObject& go = s.create("go", {0, 0, 1080, 1920});
    go.addButton([&] {
      ++presses;
      app_.loadScene("board");
      // Still the old scene until the tap has finished.
      EXPECT_EQ(app_.scene()->name(), "menu");
    });
  });
  app_.registerScene("board", [&](Scene& s) { s.add<Recorder>(s.create("r", {}), "r"); });
  app_.loadScene("menu");
  app_.performPendingLoad();
  app_.queueTap({10, 10});
  // Queued before the frame, when the menu is still the current scene. The first tap requests the
  // load, so the second, which was meant for the menu, must reach neither the menu nor the board.
  app_.queueTap({10, 10});
  // No performPendingLoad() here: the frame itself carries out a load requested by a tap.
  step();
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(app_.scene()->name(), "board");
  // The new scene started before its first Update, in the same frame.
  EXPECT_EQ(lines_, (std::vector<std::string>{"r constructed", "r start", "r update"}));
}

TEST_F(ApplicationTest, FrameTaskRunsItsFirstStepAtOnceThenOncePerFrame) {
  // Borrowed from the scene, which owns the behaviour. The pointer is good until that scene is
  // left.
  Tasker* tasker = nullptr;
  app_.registerScene("s", [&](Scene& s) { tasker = &s.add<Tasker>(s.create("t", {})); });
  app_.loadScene("s");
  app_.performPendingLoad();
  tasker->startTask(tasker->everyFrame(2));
  // Checked before any frame has run: startTask() itself runs the task as far as its first wait.
  EXPECT_EQ(lines_, (std::vector<std::string>{"step 0 at frame 0"}));
  step();
  step();
  EXPECT_EQ(lines_, (std::vector<std::string>{"step 0 at frame 0", "step 1 at frame 1", "done"}));
  EXPECT_EQ(tasker->runningTasks(), 0);
}

TEST_F(ApplicationTest, WaitSecondsResumesOnTheFirstFrameThatReachesTheTime) {
  Tasker* tasker = nullptr;
  app_.registerScene("s", [&](Scene& s) { tasker = &s.add<Tasker>(s.create("t", {})); });
  app_.loadScene("s");
  app_.performPendingLoad();
  // The frame of length 0 lets the application take over the new time before the wait begins. The
  // steps of 0.125 are exact in binary, so 1 + 0.125 + 0.125 reaches 1.25 without rounding.
  clock_.set(1.0f);
  step(0);
  tasker->startTask(tasker->afterWait(0.25f, "wait"));
  step(0.125f);
  EXPECT_EQ(tasker->runningTasks(), 1);
  step(0.125f);
  EXPECT_EQ(tasker->runningTasks(), 0);
  // to_string writes six decimals. The end comes second because the local is destroyed when the
  // task's body is left, after its last line has run.
  EXPECT_EQ(lines_, (std::vector<std::string>{"wait at 1.250000", "wait ended"}));
}

TEST_F(ApplicationTest, TasksEndWithTheirOwnerWhenTheSceneIsLeft) {
  Tasker* tasker = nullptr;
  app_.registerScene("s", [&](Scene& s) { tasker = &s.add<Tasker>(s.create("t", {})); });
  app_.registerScene("other", [](Scene& s) { s.create("x", {}); });
  app_.loadScene("s");
  app_.performPendingLoad();
  tasker->startTask(tasker->afterWait(5, "pending"));
  app_.loadScene("other");
  app_.performPendingLoad();
  // The sentinel logs its end but the line after the wait is missing: the suspended task was
  // destroyed, not resumed early. From here on the tasker pointer no longer refers to a living
  // object.
  EXPECT_EQ(lines_, (std::vector<std::string>{"pending ended"}));
  // Goes well past the five seconds the task was waiting for, so a task still on some waiting list
  // would be resumed here.
  step(10);
  EXPECT_EQ(lines_.size(), 1u);
}

TEST_F(ApplicationTest, ATaskStartedWhileTasksResumeWaitsForItsOwnFrame) {
  Tasker* tasker = nullptr;
  app_.registerScene("s", [&](Scene& s) { tasker = &s.add<Tasker>(s.create("t", {})); });
  app_.loadScene("s");
  app_.performPendingLoad();
  // The inner task logs step 0 within this call, at frame 0. It must then be resumed once and log
  // "done" once, although it joined while another task was running.
  tasker->startTask(tasker->startsAnother());
  step();
  step();
  EXPECT_EQ(lines_, (std::vector<std::string>{"step 0 at frame 0", "done"}));
  EXPECT_EQ(tasker->runningTasks(), 0);
}

TEST_F(ApplicationTest, FindSingleFindsTheLiveInstanceOfExactlyThatClass) {
  app_.registerScene("s", [](Scene& s) {
    GameObject& hidden = s.create("hidden", {});
    // The inactive Recorder is created first, so a search that ignored activity would meet it
    // before the shown one.
    hidden.setActive(false);
    s.add<Recorder>(hidden, "off");
    s.add<Recorder>(s.create("shown", {}), "on");
    s.add<Tasker>(s.create("t", {}));
  });
  app_.loadScene("s");
  app_.performPendingLoad();
  ASSERT_NE(app_.FindSingle<Recorder>(), nullptr);
  EXPECT_EQ(app_.FindSingle<Recorder>()->gameObject().name(), "shown");
  EXPECT_NE(app_.FindSingle<Tasker>(), nullptr);
  // Each behaviour in the scene derives from this base, yet none is found: the lookup compares the
  // exact class and does not accept derived ones.
  EXPECT_EQ(app_.FindSingle<Behaviour>(), nullptr);
}

TEST_F(ApplicationTest, HitTestingGoesFrontToBackAndHonoursPanelGroups) {
  std::vector<std::string> pressed;
  GameObject* panel = nullptr;
  app_.registerScene("s", [&](Scene& s) {
    s.create("back", {0, 0, 1080, 1920}).addButton([&] { pressed.push_back("back"); });
    panel = &s.create("panel", {0, 0, 540, 1920});
    panel->addPanelGroup();
    // Lets the panel itself be hit although it has no button. Without it, a tap on the panel's
    // empty part would fall through to the object behind.
    panel->setRaycastTarget(true);
    s.create("inPanel", {0, 0, 100, 100}, panel).addButton([&] { pressed.push_back("in"); });
    GameObject& off = s.create("off", {900, 0, 180, 180});
    off.addButton([&] { pressed.push_back("off"); }).setInteractable(false);
  });
  app_.loadScene("s");
  app_.performPendingLoad();
  // The screen has the size of the reference area, so the points below are the same in pixels and
  // in layout units.
  app_.setScreen({1080, 1920});
  struct Tap {
    Vec2 at;
    const char* takenBy;
  };
  const Tap shown[] = {{{50, 50}, "inPanel"},  // a button inside the shown panel
                       {{300, 900}, "panel"},  // the panel's background swallows the tap
                       {{800, 900}, "back"},   // beside the panel
                       {{950, 50}, "off"}};    // a button that is not interactable takes it
  for (const Tap& t : shown) {
    const GameObject* hit = app_.tapAt(t.at);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), t.takenBy);
  }
  // Four taps give two presses. The panel's background and the disabled button were hit and
  // stopped the tap, but neither had anything to run.
  EXPECT_EQ(pressed, (std::vector<std::string>{"in", "back"}));
  // Hiding the group takes the panel and the button inside it out of hit testing, so the same two
  // points now reach the object behind.
  panel->panelGroup()->hide();
  pressed.clear();
  EXPECT_EQ(app_.tapAt({50, 50})->name(), "back");
  EXPECT_EQ(app_.tapAt({300, 900})->name(), "back");
  EXPECT_EQ(pressed, (std::vector<std::string>{"back", "back"}));
}

// A pointer's way is walked in steps to the screen's border at most: a far point costs no more
// than the screen's width, and the handler is told of nothing beyond it.
TEST_F(ApplicationTest, AMoveOffTheScreenIsWalkedOnlyToItsBorder) {
  struct Counter final : PointerHandler {
    int moves = 0;
    Vec2 last;
    void pressed(GameObject&) override {}
    // Remembers the last point besides the count, so the test can check where the walk ended as
    // well as how long it was.
    void moved(GameObject*, Vec2 at) override {
      ++moves;
      last = at;
    }
    void released() override {}
    void cancelled() override {}
  } counter;
  app_.setScreen({1080, 1920});
  app_.registerScene("s", [&](Scene& s) {
    GameObject& pad = s.create("pad", {0, 0, 1080, 1920});
    pad.addButton([] {});
    pad.setPointerHandler(&counter);
  });
  app_.loadScene("s");
  app_.performPendingLoad();
  struct Case {
    Vec2 to;
    Vec2 border;
  };
  // Each coordinate is limited on its own. In the last case a straight line from (500, 800) would
  // leave the screen at (1080, 220), but the expected end is the corner (1080, 0). The sizes near
  // 3e38 are close to the largest float, where squaring a distance would overflow.
  const Case cases[] = {{{-2147483649.0f, 800}, {0, 800}},
                        {{500, 3.0e38f}, {500, 1920}},
                        {{3.0e38f, -3.0e38f}, {1080, 0}}};
  for (const Case& c : cases) {
    counter.moves = 0;
    app_.queuePress({500, 800});
    app_.queueMove(c.to);
    app_.queueRelease(c.to);
    step();
    // Width plus height is longer than any straight line on the screen, so dividing it by the step
    // gives a generous limit. The extra 2 leaves room for the rounding down and for the end point.
    const int mostSteps = static_cast<int>((1080 + 1920) / Application::kPointerStep) + 2;
    EXPECT_GT(counter.moves, 0);
    EXPECT_LE(counter.moves, mostSteps) << c.to.x << ", " << c.to.y;
    EXPECT_EQ(counter.last, c.border);
  }
}

// The kept documents are written at every change but flushed to disk at most once a second while
// writes keep coming, within a second of the last, and at once when the run may end.
TEST(ApplicationDocuments, AreSyncedAtMostOnceASecondAndAtEverySuspend) {
  // A store that touches no disk: returning nothing reports success, and each flush notes the time
  // at which it came.
  struct Journal final : TextStore {
    ManualClock* clock = nullptr;
    std::vector<float> syncs;
    std::optional<std::string> persist(const std::string&) override { return std::nullopt; }
    std::optional<std::string> makeDurable() override {
      syncs.push_back(clock->now());
      return std::nullopt;
    }
  };
  struct Writer final : Behaviour {
    bool writing = true;
    void Update() override {
      // The frame number makes each text different from the last, so every write is a real change.
      if (writing) app().board().write("frame " + std::to_string(app().frameIndex()) + "\n");
    }
  };
  MemorySettingsStore settings;
  testing::NullAds ads;
  Resources resources;
  ManualClock clock;
  Journal records, board;
  records.clock = board.clock = &clock;
  Application app({settings, ads, resources, clock, &records, &board}, 1);
  Writer* writer = nullptr;
  app.registerScene("s", [&](Scene& s) { writer = &s.add<Writer>(s.create("w", {})); });
  app.loadScene("s");
  app.performPendingLoad();
  // Three and a half seconds of a write every frame.
  for (int i = 0; i < 210; ++i) {
    clock.advance(1.0f / 60);
    app.frame();
  }
  // The run lasts 210 / 60 = 3.5 seconds. Four flushes at least a second apart span three seconds
  // or more, so the first must fall in the first half second and a fifth does not fit.
  ASSERT_EQ(board.syncs.size(), 4u);
  for (std::size_t i = 1; i < board.syncs.size(); ++i) {
    // The small allowance covers the rounding that builds up from adding 1/60 many times.
    EXPECT_GE(board.syncs[i] - board.syncs[i - 1], Application::kSyncInterval - 1e-4f);
  }
  EXPECT_TRUE(records.syncs.empty()) << "nothing was written to the records";
  // The writes stop: the frame asks to wake when the last is due, and that frame flushes it.
  writer->writing = false;
  // The frames after the fourth flush kept writing, so there is still unsaved text when the writer
  // stops. Without it the deadline below would not exist.
  ASSERT_TRUE(board.unsynced());
  ASSERT_TRUE(app.wakeTime().has_value());
  EXPECT_LE(*app.wakeTime(), board.syncs.back() + Application::kSyncInterval + 1e-4f);
  // Sets the clock to exactly the announced time and no later. The frame must count this as due,
  // or a front end that slept until then would find nothing done and have to wake again.
  clock.set(*app.wakeTime());
  app.frame();
  EXPECT_EQ(board.syncs.size(), 5u);
  EXPECT_FALSE(board.unsynced());
  app.frame();
  EXPECT_EQ(board.syncs.size(), 5u) << "nothing new to flush";
  // A write, then the run may end: flushed at once.
  writer->writing = true;
  clock.advance(1.0f / 60);
  app.frame();
  // This write comes a sixtieth of a second after the last flush, too soon for the frame to flush
  // it. The sixth flush is therefore the work of suspend().
  app.suspend();
  EXPECT_EQ(board.syncs.size(), 6u);
  EXPECT_FALSE(board.unsynced());
}

// One scale fits the smallest area into the screen and the area reaches the screen's edges the
// other way: no bands, and at least 1080 units across the short side, 1920 along the long one.
TEST_F(ApplicationTest, LayoutCoversEveryScreenAtOneScale) {
  struct Case {
    ScreenSize screen;
    // Screen pixels per layout unit; area is the screen's size measured in those units.
    float scale;
    Vec2 area;
  };
  // The smaller of the two possible scales wins. For 820 x 1180 the width would allow 0.759 and
  // the height 0.615, so 0.615 is taken and the area is 1920 high and about 1334 wide. For 390 x
  // 844 the width decides and the area is about 2337 high.
  const Case cases[] = {{{1080, 1920}, 1, {1080, 1920}},
                        {{540, 960}, 0.5f, {1080, 1920}},
                        {{1920, 1080}, 1, {1920, 1080}},
                        // A tall phone: the width decides, the area grows downwards.
                        {{390, 844}, 390.0f / 1080, {1080, 844 * 1080.0f / 390}},
                        // A tablet: the height decides, the area grows sideways.
                        {{820, 1180}, 1180.0f / 1920, {820 * 1920.0f / 1180, 1920}},
                        {{844, 390}, 390.0f / 1080, {844 * 1080.0f / 390, 1080}},
                        // Square counts as sideways.
                        {{1000, 1000}, 1000.0f / 1920, {1920, 1920}}};
  for (const Case& c : cases) {
    const LayoutTransform t = fitReference(c.screen);
    EXPECT_FLOAT_EQ(t.scale, c.scale) << c.screen.width << "x" << c.screen.height;
    EXPECT_NEAR(t.area.x, c.area.x, 1e-2);
    EXPECT_NEAR(t.area.y, c.area.y, 1e-2);
    // The whole area must map onto the whole screen in both directions, which is what rules out
    // bands.
    const Rect whole = t.toScreen(Rect{0, 0, t.area.x, t.area.y});
    EXPECT_NEAR(whole.w, static_cast<float>(c.screen.width), 1e-2);
    EXPECT_NEAR(whole.h, static_cast<float>(c.screen.height), 1e-2);
    const Vec2 back = t.toReference(t.toScreen(Vec2{12, 34}));
    EXPECT_NEAR(back.x, 12, 1e-3);
    EXPECT_NEAR(back.y, 34, 1e-3);
  }
}

// The arrangement runs once the scene is built, before Start, and again for a screen that changes
// the area, not for one that only scales it.
TEST_F(ApplicationTest, AScreenThatChangesTheAreaArrangesTheSceneAgain) {
  std::vector<Vec2> areas;
  std::vector<std::string> events;
  struct Starter : Behaviour {
    std::vector<std::string>* events = nullptr;
    void Start() override { events->push_back("start"); }
  };
  app_.setScreen({1080, 1920});
  app_.registerScene("s", [&](Scene& s) {
    // The pointer is set after the behaviour has been added, which is early enough because Start()
    // does not run until the builder has returned.
    s.add<Starter>(s.create("o", {})).events = &events;
    s.onArrange([&](Vec2 area) {
      areas.push_back(area);
      events.push_back("arrange");
    });
  });
  app_.loadScene("s");
  app_.performPendingLoad();
  EXPECT_EQ(events, (std::vector<std::string>{"arrange", "start"}));
  // Half the size in both directions gives the same area at half the scale, so the positions in
  // the scene still hold and no arrangement is needed.
  app_.setScreen({540, 960});
  EXPECT_EQ(areas.size(), 1u);
  app_.setScreen({1920, 1080});
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[1], (Vec2{1920, 1080}));
}

TEST(PolygonContains, UsesTheShapeNotItsBox) {
  // The diamond holds the points whose distances from the centre, across plus down, come to at
  // most 50. (80, 50) gives 30 and is inside; (10, 10) gives 80 and (95, 95) gives 90, both
  // outside though within the box.
  const std::vector<Vec2> diamond{{50, 0}, {100, 50}, {50, 100}, {0, 50}};
  EXPECT_TRUE(polygonContains(diamond, {50, 50}));
  EXPECT_TRUE(polygonContains(diamond, {80, 50}));
  EXPECT_FALSE(polygonContains(diamond, {10, 10}));
  EXPECT_FALSE(polygonContains(diamond, {95, 95}));
}

class Listener : public Behaviour {
 public:
  int heard = 0;
};

TEST_F(ApplicationTest, PostedWorkRunsOnTheNextFrameAndSkipsEndedBehaviours) {
  Listener* listener = nullptr;
  app_.registerScene("s", [&](Scene& s) { listener = &s.add<Listener>(s.create("l", {})); });
  app_.loadScene("s");
  app_.performPendingLoad();
  auto notify = [this](Listener* target) {
    // A weak token lets the job find out later whether its target has ended, without keeping it
    // alive.
    std::weak_ptr<const void> alive = target->lifeToken();
    // Posts from a second thread, as a service's callback might. Joining it at once makes sure the
    // job is in the queue before the test goes on.
    std::thread([this, target, alive] {
      app_.mainThread().post([target, alive] {
        // The token is checked when the job runs, on the thread that also destroys the scenes. The
        // target therefore cannot end between the check and the use.
        if (!alive.expired()) ++target->heard;
      });
    }).join();
  };
  notify(listener);
  EXPECT_EQ(listener->heard, 0);
  step();
  EXPECT_EQ(listener->heard, 1);
  notify(listener);
  // Loading the same scene again destroys the old listener and points the variable at a new one.
  // The job still holds the old address, so the token is what stops it.
  app_.loadScene("s");
  app_.performPendingLoad();
  step();  // the old listener has ended: the job must not touch it
  EXPECT_EQ(listener->heard, 0);
}

TEST_F(ApplicationTest, ParticlesRemoveThemselvesWhenTheirEffectIsOver) {
  app_.registerScene("s", [](Scene& s) { s.create("x", {}); });
  app_.loadScene("s");
  app_.performPendingLoad();
  app_.instantiateParticles({.lifetime = 1}, {}, {});
  app_.instantiateParticles({.lifetime = 2}, {}, {});
  step(0.5f);
  EXPECT_EQ(app_.particles().live().size(), 2u);
  // The total is now exactly 1 second, and an effect with a lifetime of 1 is over when that time
  // is reached, not a frame later.
  step(0.5f);
  EXPECT_EQ(app_.particles().live().size(), 1u);
  app_.loadScene("s");
  app_.performPendingLoad();
  EXPECT_TRUE(app_.particles().live().empty());
  // The count of created effects survives both their end and the change of scene, unlike the list
  // of live ones.
  EXPECT_EQ(app_.particles().created(), 2u);
}

TEST_F(ApplicationTest, QuitStopsTheFrameLoop) {
  int updates = 0;
  class Counter : public Behaviour {
   public:
    explicit Counter(int& n) : n_(n) {}
    void Update() override { ++n_; }

   private:
    int& n_;
  };
  app_.registerScene("s", [&](Scene& s) { s.add<Counter>(s.create("c", {}), updates); });
  app_.loadScene("s");
  app_.performPendingLoad();
  step();
  app_.quit();
  // The frame is still called after quit(), but it updates nothing, so the count stays at 1.
  step();
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(app_.quitRequested());
}

TEST_F(ApplicationTest, RedrawIsAskedOnlyWhenSomethingVisibleChanged) {
  Image* image = nullptr;
  app_.registerScene("s", [&](Scene& s) { image = &s.create("i", {}).addImage(); });
  app_.loadScene("s");
  app_.performPendingLoad();
  // take() answers and clears the request in one go, so each true below stands for a change made
  // since the previous call.
  EXPECT_TRUE(app_.redraw().take());
  step();
  EXPECT_FALSE(app_.redraw().take());
  const Sprite& line = resources_.sprite("line");
  image->setSprite(&line);
  EXPECT_TRUE(app_.redraw().take());
  // Setting the picture that is already shown is not a change and must not cost a redraw.
  image->setSprite(&line);
  EXPECT_FALSE(app_.redraw().take());
}

TEST(WarningLog, KeepsTheNewestLinesAndPassesEveryLineToTheSink) {
  WarningLog log;
  int sunk = 0;
  log.setSink([&](const std::string&) { ++sunk; });
  // Three times the limit and 7 more: enough to make the log drop old lines repeatedly, and an
  // uneven end that does not fall on a multiple of the limit.
  const int total = static_cast<int>(WarningLog::kKeptLines) * 3 + 7;
  for (int i = 0; i < total; ++i) log.warn(std::to_string(i));
  EXPECT_EQ(sunk, total);
  EXPECT_LE(log.lines().size(), WarningLog::kKeptLines);
  // The log may drop old lines in blocks, so the number kept is bounded from both sides and not
  // fixed.
  EXPECT_GE(log.lines().size(), WarningLog::kKeptLines / 2);
  EXPECT_EQ(log.lines().back(), std::to_string(total - 1));
  // If n lines are kept, the oldest must be number total - n. Together with the newest being total
  // - 1, this shows that the old lines go first.
  EXPECT_EQ(log.lines().front(), std::to_string(total - static_cast<int>(log.lines().size())));
}

TEST(Resources, NamedPicturesAreOneObjectAndLoadsNeedAFile) {
  const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "halka-res";
  std::filesystem::create_directories(root / "Sprites" / "aa");
  { std::ofstream(root / "Sprites" / "aa" / "resim7.svg") << "<svg/>"; }
  Resources resources(root);
  EXPECT_EQ(&resources.sprite("line"), &resources.sprite("line"));
  // The name is a path below the root without the file's ending. Loading it again gives the same
  // object, so pictures can be compared by address.
  const Sprite* seven = resources.load("Sprites/aa/resim7");
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(seven->name(), "Sprites/aa/resim7");
  EXPECT_EQ(resources.load("Sprites/aa/resim7"), seven);
  EXPECT_EQ(resources.load("Sprites/aa/resim8"), nullptr);
  // A picture that sprite() provides by name is not found by load(), which looks for a file under
  // the root.
  EXPECT_EQ(resources.load("line"), nullptr);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace halka::platform

namespace halka::platform {
namespace {

// The calendar's arithmetic against days known by their weekday, and the date's one text form.
TEST(Calendar, KnowsTheWeekdayOfEveryDayAndReadsOnlyRealDates) {
  struct Case {
    Date date;
    int weekday;  // 0 Monday
  };
  // The dates sit at the edges of the arithmetic: day 0, the day before it with its negative
  // count, a leap day in a century year that has one, and the day after February in 2100, which
  // has none.
  for (const Case& c : {Case{{1970, 1, 1}, 3}, Case{{2000, 2, 29}, 1}, Case{{2026, 12, 21}, 0},
                        Case{{2026, 12, 27}, 6}, Case{{1969, 12, 31}, 2}, Case{{2100, 3, 1}, 0}}) {
    EXPECT_EQ(weekday(c.date), c.weekday) << isoDate(c.date);
    // Going to a day count and back must give the same date, which checks both conversions against
    // each other for each case.
    EXPECT_EQ(dateFromDays(daysSinceEpoch(c.date)), c.date);
  }
  EXPECT_EQ(daysSinceEpoch({2026, 12, 26}) - daysSinceEpoch({2026, 12, 25}), 1);
  EXPECT_EQ(daysSinceEpoch({2027, 1, 1}) - daysSinceEpoch({2026, 12, 31}), 1);
  EXPECT_EQ(parseDate("2026-12-25"), (Date{2026, 12, 25}));
  EXPECT_EQ(isoDate({2026, 1, 5}), "2026-01-05");
  // Each text breaks one rule: 2026 is no leap year, month 13 and month 0 do not exist, and the
  // others miss a leading zero, shorten the year, use other separators, or have a wrong or an
  // extra character.
  for (const char* bad : {"2026-02-29", "2026-13-01", "2026-00-10", "2026-1-5", "26-12-25",
                          "2026/12/25", "2026-12-2x", "", "2026-12-250"}) {
    EXPECT_FALSE(parseDate(bad)) << bad;
  }
  // Today's date depends on the machine and the day, so its being a real date is all that can be
  // checked.
  EXPECT_TRUE(validDate(localToday()));
}

}  // namespace
}  // namespace halka::platform
