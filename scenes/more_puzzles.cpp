#include "scenes/more_puzzles.h"

#include <string>

#include "gameplay/progress/puzzle_choice.h"
#include "scenes/parts.h"
#include "scenes/scenes.h"
#include "shell/ana_ekran.h"

namespace halka::scenes {

using platform::Role;

MakerParts addMaker(Scene& s, Progress& progress, GameObject& on) {
  PuzzleMaker& maker = s.add<PuzzleMaker>(on);
  maker.progress = &progress;
  GameObject& indicator = readAloud(
      s, label(s, "MakingPuzzle", Text::MakingPuzzle, 52, nullptr, &Theme::accent), Role::Text);
  indicator.setActive(false);
  maker.indicator = &indicator;
  GameObject& message = label(s, "PuzzleMessage", std::string(), 44, nullptr, &Theme::accent);
  maker.message = message.label();
  return {&maker, &indicator, &message};
}

void buildMorePuzzles(Scene& s, Progress& progress) {
  GameObject& paper = background(s, "Background", &Theme::paper);
  GameObject& title = readAloud(
      s, label(s, "Title", Text::MorePuzzles, 110, nullptr, &Theme::accent), Role::Heading);
  GameObject& sizeHeading =
      readAloud(s, label(s, "SizeHeading", Text::SizeHeading, 52), Role::Heading);
  GameObject& difficultyHeading =
      readAloud(s, label(s, "DifficultyHeading", Text::DifficultyHeading, 52), Role::Heading);
  GameObject& owner = s.create("MorePuzzles", {});
  MorePuzzles& more = s.add<MorePuzzles>(owner);
  more.progress = &progress;
  const MakerParts maker = addMaker(s, progress, owner);
  more.maker = maker.maker;

  std::array<ButtonParts, MorePuzzles::kSizes> sizes{};
  for (int i = 0; i < MorePuzzles::kSizes; ++i) {
    const int n = puzzle::kMinGeneratedSide + i;
    sizes[static_cast<std::size_t>(i)] = button(
        s, "Size" + std::to_string(n), "button", std::nullopt, [&more, n] { more.chooseSize(n); },
        nullptr, false, 52);
    more.sizeButtons[static_cast<std::size_t>(i)] = sizes[static_cast<std::size_t>(i)].button;
  }
  constexpr const char* kDifficultyNames[] = {"DiffEasy", "DiffNormal", "DiffHard", "DiffExpert"};
  std::array<ButtonParts, puzzle::kDifficulties> difficulties{};
  for (const puzzle::Difficulty d : puzzle::kDifficultiesInOrder) {
    const auto i = static_cast<std::size_t>(d);
    difficulties[i] = button(
        s, kDifficultyNames[i], "button", std::nullopt, [&more, d] { more.chooseDifficulty(d); },
        nullptr, false, 52);
    more.difficultyButtons[i] = difficulties[i].button;
  }
  const ButtonParts play = button(
      s, "PlayGenerated", "button", Text::Play, [&more] { more.PlayGenerated(); }, nullptr, false,
      60);
  GeriDon& geriDon = s.add<GeriDon>(s.create("GeriDon", {}));
  const ButtonParts back =
      button(s, "AnaMenuyeGit", "button", Text::Back, [&geriDon] { geriDon.AnaMenuyeGit(); });
  s.onRestyle([&more] { more.refresh(); });
  addAdvertising(s, false, true);

  GameObject* indicator = maker.indicator;
  GameObject& message = *maker.message;
  s.onArrange([&paper, &title, &sizeHeading, &difficultyHeading, sizes, difficulties, play, back,
               indicator, &message](Vec2 area) {
    paper.setRect(wholeArea(area));
    // Upright one column: the title, the sizes three by two, the difficulties two by two, then
    // play and back, the indicator and the message beneath. Sideways the choices on the left, the
    // rest on the right.
    constexpr Vec2 kChoice{300, 130};
    constexpr float kGap = 24, kHeading = 80, kTitle = 110, kNotes = 130;
    constexpr float kChoices = 2 * kHeading + 4 * kChoice.y + 3 * kGap;
    constexpr float kActions = 2 * kWideButton.y + kWideButtonGap + 20 + kNotes;
    const bool upright = platform::isUpright(area);
    const float height = upright ? kTitle + kChoices + kGap + kActions : kTitle + kChoices;
    const float usable = area.y - (upright ? kBannerStrip : 0);
    float y = std::max(20.0f, (usable - height) / 2);
    const float left = upright ? area.x / 2 : area.x / 4;
    title.setRect({left - 450, y, 900, kTitle});
    y += kTitle;
    sizeHeading.setRect({left - 450, y, 900, kHeading});
    y += kHeading;
    for (std::size_t row = 0; row < 2; ++row) {
      const auto three = rowOf<3>({left, y + kChoice.y / 2}, kChoice, kGap);
      for (std::size_t i = 0; i < 3; ++i) sizes[row * 3 + i].place(three[i]);
      y += kChoice.y + kGap;
    }
    difficultyHeading.setRect({left - 450, y, 900, kHeading});
    y += kHeading;
    for (std::size_t row = 0; row < 2; ++row) {
      const auto two = rowOf<2>({left, y + kChoice.y / 2}, {kChoice.x * 1.5f, kChoice.y}, kGap);
      for (std::size_t i = 0; i < 2; ++i) difficulties[row * 2 + i].place(two[i]);
      y += kChoice.y + kGap;
    }
    const float right = upright ? left : area.x * 3 / 4;
    if (!upright) y = (area.y - kActions) / 2;
    play.place({right - kWideButton.x / 2, y, kWideButton.x, kWideButton.y});
    y += kWideButton.y + kWideButtonGap;
    back.place({right - kWideButton.x / 2, y, kWideButton.x, kWideButton.y});
    y += kWideButton.y + 20;
    indicator->setRect({right - 450, y, 900, kNotes / 2});
    message.setRect({right - 450, y + kNotes / 2, 900, kNotes / 2});
  });
}

}  // namespace halka::scenes
