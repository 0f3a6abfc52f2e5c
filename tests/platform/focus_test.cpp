// Keys and the keyboard focus on a small screen of the test's own: key names, the focus order in
// reading order, a grid as one stop, what a shown panel takes from the keyboard and from the
// description, and a key press reaching exactly what a tap would.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/accessibility.h"
#include "platform/core/application.h"
#include "platform/core/keys.h"
#include "tests/platform/fake_ads.h"

namespace halka::platform {
namespace {

struct NameCase {
  std::string name;
  std::optional<Key> key;
};

TEST(Keys, NamesReadAndWriteBack) {
  const NameCase cases[] = {
      {"Right", Key::named(KeyCode::Right)},
      {"Space", Key::named(KeyCode::Space)},
      {"Backspace", Key::named(KeyCode::Backspace)},
      {"Shift+Tab", Key::named(KeyCode::Tab, false, true)},
      {"P", Key::letter('P')},
      {"p", Key::letter('P')},
      {"7", Key::letter('7')},
      {"Ctrl+Z", Key::letter('Z', true)},
      {"Ctrl+Shift+Z", Key::letter('Z', true, true)},
      {"Shift+Ctrl+Z", Key::letter('Z', true, true)},
      {"", std::nullopt},
      {"Ctrl+", std::nullopt},
      {"Ctrl+Ctrl+Z", std::nullopt},
      {"ctrl+Z", std::nullopt},
      {"Alt+Left", std::nullopt},
      {"right", std::nullopt},
      {"PP", std::nullopt},
      {"+", std::nullopt},
      {"Ä", std::nullopt},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parseKey(c.name), c.key);
    if (c.key) {
      EXPECT_EQ(parseKey(keyName(*c.key)), c.key);
    }
  }
  EXPECT_EQ(keyName(Key::letter('z', true, true)), "Ctrl+Shift+Z");
}

// A screen of buttons created out of reading order, a grid of three cells between them, a label
// that is read, and a panel that covers the lower half when shown, with a button of its own.
class FocusTest : public ::testing::Test {
 protected:
  FocusTest() : app_({settings_, ads_, resources_, clock_}, 1) {
    app_.registerScene("screen", [this](Scene& s) { build(s); });
    app_.loadScene("screen");
    app_.performPendingLoad();
    scene_ = app_.scene();
  }

  GameObject& button(Scene& s, std::string name, Rect rect, GameObject* parent = nullptr) {
    GameObject& o = s.create(name, rect, parent);
    o.addButton([this, name] { pressed_.push_back(name); });
    return o;
  }

  void build(Scene& s) {
    button(s, "lowRight", {600, 1500, 300, 100});
    button(s, "topRight", {600, 100, 300, 100});
    button(s, "topLeft", {100, 120, 300, 100}).addAccessible(Role::Button, "Top left");
    GameObject& heading = s.create("title", {100, 300, 800, 100});
    heading.addLabel().setText("Title");
    heading.addAccessible(Role::Heading, "Title");
    GameObject& grid = s.create("grid", {100, 600, 800, 200});
    grid.addAccessible(Role::Grid, "Grid");
    for (int i = 0; i < 3; ++i) {
      button(s, "cell" + std::to_string(i),
             {100.0f + 200.0f * static_cast<float>(i), 600, 150, 150}, &grid)
          .addAccessible(Role::Cell, "cell " + std::to_string(i), 0, 2 - i);
    }
    button(s, "lowLeft", {100, 1500, 300, 100});
    GameObject& cover = s.create("cover", {0, 960, 1080, 960});
    cover.addPanelGroup().hide();
    cover.setRaycastTarget(true);
    panel_ = cover.panelGroup();
    button(s, "close", {400, 1700, 300, 100}, &cover);
  }

  std::vector<std::string> stops() {
    std::vector<std::string> names;
    for (const GameObject* o : focusStops(*scene_)) names.push_back(o->name());
    return names;
  }
  std::string focus() {
    const GameObject* o = effectiveFocus(*scene_);
    return o ? o->name() : "";
  }
  void key(const Key& k) {
    app_.queueKey(k);
    clock_.advance(0.1f);
    app_.frame();
  }
  GameObject& object(std::string_view name) { return *scene_->find(name); }

