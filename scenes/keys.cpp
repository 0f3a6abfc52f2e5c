#include "scenes/keys.h"

#include <array>
#include <string_view>

namespace halka::scenes {
namespace {

using platform::Key;
using platform::KeyCode;

struct NamedKey {
  Key key;
  // The buttons it presses, the first that can be pressed; empty names end the list.
  std::array<std::string_view, 4> buttons;
};

const NamedKey kNamedKeys[] = {
    {Key::named(KeyCode::Escape),
     {"SonucGosterKapat", "PatternsClose", "LoadTheGame", "AnaMenuyeGit"}},
    {Key::letter('P'), {"Pen"}},
    {Key::letter('Z', true), {"Undo"}},
    {Key::letter('U'), {"Undo"}},
    {Key::letter('Y', true), {"Redo"}},
    {Key::letter('Z', true, true), {"Redo"}},
    {Key::letter('R'), {"Redo"}},
    {Key::letter('H'), {"Hint"}},
};

}  // namespace

bool pressNamedButton(platform::Application& app, const Key& key) {
  const platform::Scene* scene = app.scene();
  if (!scene) return false;
  for (const NamedKey& named : kNamedKeys) {
    if (named.key != key) continue;
    for (const std::string_view name : named.buttons) {
      if (name.empty()) break;
      platform::GameObject* button = scene->find(name);
      if (button && app.press(*button)) return true;
    }
  }
  return false;
}

}  // namespace halka::scenes
