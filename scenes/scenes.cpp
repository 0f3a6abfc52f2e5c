#include "scenes/scenes.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "gameplay/board/board_controller.h"
#include "gameplay/board/board_cursor.h"
#include "gameplay/board/board_narrator.h"
#include "gameplay/board/drag.h"
#include "gameplay/board/edge_tile.h"
#include "gameplay/board/grid_places.h"
#include "gameplay/board/history_buttons.h"
#include "gameplay/board/mistake_display.h"
#include "gameplay/board/pen_switch.h"
#include "gameplay/model/board_row.h"
#include "gameplay/progress/board_info.h"
#include "gameplay/progress/board_keeper.h"
#include "gameplay/progress/hint_button.h"
#include "gameplay/progress/patterns_page.h"
#include "gameplay/progress/progress.h"
#include "gameplay/progress/progress_menu.h"
#include "gameplay/progress/puzzle_choice.h"
#include "scenes/keys.h"
#include "scenes/more_puzzles.h"
#include "scenes/parts.h"
#include "scenes/puzzles.h"
#include "shell/ana_ekran.h"
#include "shell/reklam.h"
#include "shell/zaman_goster.h"

namespace halka::scenes {
namespace {

using platform::Role;

// The menu's two-column buttons; the Continue button spans both columns.
constexpr Vec2 kMenuButton{440, 160};
constexpr float kMenuGap = 36;
constexpr float kMenuCount = 64;

void buildMenu(Scene& s, Progress& progress) {
  GameObject& paper = background(s, "Background", &Theme::paper);
  GameObject& title =
      readAloud(s, label(s, "Title", Text::MenuTitle, 180, nullptr, &Theme::accent), Role::Heading);
  GameObject& subtitle = readAloud(s, label(s, "Subtitle", Text::MenuSubtitle, 48), Role::Text);
  GameObject& menu = s.create("AnaEkran", {});
  AnaEkranSc& sc = s.add<AnaEkranSc>(menu);
  sc.sceneToLoadEasy = std::string(kEasyLevel.boardScene);
  sc.sceneToLoadHard = std::string(kHardLevel.boardScene);
  GameObject& progressObject = s.create("MenuProgress", {});
  MenuProgress& mp = s.add<MenuProgress>(progressObject);
  mp.progress = &progress;
  const ButtonParts resume = button(
      s, "Continue", "button", Text::Continue, [&mp] { mp.Continue(); }, nullptr, false, 56);
  const MakerParts maker = addMaker(s, progress, progressObject);
  mp.maker = maker.maker;
  // Two columns: the levels with their counts beneath, more puzzles and the daily one with its
  // streak, then the other five.
  const std::array<ButtonParts, 9> buttons{
      button(
          s, "LoadTheLevelEasy", "button", Text::Easy, [&sc] { sc.LoadTheLevelEasy(); }, nullptr,
          false, 52),
      button(
          s, "LoadTheLevelHard", "button", Text::Hard, [&sc] { sc.LoadTheLevelHard(); }, nullptr,
          false, 52),
      button(
          s, "MorePuzzles", "button", Text::MorePuzzles, [&mp] { mp.MorePuzzles(); }, nullptr,
          false, 52),
      button(
          s, "Daily", "button", Text::Daily, [&mp] { mp.Daily(); }, nullptr, false, 52),
      button(
          s, "Puzzles", "button", Text::Puzzles, [&mp] { mp.Puzzles(); }, nullptr, false, 52),
      button(
          s, "LoadInfoPage", "button", Text::HowToPlay, [&sc] { sc.LoadInfoPage(); }, nullptr,
          false, 52),
      button(
          s, "Theme", "button", std::nullopt, [&mp] { mp.NextTheme(); }, nullptr, false, 44),
      button(
          s, "Language", "button", std::nullopt, [&mp] { mp.NextLanguage(); }, nullptr, false, 44),
      button(
          s, "QuitFromApp", "button", Text::MenuQuit, [&sc] { sc.QuitFromApp(); }, nullptr, false,
          52),
  };
  GameObject& solvedEasy = label(s, "SolvedEasy", std::string(), 40);
  GameObject& solvedHard = label(s, "SolvedHard", std::string(), 40);
  GameObject& streak = label(s, "DailyStreak", std::string(), 40);
  mp.streak = streak.label();
  GameObject& notice = readAloud(s, label(s, "StorageNotice", Text::CannotSave, 40), Role::Text);
  notice.setActive(false);
  mp.continueButton = resume.button;
  mp.themeButton = buttons[6].button;
  mp.themeCaption = buttons[6].captionLabel();
  mp.languageButton = buttons[7].button;
  mp.languageCaption = buttons[7].captionLabel();
  mp.solvedEasy = solvedEasy.label();
  mp.solvedHard = solvedHard.label();
  mp.storageNotice = &notice;
  s.onRestyle([&mp] { mp.refresh(); });
  addAdvertising(s, false, true);

  const bool resumable = progress.saved().has_value();
  GameObject* making = maker.indicator;
  GameObject* message = maker.message;
  s.onArrange([&paper, &title, &subtitle, resume, buttons, &solvedEasy, &solvedHard, &streak,
               &notice, making, message, resumable](Vec2 area) {
    const MenuScreen m = menuScreen(area, resumable);
    paper.setRect(wholeArea(area));
    title.setRect(m.title);
    subtitle.setRect(m.subtitle);
    notice.setRect(m.notice);
    if (resumable) resume.place(m.resume);
    for (std::size_t i = 0; i < buttons.size(); ++i) buttons[i].place(m.buttons[i]);
    solvedEasy.setRect(m.solvedEasy);
    solvedHard.setRect(m.solvedHard);
    streak.setRect(m.streak);
    // The daily's making and a shared link's trouble say so where the notice would.
    making->setRect(m.notice);
    message->setRect(m.notice);
  });
}

// The information page's patterns (patterns_page.h): a panel over the page with the example
// board, the pattern's words, the count, and Previous, Close and Next.
Scene::Arrangement buildPatterns(Scene& s) {
  GameObject& page = panel(s, "patternsPanel", false, true);
  page.setActive(false);
  GameObject& paper = background(s, "PatternsPaper", &Theme::paper, &page);
  PatternsPage& patterns = s.add<PatternsPage>(s.create("PatternsPage", {}));
  patterns.page = &page;
  GameObject& heading =
      readAloud(s, label(s, "PatternsHeading", Text::PatternsTitle, 110, &page, &Theme::accent),
                Role::Heading);
  GameObject& example = s.create("PatternExample", {}, &page);
  const BoardGeometry& largest = geometryOf(PatternsPage::kLargestSide);
  const auto make = [&s, &example](std::vector<GameObject*>& pool, int count, const char* name,
                                   const platform::Sprite* sprite) {
    for (int i = 0; i < count; ++i) {
      GameObject& o = s.create(name + std::to_string(i), {}, &example);
      o.addImage(sprite);
      pool.push_back(&o);
    }
  };
  make(patterns.cellGlows, largest.cellCount(), "PatternCellGlow", &picture(s, "hint-glow"));
  for (int k = 0; k < largest.cellCount(); ++k) {
    GameObject& clue =
        label(s, "PatternClue" + std::to_string(k), std::string(), 60, &example, &Theme::clue);
    clue.label()->style.bold = true;
    patterns.clues.push_back(&clue);
  }
  make(patterns.edgeGlows, largest.edgeCount(), "PatternEdgeGlow", &picture(s, "hint-glow"));
  make(patterns.edges, largest.edgeCount(), "PatternEdge", &picture(s, "blank"));
  make(patterns.dotGlows, largest.pointCount(), "PatternDotGlow", &picture(s, "hint-dot"));
  make(patterns.dots, largest.pointCount(), "PatternDot", &picture(s, "dot"));
  patterns.blank = &picture(s, "blank");
  patterns.line = &picture(s, "line");
  patterns.cross = &picture(s, "cross");
  patterns.hintLine = &picture(s, "hint-line");
  patterns.hintCross = &picture(s, "hint-cross");
  GameObject& words = readAloud(s, label(s, "PatternText", std::string(), 44, &page), Role::Text);
  words.label()->style.wrap = true;
  patterns.words = &words;
  GameObject& count = label(s, "PatternCount", std::string(), 40, &page);
  patterns.count = count.label();
  const std::array<ButtonParts, 3> buttons{
      button(
          s, "PatternPrev", "button", Text::Previous, [&patterns] { patterns.Previous(); }, &page,
          false, 52),
      button(
          s, "PatternsClose", "button", Text::Close, [&patterns] { patterns.Close(); }, &page,
          false, 52),
      button(
          s, "PatternNext", "button", Text::Next, [&patterns] { patterns.Next(); }, &page, false,
          52),
  };
  s.onRestyle([&patterns] { patterns.refresh(); });
  return [&page, &paper, &heading, &patterns, &words, &count, buttons](Vec2 area) {
    constexpr Vec2 kButton{300, 150};
    constexpr float kGap = 30, kEdge = 60, kHeading = 140, kWords = 230, kCount = 60;
    page.setRect(wholeArea(area));
    paper.setRect(wholeArea(area));
    Rect room, column;
    if (platform::isUpright(area)) {
      // The heading, the example, its words and count, the buttons, top to bottom.
      const float side = std::min(area.x - 2 * kEdge, area.y - 2 * kEdge - kHeading - kWords -
                                                          kCount - kButton.y - 4 * kGap);
      const float top = (area.y - side - kHeading - kWords - kCount - kButton.y - 4 * kGap) / 2;
      heading.setRect({kEdge, top, area.x - 2 * kEdge, kHeading});
      room = {(area.x - side) / 2, top + kHeading + kGap, side, side};
      column = {kEdge, room.y + side + kGap, area.x - 2 * kEdge, 0};
    } else {
      // The example on the left, as high as the screen; the rest in a column on the right.
      const float side = std::min(area.y - 2 * kEdge, area.x / 2 - 2 * kEdge);
      room = {kEdge, (area.y - side) / 2, side, side};
      const float left = room.x + side + 2 * kEdge;
      const float top = (area.y - kHeading - kWords - kCount - kButton.y - 3 * kGap) / 2;
      heading.setRect({left, top, area.x - left - kEdge, kHeading});
      column = {left, top + kHeading + kGap, area.x - left - kEdge, 0};
    }
    patterns.place(room);
    words.setRect({column.x, column.y, column.w, kWords});
    count.setRect({column.x, column.y + kWords + kGap, column.w, kCount});
    const Vec2 size{std::min(kButton.x, (column.w - 2 * kGap) / 3), kButton.y};
    const auto row =
        rowOf<3>({column.x + column.w / 2, column.y + kWords + kCount + 2 * kGap + kButton.y / 2},
                 size, kGap);
    for (std::size_t i = 0; i < buttons.size(); ++i) buttons[i].place(row[i]);
  };
}

void buildInfo(Scene& s, Progress& progress) {
  GameObject& paper = background(s, "Background", &Theme::paper);
  GameObject& title =
      readAloud(s, label(s, "Title", Text::InfoTitle, 110, nullptr, &Theme::accent), Role::Heading);
  constexpr Text kLines[] = {Text::InfoLine1, Text::InfoLine2, Text::InfoLine3, Text::InfoDrag,
                             Text::InfoLine4, Text::InfoLine5, Text::InfoLine6};
  std::array<GameObject*, std::size(kLines)> lines{};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lines[i] = &readAloud(s, label(s, "Line" + std::to_string(i), kLines[i], 44), Role::Text);
    // A line longer than the column (in some language) goes on beneath, at the same size.
    lines[i]->label()->style.wrap = true;
  }
  GameObject& back = s.create("GeriDon", {});
  GeriDon& geriDon = s.add<GeriDon>(back);
  ReklamSc& reklam = addInterstitials(s, s.create("Reklam", {}));
  const ButtonParts play =
      button(s, "OynamayaGit", "button", Text::Play, [&reklam] { reklam.OynamayaGit(); });
  const ButtonParts menu =
      button(s, "AnaMenuyeGit", "button", Text::Back, [&geriDon] { geriDon.AnaMenuyeGit(); });
  // Whether a board dims the clues that are done: a choice of the player's, kept with the records.
  ButtonParts dim{};
  dim = button(
      s, "DimClues", "button", std::nullopt,
      [&s, &progress] {
        progress.setDimDoneClues(!progress.dimDoneClues());
        s.restyle();
      },
      nullptr, false, 44);
  s.onRestyle([&s, &progress, dim] {
    const std::string caption =
        textOf(s, progress.dimDoneClues() ? Text::DimCluesOn : Text::DimCluesOff);
    dim.captionLabel()->setText(caption);
    dim.button->accessible()->setName(caption);
  });