  MemorySettingsStore settings_;
  testing::NullAds ads_;
  Resources resources_;
  ManualClock clock_;
  Application app_;
  Scene* scene_ = nullptr;
  PanelGroup* panel_ = nullptr;
  std::vector<std::string> pressed_;
};

TEST_F(FocusTest, TabGoesInReadingOrderWithTheGridAsOneStopAndWrapsBothWays) {
  // The two top buttons share a row although one sits 20 units lower; the cover's button is
  // hidden with its panel.
  EXPECT_EQ(stops(),
            (std::vector<std::string>{"topLeft", "topRight", "cell0", "lowLeft", "lowRight"}));
  EXPECT_EQ(focus(), "topLeft");
  const Key tab = Key::named(KeyCode::Tab);
  const Key back = Key::named(KeyCode::Tab, false, true);
  std::vector<std::string> visited;
  for (int i = 0; i < 6; ++i) {
    key(tab);
    visited.push_back(focus());
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"topRight", "cell0", "lowLeft", "lowRight",
                                               "topLeft", "topRight"}));
  key(back);
  EXPECT_EQ(focus(), "topLeft");
  key(back);
  EXPECT_EQ(focus(), "lowRight");
  EXPECT_TRUE(app_.focusShown());
}

TEST_F(FocusTest, TheGridStopComesBackToItsLastCell) {
  scene_->setFocus(&object("cell2"));
  EXPECT_EQ(stops()[2], "cell2");
  key(Key::named(KeyCode::Tab));
  EXPECT_EQ(focus(), "lowLeft");
  key(Key::named(KeyCode::Tab, false, true));
  EXPECT_EQ(focus(), "cell2");
}

TEST_F(FocusTest, EnterAndSpacePressTheFocusedButtonAsATapWould) {
  key(Key::named(KeyCode::Enter));
  scene_->setFocus(&object("cell1"));
  key(Key::named(KeyCode::Space));
  // Shifted or with Ctrl they are not the focus keys.
  key(Key::named(KeyCode::Enter, true));
  key(Key::named(KeyCode::Space, false, true));
  EXPECT_EQ(pressed_, (std::vector<std::string>{"topLeft", "cell1"}));
  object("cell1").button()->setInteractable(false);
  EXPECT_FALSE(app_.press(object("cell1")));
  EXPECT_EQ(pressed_.size(), 2u);
}

TEST_F(FocusTest, AShownPanelTakesWhatItCoversFromKeysAndDescriptionAndGivesItBack) {
  scene_->setFocus(&object("lowLeft"));
  panel_->show();
  EXPECT_EQ(stops(), (std::vector<std::string>{"topLeft", "topRight", "cell0", "close"}));
  // The focused button is covered: the focus is on the first stop until it can be reached again.
  EXPECT_EQ(focus(), "topLeft");
  EXPECT_FALSE(app_.press(object("lowLeft")));
  std::vector<std::string> described;
  for (const AccessNode& n : describe(*scene_)) described.push_back(n.object->name());
  EXPECT_EQ(described, (std::vector<std::string>{"topLeft", "topRight", "title", "grid", "cell2",
                                                 "cell1", "cell0", "close"}));
  panel_->hide();
  EXPECT_EQ(focus(), "lowLeft");
  EXPECT_TRUE(app_.press(object("lowLeft")));
  EXPECT_EQ(pressed_, (std::vector<std::string>{"lowLeft"}));
}

TEST_F(FocusTest, ADisabledButtonIsDescribedButSkipped) {
  object("topRight").button()->setInteractable(false);
  EXPECT_EQ(stops(), (std::vector<std::string>{"topLeft", "cell0", "lowLeft", "lowRight"}));
  const std::vector<AccessNode> nodes = describe(*scene_);
  ASSERT_GE(nodes.size(), 2u);
  EXPECT_EQ(nodes[1].object->name(), "topRight");
  EXPECT_FALSE(nodes[1].enabled);
  EXPECT_TRUE(nodes[0].enabled);
}

TEST_F(FocusTest, ATapMovesTheFocusAndHidesItUntilTheNextKey) {
  key(Key::named(KeyCode::Tab));
  EXPECT_TRUE(app_.focusShown());
  app_.queueTap(app_.layout().toScreen(object("lowRight").rect().centre()));
  clock_.advance(0.1f);
  app_.frame();
  EXPECT_EQ(focus(), "lowRight");
  EXPECT_FALSE(app_.focusShown());
  EXPECT_EQ(pressed_, (std::vector<std::string>{"lowRight"}));
  key(Key::letter('Q'));
  EXPECT_TRUE(app_.focusShown());
}

TEST_F(FocusTest, TheDescribedStateChangesWithWhatTheDescriptionReads) {
  std::vector<std::uintptr_t> before, after;
  describedState(*scene_, before);
  object("title").accessible()->setName("Another");
  describedState(*scene_, after);
  EXPECT_EQ(after, before);
  panel_->show();
  describedState(*scene_, after);
  EXPECT_NE(after, before);
  panel_->hide();
  scene_->setFocus(&object("cell1"));
  describedState(*scene_, after);
  EXPECT_NE(after, before);
  // A new hit shape in the same rectangle moves where a press lands, so what is within reach.
  describedState(*scene_, before);
  object("lowRight").setHitShape({{0, 0}, {10, 0}, {10, 10}});
  describedState(*scene_, after);
  EXPECT_NE(after, before);
}

}  // namespace
}  // namespace halka::platform
