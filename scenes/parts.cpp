#include "scenes/parts.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "gameplay/model/level.h"

namespace halka::scenes {
namespace {

using platform::StandIn;

// The panel is white, coloured by each image that shows it.
struct PictureLook {
  std::string_view name;
  Color Theme::*tint;
  StandIn standIn;
  std::string_view under;
};
constexpr PictureLook kPictureLooks[] = {
    {"blank", &Theme::guide, StandIn::Guide, {}},
    {"line", &Theme::line, StandIn::Fill, {}},
    {"cross", &Theme::cross, StandIn::Spot, {}},
    {"dot", &Theme::dot, StandIn::Disc, {}},
    {"panel", nullptr, StandIn::Fill, {}},
    {"button-face", &Theme::buttonFace, StandIn::Fill, {}},
    {"button", &Theme::accent, StandIn::None, "button-face"},
    // A solved puzzle's tile: filled with the accent colour.
    {"tile-solved", &Theme::accent, StandIn::Fill, {}},
    {"icon-face", &Theme::buttonFace, StandIn::Fill, {}},
    {"icon-back", &Theme::accent, StandIn::None, "icon-face"},
    {"icon-replay", &Theme::accent, StandIn::None, "icon-face"},
    {"icon-solution", &Theme::accent, StandIn::None, "icon-face"},
    {"icon-quit", &Theme::accent, StandIn::None, "icon-face"},
    {"icon-share", &Theme::accent, StandIn::None, "icon-face"},
    {"icon-undo", &Theme::accent, StandIn::None, "icon-face"},
    {"icon-redo", &Theme::accent, StandIn::None, "icon-face"},
    {"icon-hint", &Theme::accent, StandIn::None, "icon-face"},
    // A hint's highlights on the board: a glow over what it reasons from, a dot's glow, the line
    // or the cross it decides, all in the accent colour (their images make them faint).
    {"hint-glow", &Theme::accent, StandIn::Fill, {}},
    {"hint-dot", &Theme::accent, StandIn::Disc, {}},
    {"hint-line", &Theme::accent, StandIn::Fill, {}},
    {"hint-cross", &Theme::accent, StandIn::Spot, {}},
};

// A label of the theme colour `colour`, its text left to the caller.
GameObject& colouredLabel(Scene& s, std::string name, float size, GameObject* parent,
                          Color Theme::*colour) {
  GameObject& o = s.create(std::move(name), {}, parent);
  platform::Label& l = o.addLabel();
  l.style.size = size;
  s.onRestyle([&s, &l, colour] { l.setColor(s.app().theme().*colour); });
  return o;
}

}  // namespace

const platform::Sprite& picture(Scene& s, std::string_view name) {
  const auto* look = std::find_if(std::begin(kPictureLooks), std::end(kPictureLooks),
                                  [name](const PictureLook& p) { return p.name == name; });
  assert(look != std::end(kPictureLooks) && "every picture a scene shows has a look");
  if (look == std::end(kPictureLooks)) return s.app().resources().sprite(name);
  const platform::Sprite* under = look->under.empty() ? nullptr : &picture(s, look->under);
  return s.app().resources().sprite(name,
                                    {.tint = look->tint, .standIn = look->standIn, .under = under});
}

std::string textOf(const Scene& s, Text id) {
  return std::string(text(s.app().language(), id));
}

GameObject& background(Scene& s, std::string name, Color Theme::*colour, GameObject* parent) {
  GameObject& o = s.create(std::move(name), {}, parent);
  platform::Image& image = o.addImage(&picture(s, "panel"));
  s.onRestyle([&s, &image, colour] { image.setColor(s.app().theme().*colour); });
  return o;
}

GameObject& label(Scene& s, std::string name, std::string text, float size, GameObject* parent,
                  Color Theme::*colour) {
  GameObject& o = colouredLabel(s, std::move(name), size, parent, colour);
  o.label()->setText(std::move(text));
  return o;
}

GameObject& label(Scene& s, std::string name, Text id, float size, GameObject* parent,
                  Color Theme::*colour) {
  GameObject& o = colouredLabel(s, std::move(name), size, parent, colour);
  platform::Label& l = *o.label();
  s.onRestyle([&s, &l, id] { l.setText(textOf(s, id)); });
  return o;
}

void ButtonParts::place(Rect r) const {
  button->setRect(r);
  // The icon fills the top of the button; its caption goes underneath.
  if (caption) caption->setRect({r.x, r.y + r.h * 0.62f, r.w, r.h * 0.32f});
}

platform::Label* ButtonParts::captionLabel() const {
  return caption ? caption->label() : button->label();
}

ButtonParts button(Scene& s, std::string operation, std::string_view icon,
                   std::optional<Text> caption, std::function<void()> op, GameObject* parent,
                   bool dimmable, float captionSize) {
  GameObject& o = s.create(operation, {}, parent);
  o.addImage(&picture(s, icon));
  o.addButton(std::move(op));
  // A screen reader names the button by its caption, in the language in force.
  platform::Accessible& access = o.addAccessible(platform::Role::Button, operation);
  if (caption) s.onRestyle([&s, &access, caption] { access.setName(textOf(s, *caption)); });
  if (dimmable) o.addPanelGroup();
  if (icon.starts_with("icon-")) {
    GameObject* under = dimmable ? &o : parent;
    GameObject& text = caption ? label(s, operation + "Caption", *caption, 34, under)
                               : label(s, operation + "Caption", std::string(), 34, under);
    return {&o, &text};
  }
  platform::Label& l = o.addLabel();
  l.style.size = captionSize;
  s.onRestyle([&s, &l, caption] {
    l.setColor(s.app().theme().buttonText);
    if (caption) l.setText(textOf(s, *caption));
  });
  return {&o, nullptr};
}

GameObject& readAloud(Scene& s, GameObject& o, platform::Role role) {
  platform::Accessible& access = o.addAccessible(role, o.label()->text());
  // After the label's own step, which sets its text.
  s.onRestyle([&o, &access] { access.setName(o.label()->text()); });
  return o;
}

GameObject& panel(Scene& s, std::string name, bool shown, bool blocking) {
  GameObject& o = s.create(std::move(name), {});
  platform::PanelGroup& group = o.addPanelGroup();
  if (shown) {
    group.show();
  } else {
    group.hide();
  }
  o.setRaycastTarget(blocking);
  return o;
}

ReklamSc& addInterstitials(Scene& s, GameObject& ads) {
  ReklamSc& reklam = s.add<ReklamSc>(ads);
  reklam.sceneToLoad = std::string(kEasyLevel.boardScene);
  return reklam;
}

void addAdvertising(Scene& s, bool interstitial, bool banner) {
  GameObject& ads = s.create("Reklam", {});
  if (interstitial) addInterstitials(s, ads);
  if (banner) s.add<ReklamScBanner>(ads);
}

}  // namespace halka::scenes