  const ButtonParts open = button(s, "Patterns", "button", Text::PatternsTitle, [&s] {
    if (PatternsPage* patterns = s.FindSingle<PatternsPage>()) patterns->Open();
  });
  // Made after everything else of the page, the patterns lie over it.
  const Scene::Arrangement arrangePatterns = buildPatterns(s);
  s.onArrange([&paper, &title, lines, play, menu, dim, open, arrangePatterns](Vec2 area) {
    arrangePatterns(area);
    constexpr float kTitle = 160, kTitleGap = 80, kLine = 100, kEdge = 20;
    const float text = kTitle + kTitleGap + static_cast<float>(lines.size()) * kLine;
    paper.setRect(wholeArea(area));
    float textTop, textLeft, textWidth;
    std::array<Rect, 4> places;
    if (platform::isUpright(area)) {
      // The text over the buttons, two by two, the whole above the banner's strip; the gap
      // between them gives way first on a short screen.
      const Vec2 size{std::min(kWideButton.x, (area.x - 3 * kWideButtonGap) / 2), kWideButton.y};
      const float buttons = 2 * size.y + kWideButtonGap;
      const float room = area.y - kBannerStrip - 2 * kEdge;
      const float gap = std::clamp(room - text - buttons, kEdge, 100.0f);
      textTop = std::max(kEdge, kEdge + (room - text - gap - buttons) / 2);
      textLeft = (area.x - 1000) / 2;
      textWidth = 1000;
      const float top = textTop + text + gap;
      const auto first = rowOf<2>({area.x / 2, top + size.y / 2}, size, kWideButtonGap);
      const auto second =
          rowOf<2>({area.x / 2, top + size.y * 1.5f + kWideButtonGap}, size, kWideButtonGap);
      places = {first[0], first[1], second[0], second[1]};
    } else {
      // The text on the left, the buttons in a column on the right.
      constexpr float kButtons = 4 * kWideButton.y + 3 * kWideButtonGap;
      textTop = (area.y - text) / 2;
      textLeft = 60;
      textWidth = area.x - 180 - kWideButton.x;
      const float x = area.x - 60 - kWideButton.x;
      float y = (area.y - kButtons) / 2;
      for (Rect& r : places) {
        r = {x, y, kWideButton.x, kWideButton.y};
        y += kWideButton.y + kWideButtonGap;
      }
    }
    title.setRect({textLeft, textTop, textWidth, kTitle});
    float y = textTop + kTitle + kTitleGap;
    // Each line's row holds two lines of its text when it wraps.
    for (GameObject* line : lines) {
      line->setRect({textLeft, y, textWidth, kLine});
      y += kLine;
    }
    play.place(places[0]);
    menu.place(places[1]);
    open.place(places[2]);
    dim.place(places[3]);
  });
}

// The corners of a hit shape as it is made, in place.
struct HitCorners {
  std::array<Vec2, GameObject::kHitCorners> at;
  std::size_t count = 0;
  void add(Vec2 p) { at[count++] = p; }
  std::span<const Vec2> corners() const { return {at.data(), count}; }
};

// The region of the board nearer to an edge than to any other: the triangles between its dots and
// the centres of the cells beside it. Where a border edge has no cell, a strip a quarter of a cell
// deep lies outside the board instead, so that a tap on the border line itself is never lost; the
// strips of neighbouring border edges meet, and those of the edges at a corner cover the corner,
// so a finger drawing along the border (or round a corner, a little outside it) never passes over
// nothing.
// `point(letter, digit)` places a grid point; the shapes of neighbouring edges share their corners
// exactly, so that no point between them falls through.
template <typename Point>
HitCorners edgeHitShape(const BoardGeometry& g, EdgeIndex e, const Point& point, float cell) {
  const EdgeCells cells = g.edgeCells(e);
  const EdgeEnds ends = g.edgeEnds(e);
  const GridPoint first = g.point(ends.first);
  const GridPoint second = g.point(ends.second);
  const Vec2 a = point(first.letter, first.digit);
  const Vec2 b = point(second.letter, second.digit);
  const auto centre = [&](int k) {
    const Vec2 corner = point(g.cellLetter(k), g.cellDigit(k));
    return Vec2{corner.x + cell / 2, corner.y + cell / 2};
  };
  const bool horizontal = g.edgeCoord(e).orientation == Orientation::Horizontal;
  // Unit vectors along the edge (from a to b) and to its first cell (above or left).
  const Vec2 along = horizontal ? Vec2{1, 0} : Vec2{0, 1};
  const Vec2 normal = horizontal ? Vec2{0, -1} : Vec2{-1, 0};
  const float strip = cell / 4;
  const int n = g.cellsPerSide();
  const auto corner = [&](const GridPoint& p) {
    return (p.letter == 0 || p.letter == n) && (p.digit == 1 || p.digit == n + 1);
  };
  // Only horizontal edges reach past the corner, so the two strips at a corner do not overlap.
  const float pastA = horizontal && corner(first) ? strip : 0;
  const float pastB = horizontal && corner(second) ? strip : 0;
  const auto at = [](Vec2 p, Vec2 v, float k) { return Vec2{p.x + v.x * k, p.y + v.y * k}; };
  // At most a, four points of a strip, b and four more (a border edge has a cell on one side).
  HitCorners shape;
  shape.add(a);
  // From a to b on the first side, then back from b to a on the second.
  for (const float side : {1.0f, -1.0f}) {
    const int beside = side > 0 ? cells.first : cells.second;
    const Vec2 out = {normal.x * side, normal.y * side};
    if (beside >= 0) {
      shape.add(centre(beside));
    } else {
      const Vec2 from = side > 0 ? at(a, along, -pastA) : at(b, along, pastB);
      const Vec2 to = side > 0 ? at(b, along, pastB) : at(a, along, -pastA);
      for (const Vec2 p : {from, at(from, out, strip), at(to, out, strip), to}) shape.add(p);
    }
    if (side > 0) shape.add(b);
  }
  return shape;
}

// The board's objects that its arrangement places.
struct BoardObjects {
  explicit BoardObjects(const BoardGeometry& of)
      : geometry(&of), tiles(of.edgeCount()), clues(of.cellCount()), dots(of.pointCount()) {}

  const BoardGeometry* geometry;
  GameObject* paper = nullptr;
  GameObject* ust = nullptr;
  GameObject* top = nullptr;
  GameObject* board = nullptr;
  std::array<ButtonParts, 5> buttons{};
  ButtonParts undo{}, redo{}, hint{}, next{};
  GameObject* hintWords = nullptr;
  HintButton* hinting = nullptr;
  GameObject* clock = nullptr;
  GameObject* title = nullptr;
  GameObject* note = nullptr;
  GameObject* making = nullptr;
  GameObject* message = nullptr;
  GameObject* penFrame = nullptr;
  PenSwitch* penSwitch = nullptr;
  EdgeRow<GameObject*> tiles;
  CellRow<GameObject*> clues;
  PointRow<GameObject*> dots;
  MistakeDisplay* mistakes = nullptr;
  GameObject* bravo = nullptr;
  GameObject* bravoText = nullptr;
  GameObject* bravoTime = nullptr;
  GameObject* solution = nullptr;
  GameObject* solutionImage = nullptr;
  EdgeRow<GameObject*> solutionLines;
  ButtonParts closeSolution{};

  void arrange(Vec2 area) const {
    const BoardGeometry& g = *geometry;
    const BoardScreen screen = boardScreen(area);
    const Rect whole = wholeArea(area);
    for (GameObject* o : {paper, ust, top, bravo, solution}) o->setRect(whole);
    board->setRect(screen.board);
    for (std::size_t i = 0; i < buttons.size(); ++i) buttons[i].place(screen.buttons[i]);
    clock->setRect(screen.clock);
    title->setRect(screen.title);
    next.place(screen.next);
    note->setRect(screen.note);
    making->setRect(screen.note);
    message->setRect(screen.note);
    undo.place(screen.undo);
    redo.place(screen.redo);
    hint.place(screen.hint);
    hintWords->setRect(screen.hintWords);
    hinting->place(screen.board);

    penFrame->setRect(screen.pen);
    penSwitch->place(screen.pen);

    const GridPlaces places{g, screen.board};
    const float cell = places.cell();
    const auto point = [&places](int letter, int digit) { return places.point(letter, digit); };
    for (int k = 0; k < g.cellCount(); ++k) {
      clues[k]->setRect(places.cellSquare(k, 0.15f));
      clues[k]->textField()->style.size = cell * 0.55f;
    }
    for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
      const Rect bar = places.edgeBar(e, 0.16f);
      tiles[e]->setRect(bar);
      tiles[e]->setHitShape(edgeHitShape(g, e, point, cell).corners());
      if (e < solutionLines.size()) solutionLines[e]->setRect(bar);
    }
    for (int i = 0; i < g.pointCount(); ++i) mistakes->placeDot(i, places.dotSquare(i, 0.14f));

    bravoText->setRect(centredAt(screen.board.centre(), {900, 220}));
    bravoTime->setRect(
        centredAt({screen.board.centre().x, screen.board.centre().y + 170}, {900, 110}));
    solutionImage->setRect(screen.board);
    closeSolution.place(screen.closeSolution);
  }
};

// The object `o` with the class of `level`: a level's board keeps the class names its own.
template <typename Easy, typename Hard, typename Base>
Base& addFor(Scene& s, GameObject& o, Level level) {
  if (level == Level::Easy) return s.add<Easy>(o);
  return s.add<Hard>(o);
}

// What a board scene plays: a level's catalogue, or one puzzle of no level.
struct BoardKind {
  std::optional<Level> level;
  const Puzzle* puzzle = nullptr;
};

// The object `o` with the class `kind` names for it: a level's own, or the shared one.
template <typename Easy, typename Hard, typename Base, typename... Args>
Base& addFor(Scene& s, GameObject& o, const BoardKind& kind, Args&&... args) {
  if (!kind.level) return s.add<Base>(o, std::forward<Args>(args)...);
  return addFor<Easy, Hard, Base>(s, o, *kind.level);
}

void buildBoard(Scene& s, Progress& progress, const BoardKind& kind) {
  const BoardGeometry& g =
      kind.level ? geometry(*kind.level) : geometryOf(kind.puzzle->cellsPerSide);
  const platform::Sprite& blank = picture(s, "blank");
  const platform::Sprite& line = picture(s, "line");
  const platform::Sprite& cross = picture(s, "cross");
  const auto objects = std::make_shared<BoardObjects>(g);
  BoardObjects& o = *objects;

  o.paper = &background(s, "Background", &Theme::paper);

  o.ust = &panel(s, "ustPanel", true, false);
  o.top = &panel(s, "topPanel", true, false);
  o.board = &s.create("Board", {}, o.top);
  BoardControllerBase& controller =
      kind.level
          ? addFor<BaslangicSc, BaslangicScHard, BoardControllerBase>(s, *o.board, *kind.level)
          : s.add<BoardControllerBase>(*o.board, *kind.puzzle, kFreeBoardScene);
  controller.siyah = &line;
  controller.kirmizi = &cross;
  controller.blank = &blank;
  controller.ustPanel = o.ust->panelGroup();
  controller.topPanel = o.top->panelGroup();

  BoardInfo& info = s.add<BoardInfo>(*o.board);
  info.serve(controller);
  info.progress = &progress;
  o.buttons = {
      button(
          s, "LoadTheGame", "icon-back", Text::Back, [&controller] { controller.LoadTheGame(); },
          o.ust),
      button(
          s, "YenidenAc", "icon-replay", Text::Replay, [&controller] { controller.YenidenAc(); },
          o.ust),
      button(
          s, "SonucGoster", "icon-solution", Text::Solution,
          [&controller] { controller.SonucGoster(); }, o.ust),
      button(
          s, "Share", "icon-share", Text::Share, [&info] { info.Share(); }, o.ust),
      button(
          s, "QuitFromApp", "icon-quit", Text::BoardQuit,
          [&controller] { controller.QuitFromApp(); }, o.ust),
  };
  o.title = &label(s, "BoardTitle", std::string(), 52, o.ust, &Theme::accent);
  o.next = button(
      s, "Next", "button", Text::Next, [&info] { info.Next(); }, o.ust, false, 52);
  o.note = &label(s, "ShareNote", std::string(), 36, o.ust);
  info.title = o.title->label();
  info.nextButton = o.next.button;
  info.note = o.note->label();
  const MakerParts maker = addMaker(s, progress, *o.board);
  info.maker = maker.maker;
  o.making = maker.indicator;
  o.message = maker.message;
  s.onRestyle([&info] { info.refresh(); });

  HistoryButtons& history = s.add<HistoryButtons>(*o.board);
  history.serve(controller);
  o.undo = button(
      s, "Undo", "icon-undo", Text::Undo, [&history] { history.Undo(); }, o.top, true);
  o.redo = button(
      s, "Redo", "icon-redo", Text::Redo, [&history] { history.Redo(); }, o.top, true);
  history.undoButton = o.undo.button;
  history.redoButton = o.redo.button;

  HintButton& hinting = s.add<HintButton>(*o.board);
  hinting.serve(controller);
  o.hinting = &hinting;
  o.hint = button(
      s, "Hint", "icon-hint", Text::Hint, [&hinting] { hinting.Hint(); }, o.top);
  o.hintWords = &label(s, "HintText", std::string(), 32, o.top);
  o.hintWords->label()->style.wrap = true;
  hinting.words = o.hintWords->label();
  hinting.glow = &picture(s, "hint-glow");
  hinting.dotGlow = &picture(s, "hint-dot");
  hinting.line = &picture(s, "hint-line");
  hinting.cross = &picture(s, "hint-cross");
  s.onRestyle([&hinting] { hinting.refresh(); });

  o.clock = &label(s, "gecenZaman", "0:0", 80, o.top);
  TimeDisplay& clock = addFor<ZamanGosterSimple, ZamanGosterC, TimeDisplay>(s, *o.clock, kind);
  clock.gecenZaman = o.clock->label();
  controller.clock = &clock;
  // A finished clock keeps its own colour through a change of theme.
  s.onRestyle([&s, &clock] {
    if (clock.finished) clock.gecenZaman->setColor(s.app().theme().finishedClock);
  });

  for (int k = 0; k < g.cellCount(); ++k) {
    GameObject& field = s.create(g.clueFieldName(k), {}, o.board);
    platform::TextField& text = field.addTextField();
    // Its opacity: dimmed while the clue is done.
    field.addPanelGroup();
    text.style.bold = true;
    s.onRestyle([&s, &text] { text.style.color = s.app().theme().clue; });
    controller.ipuclari[k] = &text;
    o.clues[k] = &field;
  }

  // The pen switch: a frame, the highlight behind the pen's current mark, the pen indicator itself
  // showing that mark (it comes before the tiles, so that every tile can refer to it), the other
  // mark dimmed, and the caption naming the pen.
  o.penFrame = &s.create("PenFrame", {}, o.top);
  o.penFrame->addImage(&picture(s, "button-face"));
  GameObject& highlight = s.create("PenHighlight", {}, o.top);
  highlight.addImage(&picture(s, "button"));
  GameObject& pen = s.create("Pen", {}, o.top);
  pen.addImage(&line);
  EdgeTile& penTile = addFor<AnaScript, AnaScriptHard, EdgeTile>(s, pen, kind);
  penTile.siyah = &line;
  penTile.kirmizi = &cross;
  penTile.board = &controller;
  pen.addButton([&penTile] { penTile.PanelDegis(); });
  GameObject& otherMark = s.create("PenOther", {}, o.top);
  otherMark.addImage(&cross);
  otherMark.addPanelGroup().setAlpha(PenSwitch::kOtherAlpha);
  GameObject& penCaption = label(s, "PenCaption", textOf(s, Text::PenLine), 40, o.top);
  o.penSwitch = &s.add<PenSwitch>(pen);
  o.penSwitch->pen = &pen;
  o.penSwitch->other = &otherMark;
  o.penSwitch->highlight = &highlight;
  o.penSwitch->caption = &penCaption;
  o.penSwitch->siyah = &line;
  o.penSwitch->kirmizi = &cross;
  o.penSwitch->serve(controller.board());
  s.onRestyle([&s, penSwitch = o.penSwitch] {
    penSwitch->lineCaption = textOf(s, Text::PenLine);
    penSwitch->crossCaption = textOf(s, Text::PenCross);
    penSwitch->refresh();
  });

  MarkDrag& drag = s.add<MarkDrag>(*o.board);
  drag.board = &controller;
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    GameObject& tile = s.create(g.tileName(e), {}, o.board);
    tile.addImage(&blank);
    tile.setPointerHandler(&drag);
    EdgeTile& behaviour = addFor<AnaScript, AnaScriptHard, EdgeTile>(s, tile, kind);
    behaviour.asli = &blank;
    behaviour.cizimGO = &pen;
    behaviour.board = &controller;
    behaviour.edge = e;
    tile.addButton([&behaviour] { behaviour.RenkDegis(); });
    controller.kenarlar[e] = &tile;
    o.tiles[e] = &tile;
  }

  const platform::Sprite& dotPicture = picture(s, "dot");
  for (int i = 0; i < g.pointCount(); ++i) {
    const GridPoint gp = g.point(i);
    o.dots[i] = &s.create(
        "dot" + std::string(1, static_cast<char>('A' + gp.letter)) + std::to_string(gp.digit), {},
        o.board);
    o.dots[i]->addImage(&dotPicture);
  }
  o.mistakes = &s.add<MistakeDisplay>(*o.board);
  o.mistakes->serve(controller);
  o.mistakes->dimDoneClues = progress.dimDoneClues();
  o.mistakes->dots = o.dots;
  o.mistakes->clueFields = o.clues;

  o.bravo = &panel(s, "bravoPanel", false, true);
  platform::Image& veil = o.bravo->addImage(&picture(s, "panel"));
  o.bravoText =
      &readAloud(s, label(s, "BravoText", Text::Solved, 150, o.bravo, &Theme::accent), Role::Text);
  o.bravoTime = &label(s, "BravoTime", std::string(), 64, o.bravo);
  controller.bravoPanel = o.bravo->panelGroup();

  o.solution = &panel(s, "cozumPanel", false, true);
  platform::Image& solutionPaper = o.solution->addImage(&picture(s, "panel"));
  o.solutionImage = &s.create("cozumPanelim", {}, o.solution);
  o.solutionImage->addImage();
  o.closeSolution = button(
      s, "SonucGosterKapat", "button", Text::Close,
      [&controller] { controller.SonucGosterKapat(); }, o.solution);
  controller.cozumPanel = o.solution->panelGroup();
  controller.cozumPanelim = o.solutionImage;
  if (!kind.level) {
    // A puzzle of no level has no solution picture: its loop is drawn over the panel's board.
    o.solutionLines = EdgeRow<GameObject*>(g.edgeCount());
    for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
      o.solutionLines[e] = &s.create("solution" + g.tileName(e), {}, o.solution);
      o.solutionLines[e]->addImage(&line);
      o.solutionLines[e]->setActive(false);
      controller.solutionLines[e] = o.solutionLines[e];
    }
  }

  GameObject& particles = s.create("m_particle", {});
  particles.setActive(false);
  controller.m_particle = &particles;
  s.onRestyle([&s, &veil, &solutionPaper, &particles] {
    const Theme& t = s.app().theme();
    veil.setColor(t.veil);
    solutionPaper.setColor(t.paper);
    particles.setParticleTemplate({.lifetime = 1.5f, .particles = 24, .color = t.particle});
  });

  s.add<BoardCursor>(*o.board).board = &controller;
  BoardNarrator& narrator = s.add<BoardNarrator>(*o.board);
  narrator.serve(controller);
  narrator.clueFields = o.clues;
  narrator.pen = &pen;
  narrator.clock = &clock;
  hinting.narrator = &narrator;

  addAdvertising(s, true, true);

  // Last, so that its Start follows the game start and the clock's.
  BoardKeeper& keeper = s.add<BoardKeeper>(*o.board);
  keeper.serve(controller, clock);
  keeper.progress = &progress;
  keeper.bravoTime = o.bravoTime->label();

  s.onArrange([objects](Vec2 area) { objects->arrange(area); });
}

// The board scene of a puzzle of no level, or, without one, a way back to the menu.
void buildFreeBoard(Scene& s, Progress& progress) {
  if (const FreePuzzle* free = progress.freePuzzle()) {
    buildBoard(s, progress, {.level = std::nullopt, .puzzle = &free->puzzle});
    return;
  }
  GameObject& paper = background(s, "Background", &Theme::paper);
  GameObject& back = s.create("GeriDon", {});
  GeriDon& geriDon = s.add<GeriDon>(back);
  const ButtonParts menu =
      button(s, "AnaMenuyeGit", "button", Text::Back, [&geriDon] { geriDon.AnaMenuyeGit(); });
  addAdvertising(s, false, true);
  s.onArrange([&paper, menu](Vec2 area) {
    paper.setRect(wholeArea(area));
    menu.place(centredAt({area.x / 2, area.y / 2}, kWideButton));
  });
}

}  // namespace

MenuScreen menuScreen(Vec2 area, bool resumable) {
  constexpr float kTitle = 220, kSubtitle = 90, kTitleGap = 110;
  constexpr float kHeading = kTitle + kSubtitle;
  constexpr int kPairs = 4;
  const bool upright = platform::isUpright(area);
  // Five rows of buttons (four pairs and Quit), the Continue button over them while a board is
  // kept, a line of counts under the first two pairs; sideways the buttons are made lower until
  // the column fits the screen's height.
  const float fixed = 2 * kMenuCount + (kPairs + (resumable ? 1 : 0)) * kMenuGap;
  const float buttonRows = static_cast<float>(kPairs + 1 + (resumable ? 1 : 0));
  const float room = upright ? kMenuButton.y * buttonRows : area.y - 40 - fixed;
  const Vec2 size{kMenuButton.x, std::min(kMenuButton.y, room / buttonRows)};
  const float rows = size.y * buttonRows + fixed;
  Vec2 heading, column;
  if (upright) {
    // The title over the buttons, the whole block in the middle of the space above the banner.
    const float top = std::max(40.0f, (area.y - kBannerStrip - kHeading - kTitleGap - rows) / 2);
    heading = {area.x / 2, top + kHeading / 2};
    column = {area.x / 2, top + kHeading + kTitleGap + rows / 2};
  } else {
    heading = {area.x / 4, area.y / 2};
    column = {area.x * 3 / 4, area.y / 2};
  }
  MenuScreen m;
  const float headingTop = heading.y - kHeading / 2;
  m.title = {heading.x - 450, headingTop, 900, kTitle};
  m.subtitle = {heading.x - 450, headingTop + kTitle, 900, kSubtitle};
  m.notice = {heading.x - 450, headingTop + kHeading + 10, 900, kTitleGap - 20};
  float y = column.y - rows / 2;
  const float wide = 2 * size.x + kMenuGap;
  if (resumable) {
    m.resume = {column.x - wide / 2, y, wide, size.y};
    y += size.y + kMenuGap;
  }
  for (std::size_t row = 0; row < kPairs; ++row) {
    const auto pair = rowOf<2>({column.x, y + size.y / 2}, size, kMenuGap);
    m.buttons[2 * row] = pair[0];
    m.buttons[2 * row + 1] = pair[1];
    y += size.y;
    if (row < 2) {
      // A little below the buttons, so that the two never touch: the levels' solved counts, then
      // the daily puzzle's streak.
      const Rect left{pair[0].x, y + 6, pair[0].w, kMenuCount - 6};
      const Rect right{pair[1].x, y + 6, pair[1].w, kMenuCount - 6};
      if (row == 0) {
        m.solvedEasy = left;
        m.solvedHard = right;
      } else {
        m.streak = right;
      }
      y += kMenuCount;
    }
    y += kMenuGap;
  }
  m.buttons[2 * kPairs] = {column.x - size.x / 2, y, size.x, size.y};
  return m;
}

BoardScreen boardScreen(Vec2 area) {
  constexpr float kMargin = 60, kLeastGap = 40, kScreenEdge = 20;
  // The border edges' hit areas reach a quarter of a cell beyond the grid: a twentieth of its
  // side on the easy board, less on the hard one. The board takes that much room on each side.
  constexpr float kWithReach = 1.1f;
  constexpr Vec2 kButton{190, 150};
  constexpr float kButtonGap = 20;
  // The clock's row: the board's title on its left, Next (once solved) on its right.
  constexpr Vec2 kClock{360, 130};
  constexpr float kNextWidth = 300, kTitleLine = 70;
  constexpr float kControlHeight = 170;
  constexpr Vec2 kClose{400, 170};
  constexpr float kButtonRow = 5 * kButton.x + 4 * kButtonGap;
  constexpr float kButtonTriples = 3 * kButton.x + 2 * kButtonGap;
  BoardScreen b;
  if (platform::isUpright(area)) {
    // Undo, the pen switch, redo and hint: a row as wide as the narrowest area allows.
    constexpr float kTop = 40, kControlGap = 20, kUndoWidth = 200, kUprightPen = 380;
    // Three lines of the hint's words at their size.
    constexpr float kHintWords = 130;
    constexpr float kFixed =
        kTop + kButton.y + kClock.y + kHintWords + kControlHeight + kBannerStrip;
    const float side =
        std::min(area.x - 2 * kMargin, (area.y - kFixed - 4 * kLeastGap) / kWithReach);
    const float reach = side * (kWithReach - 1) / 2;
    const float gap = (area.y - kFixed - side * kWithReach) / 4;
    const float middle = area.x / 2;
    float y = kTop;
    b.buttons = rowOf<5>({middle, y + kButton.y / 2}, kButton, kButtonGap);
    y += kButton.y;
    b.note = {kScreenEdge, y + 4, area.x - 2 * kScreenEdge, gap - 8};
    y += gap;
    b.clock = {middle - kClock.x / 2, y, kClock.x, kClock.y};
    b.title = {kScreenEdge, y, middle - kClock.x / 2 - 2 * kScreenEdge, kClock.y};
    b.next = {middle + kClock.x / 2 + kScreenEdge, y, kNextWidth, kClock.y};
    y += kClock.y + gap + reach;
    b.board = {middle - side / 2, y, side, side};
    y += side + reach + gap / 2;
    b.hintWords = {kScreenEdge, y, area.x - 2 * kScreenEdge, kHintWords};
    y += kHintWords + gap / 2;
    const float controls = 3 * kUndoWidth + kUprightPen + 3 * kControlGap;
    const float left = middle - controls / 2;
    b.undo = {left, y, kUndoWidth, kControlHeight};
    b.pen = {left + kUndoWidth + kControlGap, y, kUprightPen, kControlHeight};
    b.redo = {b.pen.x + kUprightPen + kControlGap, y, kUndoWidth, kControlHeight};
    b.hint = {b.redo.x + kUndoWidth + kControlGap, y, kUndoWidth, kControlHeight};
    b.closeSolution = {middle - kClose.x / 2, y, kClose.x, kClose.y};
    return b;
  }
  // Sideways: the board on the left as high as the screen allows, the rest in a column beside it:
  // the title, the buttons in one row when the column is wide enough for it (else three by two,
  // the board narrower where the column needs the room), the clock with Next beside it, the pen
  // switch with hint beside it, undo and redo beneath them, and the hint's words.
  constexpr float kHintWords = 160, kControlGap = 20, kSidePen = 380, kSmallControl = 200;
  constexpr float kUndoWidth = 220;
  constexpr float kControls = kSidePen + kControlGap + kSmallControl;
  const float tall = (area.y - 2 * kScreenEdge) / kWithReach;
  const bool oneRow = area.x - 2 * kScreenEdge - kMargin - tall * kWithReach >= kButtonRow;
  const float column = oneRow ? kButtonRow : kButtonTriples;
  const float side = std::min(tall, (area.x - 2 * kScreenEdge - kMargin - column) / kWithReach);
  const float reach = side * (kWithReach - 1) / 2;
  const float left = (area.x - side * kWithReach - kMargin - column) / 2 + reach;
  b.board = {left, (area.y - side) / 2, side, side};
  const float middle = left + side + reach + kMargin + column / 2;
  const float buttons = oneRow ? kButton.y : 2 * kButton.y + kButtonGap;
  const float gap = std::max(
      8.0f, (area.y - kTitleLine - buttons - kClock.y - 2 * kControlHeight - kHintWords) / 7);
  float y = gap;
  b.title = {middle - column / 2, y, column, kTitleLine};
  b.note = b.title;
  y += kTitleLine + gap;
  if (oneRow) {
    b.buttons = rowOf<5>({middle, y + kButton.y / 2}, kButton, kButtonGap);
  } else {
    const auto first = rowOf<3>({middle, y + kButton.y / 2}, kButton, kButtonGap);
    const auto second = rowOf<2>({middle, y + kButton.y * 1.5f + kButtonGap}, kButton, kButtonGap);
    b.buttons = {first[0], first[1], first[2], second[0], second[1]};
  }
  y += buttons + gap;
  const float clockRow = kClock.x + kButtonGap + std::min(kNextWidth, column - kClock.x);
  b.clock = {middle - clockRow / 2, y, kClock.x, kClock.y};
  b.next = {b.clock.x + kClock.x + kButtonGap, y, clockRow - kClock.x - kButtonGap, kClock.y};
  y += kClock.y + gap;
  b.pen = {middle - kControls / 2, y, kSidePen, kControlHeight};
  b.hint = {b.pen.x + kSidePen + kControlGap, y, kSmallControl, kControlHeight};
  y += kControlHeight + gap;
  const auto undoRedo = rowOf<2>({middle, y + kControlHeight / 2}, {kUndoWidth, kControlHeight},
                                 kControls - 2 * kUndoWidth);
  b.undo = undoRedo[0];
  b.redo = undoRedo[1];
  y += kControlHeight + gap;
  b.hintWords = {middle - column / 2, y, column, kHintWords};
  b.closeSolution = centredAt({middle, area.y / 2}, kClose);
  return b;
}

void registerAll(platform::Application& app) {
  app.setKeyHandler(pressNamedButton);
  // The builders share the run's progress; the application keeps them, and them it, to its end.
  const auto progress = std::make_shared<Progress>(app);
  app.addStateReport("records", [progress] { return progress->recordsJson(); });
  app.addStateReport("saved", [progress] { return progress->savedJson(); });
  app.addStateReport("puzzle", [progress] { return progress->puzzleJson(); });
  app.addStateReport("hint", [&app] {
    const platform::Scene* scene = app.scene();
    const HintButton* hint = scene ? scene->FindSingle<HintButton>() : nullptr;
    return hint ? hint->json() : std::string("null");
  });
  app.registerScene(std::string(kMenuScene), [progress](Scene& s) { buildMenu(s, *progress); });
  app.registerScene(std::string(kInfoScene), [progress](Scene& s) { buildInfo(s, *progress); });
  app.registerScene(std::string(kPuzzlesScene),
                    [progress](Scene& s) { buildPuzzles(s, *progress); });
  for (const Level level : kLevels) {
    app.registerScene(std::string(levelTable(level).boardScene),
                      [progress, level](Scene& s) { buildBoard(s, *progress, {.level = level}); });
  }
  app.registerScene(std::string(kMorePuzzlesScene),
                    [progress](Scene& s) { buildMorePuzzles(s, *progress); });
  app.registerScene(std::string(kFreeBoardScene),
                    [progress](Scene& s) { buildFreeBoard(s, *progress); });
}

platform::host::Game theGame() {
  return {.registerScenes = registerAll,
          .firstScene = std::string(kMenuScene),
          .texts = [](platform::Language language) {
            return platform::host::FrontEndTexts{
                .title = std::string(text(language, Text::PageTitle)),
                .closed = std::string(text(language, Text::Closed)),
                .again = std::string(text(language, Text::PlayAgain)),
                .advert = std::string(text(language, Text::SpokenAdvert)),
                .advertClosable = std::string(text(language, Text::SpokenAdvertClosable)),
                .advertName = std::string(text(language, Text::SpokenAdvertName)),
                .advertClose = std::string(text(language, Text::SpokenAdvertClose))};
          }};
}

}  // namespace halka::scenes
