// Snapshots through SDL's software renderer, with the build's real pictures and fonts: what
// matters in the pixels (marks are dark where they lie, clues draw ink in their cells, the
// celebration covers the board, the clock turns red, the advertisement covers the game), and a PNG
// of every screen under the build folder for people to look at.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "gameplay/progress/progress.h"
#include "platform/desktop/sdl_painter.h"
#include "platform/desktop/snapshot.h"
#include "platform/host/host.h"
#include "platform/render/scene_renderer.h"
#include "shell/ana_ekran.h"
#include "tests/render/boards.h"

namespace halka {
namespace {

using platform::Rect;
using platform::ScreenSize;
using platform::desktop::SurfacePtr;
using testing::Game;

const std::filesystem::path kAssets = HALKA_ASSET_DIR;
const std::filesystem::path kSnapshots = HALKA_SNAPSHOT_DIR;

constexpr ScreenSize kPortrait{1080, 1920};
constexpr ScreenSize kLandscape{1920, 1080};

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
  int luma() const { return (r * 299 + g * 587 + b * 114) / 1000; }
  bool dark() const { return luma() < 90; }
  bool light() const { return luma() > 200; }
  bool red() const { return r > 150 && g < 90 && b < 90; }
};

class Frame {
 public:
  explicit Frame(SurfacePtr surface) : surface_(std::move(surface)) {}
  SDL_Surface& surface() const { return *surface_; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }

  Rgba at(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint8* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  Rgba at(platform::Vec2 p) const { return at(static_cast<int>(p.x), static_cast<int>(p.y)); }

  // How many pixels inside `r` satisfy `test`.
  template <typename Test>
  int count(Rect r, Test test) const {
    int n = 0;
    const int x0 = std::max(0, static_cast<int>(r.x)), y0 = std::max(0, static_cast<int>(r.y));
    const int x1 = std::min(width(), static_cast<int>(r.x + r.w));
    const int y1 = std::min(height(), static_cast<int>(r.y + r.h));
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += test(at(x, y));
    }
    return n;
  }

 private:
  SurfacePtr surface_;
};

// The frame the game shows now, with its advertising overlay; written as `name`.png when named.
Frame snapshot(Game& game, const std::string& name = {}) {
  const ScreenSize screen = game.app.screen();
  std::string error;
  SurfacePtr surface = platform::desktop::drawSnapshot(
      game.app, platform::host::adOverlayOf(game.ads, screen), screen, error);
  if (!surface) throw std::runtime_error(error);
  if (!name.empty()) {
    const std::filesystem::path file = kSnapshots / (name + ".png");
    std::filesystem::create_directories(file.parent_path());
    const std::string written = platform::desktop::writePng(*surface, file);
    EXPECT_EQ(written, "");
  }
  return Frame(std::move(surface));
}

Rect screenRect(Game& game, std::string_view object) {
  return game.app.layout().toScreen(game.object(object).rect());
}

// A rectangle's middle part, clear of its anti-aliased border.
Rect inner(Rect r, float margin) {
  return {r.x + margin, r.y + margin, r.w - 2 * margin, r.h - 2 * margin};
}

class Snapshots : public ::testing::TestWithParam<ScreenSize> {
 protected:
  void SetUp() override { game.app.setScreen(GetParam()); }
  std::string name(const std::string& screen) const {
    return GetParam() == kPortrait ? screen : screen + "-landscape";
  }
  Game game{1, kAssets};
};

INSTANTIATE_TEST_SUITE_P(Screens, Snapshots, ::testing::Values(kPortrait, kLandscape),
                         [](const auto& screen) {
                           return screen.param == kPortrait ? std::string("Portrait")
                                                            : std::string("Landscape");
                         });

TEST_P(Snapshots, ALinedEdgeIsDarkWhereItLies) {
  testing::startBoard(game, Level::Easy);
  const platform::Vec2 middle = screenRect(game, "b32KP").centre();
  EXPECT_TRUE(snapshot(game).at(middle).light());
  game.tap("b32KP");
  const Frame lined = snapshot(game, name("easy-board"));
  EXPECT_TRUE(lined.at(middle).dark());
  // Only the edge: the cells on either side stay paper.
  const Rect bar = screenRect(game, "b32KP");
  EXPECT_TRUE(lined.at({bar.centre().x, bar.y - bar.h}).light());
  EXPECT_TRUE(lined.at({bar.centre().x, bar.y + 2 * bar.h}).light());
}

TEST_P(Snapshots, ClueDigitsDrawInkInTheirCellsAndEmptyCellsNone) {
  testing::startBoard(game, Level::Hard, 3);
  const Frame frame = snapshot(game, name("hard-board"));
  const std::vector<std::string> clues = testing::clues(Level::Hard, 3);
  int withClue = 0;
  for (int k = 0; k < static_cast<int>(clues.size()); ++k) {
    const Rect cell = screenRect(game, geometry(Level::Hard).clueFieldName(k));
    const int ink = frame.count(cell, [](Rgba p) { return p.dark(); });
    if (clues[k].empty()) {
      EXPECT_EQ(ink, 0) << "cell " << k;
    } else {
      EXPECT_GT(ink, cell.w * cell.h * 0.02f) << "cell " << k << " '" << clues[k] << "'";
      ++withClue;
    }
  }
  EXPECT_GT(withClue, 0);
}

TEST_P(Snapshots, TheCelebrationCoversTheBoardWhileShown) {
  testing::startBoard(game, Level::Easy);
  const Rect dot = inner(screenRect(game, "dotB3"), 3);
  const Rect board = screenRect(game, "Board");
  const auto darkShare = [&](const Frame& f) {
    return static_cast<float>(f.count(dot, [](Rgba p) { return p.dark(); })) / (dot.w * dot.h);
  };
  EXPECT_GT(darkShare(snapshot(game)), 0.9f);
  testing::solve(game, Level::Easy);
  const Frame during = snapshot(game, name("celebration"));
  EXPECT_LT(darkShare(during), 0.1f) << "the panel lies over the dots";
  // Nearly the whole board is light under the panel, lines included.
  const int light = during.count(board, [](Rgba p) { return p.luma() > 170; });
  EXPECT_GT(static_cast<float>(light), board.w * board.h * 0.9f);
  game.wait(2.1f);
  EXPECT_GT(darkShare(snapshot(game)), 0.9f);
}

TEST_P(Snapshots, TheClockTurnsRedWhenTheBoardIsFinished) {
  testing::startBoard(game, Level::Easy);
  game.wait(2);
  const Rect clock = screenRect(game, "gecenZaman");
  const auto red = [](Rgba p) { return p.red(); };
  const Frame running = snapshot(game);
  EXPECT_EQ(running.count(clock, red), 0);
  EXPECT_GT(running.count(clock, [](Rgba p) { return p.dark(); }), 0);
  testing::solve(game, Level::Easy);
  game.wait(2.1f);
  EXPECT_GT(snapshot(game, name("finished-board")).count(clock, red), 50);
}

TEST_P(Snapshots, TheSolutionPanelShowsThePictureOverTheBoard) {
  testing::startBoard(game, Level::Hard, 9);
  game.tap("SonucGoster");
  const Frame frame = snapshot(game, name("solution-panel"));
  const Rect picture = screenRect(game, "cozumPanelim");
  // The picture's loop and dots are ink; the top bar is hidden with its panel.
  EXPECT_GT(frame.count(picture, [](Rgba p) { return p.dark(); }), picture.w * picture.h * 0.02f);
  const Rect back = screenRect(game, "LoadTheGame");
  EXPECT_EQ(frame.count(back, [](Rgba p) { return p.b > p.r + 20; }), 0);
}

// Mistakes in the light theme's error colour, exactly: a dead end's dot, a closed loop's lines
// while another line lies outside it, the digit of a clue with too many lines.
TEST_P(Snapshots, MistakesAreDrawnInTheErrorColour) {
  testing::startBoard(game, Level::Easy);
  testing::makeMistakes(game);
  const Frame frame = snapshot(game, name("mistakes"));
  const platform::Color e = platform::kLightTheme.error;
  const auto channel = [](float v) { return static_cast<int>(std::lround(v * 255)); };
  const Rgba error{channel(e.r), channel(e.g), channel(e.b), 255};
  const auto isError = [&](Rgba p) { return p.r == error.r && p.g == error.g && p.b == error.b; };
  EXPECT_TRUE(isError(frame.at(screenRect(game, "dotA6").centre())));
  const Rect loopLine = screenRect(game, "a12KP");
  // Half way between the dots, clear of them.
  EXPECT_TRUE(isError(frame.at({loopLine.x + loopLine.w / 2, loopLine.centre().y})));
  EXPECT_TRUE(frame.at(screenRect(game, "b32KP").centre()).dark()) << "a line in no mistake";
  EXPECT_GT(frame.count(screenRect(game, "b3IF"), isError), 20);
  EXPECT_EQ(frame.count(screenRect(game, "a2IF"), isError), 0);
}

TEST_P(Snapshots, MenuAndInfoScreensDrawTheirButtonsAndText) {
  game.load("AnaEkran");
  game.ads.completePendingLoads();
  game.frame();
  const Frame menu = snapshot(game, name("menu"));
  const Rect easy = screenRect(game, "LoadTheLevelEasy");
  // The button's face is the light blue of button.svg, its caption ink.
  const auto face = [](Rgba p) { return p.b > p.r + 10 && p.luma() > 200; };
  EXPECT_GT(menu.count(easy, face), easy.w * easy.h * 0.5f);
  EXPECT_GT(menu.count(easy, [](Rgba p) { return p.dark(); }), 100);
  if (GetParam() == kPortrait) {
    const std::optional<platform::BannerPlacement> banner =
        game.ads.bannerOnScreen(kPortrait.width, kPortrait.height);
    ASSERT_TRUE(banner);
    EXPECT_TRUE(menu.at(banner->x + 5, banner->y + banner->height / 2).dark());
  } else {
    // Sideways the paper reaches the screen's edges: no bands.
    const Rgba edge = menu.at(2, kLandscape.height / 2);
    const Rgba paper = menu.at(kLandscape.width / 2, 20);
    EXPECT_EQ(edge.luma(), paper.luma());
  }

  game.load("Info");
  game.frame();
  const Frame info = snapshot(game, name("info"));
  const Rect line = screenRect(game, "Line0");
  EXPECT_GT(info.count(line, [](Rgba p) { return p.dark(); }), 200);
}

// The rows of `r` that hold ink, as runs of consecutive rows [first, last].
std::vector<std::pair<int, int>> inkBands(const Frame& f, Rect r) {
  std::vector<std::pair<int, int>> bands;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
    const bool ink = f.count({r.x, static_cast<float>(y), r.w, 1}, [](Rgba p) { return p.dark(); });
    if (!ink) continue;
    if (!bands.empty() && bands.back().second == y - 1) {
      bands.back().second = y;
    } else {
      bands.push_back({y, y});
    }
  }
  return bands;
}

// A line of the information page too long for its column in Turkish goes on beneath at the size of
// the others, where it was drawn at three fifths of it.
TEST_P(Snapshots, TheInformationPagesLongLineWrapsAtTheSizeOfTheOthers) {
  game.app.setLanguage(platform::Language::Turkish);
  game.load("Info");
  game.frame();
  const Frame info = snapshot(game, name("info-tr"));
  // Line1 fits its column; Line3 ("Birden çok kenarı işaretlemek …") does not.
  const auto height = [](std::pair<int, int> band) { return band.second - band.first + 1; };
  const std::vector<std::pair<int, int>> one = inkBands(info, screenRect(game, "Line1"));
  const std::vector<std::pair<int, int>> wrapped = inkBands(info, screenRect(game, "Line3"));
  ASSERT_EQ(one.size(), 1u);
  ASSERT_EQ(wrapped.size(), 2u);
  // The glyphs' height: the tallest line's (capitals, ascenders and descenders) as Line1's, within
  // a few pixels; a line without descenders is shorter.
  int tallest = 0;
  for (const auto& band : wrapped) tallest = std::max(tallest, height(band));
  EXPECT_GE(tallest, height(one[0]) * 0.9);
}

// The list's tiles draw their numbers, and a solved puzzle's its mark and best time beneath, on a
// face filled with the accent colour, so that it stands out from the pale faces of the others.
TEST_P(Snapshots, ThePuzzleListDrawsEachTilesRecord) {
  Game withRecords(1, kAssets, {"halka-records 1\neasy 0 2 42\n", {}});
  withRecords.app.setScreen(GetParam());
  withRecords.load("Puzzles");
  withRecords.frame();
  const Frame list = snapshot(withRecords, name("puzzles"));
  const auto ink = [](Rgba p) { return p.dark(); };
  const auto paper = [](Rgba p) { return p.light(); };
  const Rect solved = screenRect(withRecords, "PuzzleE0Best");
  const Rect unsolved = screenRect(withRecords, "PuzzleE1Best");
  EXPECT_GT(list.count(solved, paper), 40);
  EXPECT_EQ(list.count(unsolved, ink), 0);
  const Rect number = screenRect(withRecords, "PuzzleE1");
  EXPECT_GT(list.count({number.x, number.y + number.h * 0.3f, number.w, number.h * 0.3f}, ink), 20);
  // A strip of each face beside the number, clear of any text.
  const auto face = [&](std::string_view tile) {
    const Rect r = screenRect(withRecords, tile);
    return Rect{r.x + r.w * 0.08f, r.y + r.h * 0.4f, r.w * 0.1f, r.h * 0.1f};
  };
  const Rect solvedFace = face("PuzzleE0"), plainFace = face("PuzzleE1");
  const auto accent = [](Rgba p) { return p.b > p.r + 60 && !p.light(); };
  EXPECT_GT(list.count(solvedFace, accent), static_cast<int>(solvedFace.w * solvedFace.h * 0.9f));
  EXPECT_EQ(list.count(plainFace, accent), 0);
}

TEST_P(Snapshots, AnInterstitialCoversTheGameAndShowsItsCloseButton) {
  testing::startBoard(game, Level::Easy);
  game.ads.completePendingLoads();
  testing::solve(game, Level::Easy);
  ASSERT_TRUE(game.ads.interstitialOnScreen());
  const Frame frame = snapshot(game, name("interstitial"));
  const ScreenSize s = GetParam();
  EXPECT_TRUE(frame.at(s.width / 4, s.height / 4).dark());
  const Rect close = platform::render::interstitialCloseButton(s);
  EXPECT_TRUE(frame.at({close.x + close.w * 0.2f, close.y + close.h * 0.5f}).light());
}

// Every screen on the phones and the tablet, upright and sideways, in both themes, as PNGs under
// snapshots/screens/ (the dark ones under screens/dark/) for people to look at: the paper reaches
// every edge of the screen (no bands) and the board's corner dots are drawn where the layout puts
// them, standing out from the paper.
TEST(ScreenSizes, EveryScreenFillsThePhonesAndTablets) {
  const ScreenSize sizes[] = {{375, 667}, {390, 844}, {412, 915}, {820, 1180}, {844, 390}};
  Game game(1, kAssets);
  for (const bool dark : {false, true}) {
    game.app.setThemeChoice(dark ? platform::ThemeChoice::Dark : platform::ThemeChoice::Light);
    const auto paper = [dark](Rgba p) { return dark ? p.dark() : p.light(); };
    const auto ink = [dark](Rgba p) { return dark ? p.light() : p.dark(); };
    for (const ScreenSize size : sizes) {
      game.app.setScreen(size);
      const std::string suffix = std::to_string(size.width) + "x" + std::to_string(size.height);
      for (const std::string_view scene :
           {kMenuScene, kInfoScene, kPuzzlesScene, kEasyLevel.boardScene, kHardLevel.boardScene}) {
        game.load(scene);
        game.ads.completePendingLoads();
        game.frame();
        const std::string name =
            std::string(dark ? "screens/dark/" : "screens/") + std::string(scene) + "-" + suffix;
        const Frame frame = snapshot(game, name);
        const bool upright = platform::isUpright(size);
        // Above the banner's strip, which only an upright screen has.
        const int bottom = upright ? size.height * 3 / 4 : size.height - 2;
        for (const platform::Vec2 p :
             {platform::Vec2{1, 1}, platform::Vec2{1, static_cast<float>(bottom)},
              platform::Vec2{static_cast<float>(size.width - 2), 1}}) {
          EXPECT_TRUE(paper(frame.at(p))) << name << " at " << p.x << "," << p.y;
        }
        if (scene == kMenuScene || scene == kInfoScene || scene == kPuzzlesScene) continue;
        const Rect grid = screenRect(game, "Board");
        EXPECT_TRUE(ink(frame.at({grid.x, grid.y}))) << name;
        EXPECT_TRUE(ink(frame.at({grid.x + grid.w - 1, grid.y + grid.h - 1}))) << name;
      }
    }
  }
}

TEST(SnapshotFile, ThePngHoldsTheFrame) {
  Game game(1, kAssets);
  game.app.setScreen({300, 500});
  testing::startBoard(game, Level::Easy);
  game.tap("b32KP");
  const Frame frame = snapshot(game);
  const std::filesystem::path file = kSnapshots / "file-test.png";
  std::filesystem::create_directories(kSnapshots);
  ASSERT_EQ(platform::desktop::writeSnapshot(game.app, {}, file, {300, 500}), "");
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  const Frame read(SurfacePtr{rgba});
  ASSERT_EQ(read.width(), 300);
  ASSERT_EQ(read.height(), 500);
  const platform::Vec2 middle = screenRect(game, "b32KP").centre();
  EXPECT_EQ(read.at(middle).luma(), frame.at(middle).luma());
  EXPECT_TRUE(read.at(middle).dark());
  // An unwritable place is an error, not a crash.
  EXPECT_NE(platform::desktop::writeSnapshot(game.app, {}, "/nonexistent/dir/x.png", {300, 500}),
            "");
}

// ---- Partial redraws ---------------------------------------------------------------------------

// A picture kept from frame to frame, as the window keeps its own: each draw redraws only what
// changed, into what the last draws left.
class KeptPicture {
 public:
  explicit KeptPicture(ScreenSize screen)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, screen.width, screen.height, 32,
                                                SDL_PIXELFORMAT_ARGB8888)),
        ttf_(TTF_Init() == 0),
        renderer_(SDL_CreateSoftwareRenderer(surface_.get())) {}
  ~KeptPicture() {
    painter_.reset();
    SDL_DestroyRenderer(renderer_);
    if (ttf_) TTF_Quit();
  }
  std::span<const Rect> draw(Game& game) {
    if (!painter_) {
      painter_ = std::make_unique<platform::desktop::SdlPainter>(renderer_, game.resources);
    }
    const ScreenSize screen = game.app.screen();
    const auto drawn =
        renderer.draw(game.app, screen, *painter_, platform::host::adOverlayOf(game.ads, screen));
    SDL_RenderPresent(renderer_);
    return drawn;
  }
  Frame frame() const {
    return Frame(SurfacePtr(SDL_ConvertSurfaceFormat(surface_.get(), SDL_PIXELFORMAT_RGBA32, 0)));
  }
  platform::render::FrameRenderer renderer;

 private:
  SurfacePtr surface_;
  bool ttf_;
  SDL_Renderer* renderer_;
  std::unique_ptr<platform::desktop::SdlPainter> painter_;
};

int differingPixels(const Frame& a, const Frame& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const Rgba p = a.at(x, y), q = b.at(x, y);
      n += p.r != q.r || p.g != q.g || p.b != q.b;
    }
  }
  return n;
}

// Whatever happens on the board, the kept picture, redrawn only where something changed, is
// exactly the frame drawn whole.
TEST(PartialRedraws, LeaveThePictureExactlyAsAWholeDrawWould) {
  struct Step {
    const char* what;
    std::function<void(Game&)> apply;
  };
  const Step steps[] = {
      {"a line", [](Game& g) { g.tap("b32KP"); }},
      {"a neighbouring line", [](Game& g) { g.tap("b31KP"); }},
      {"the pen", [](Game& g) { g.tap("Pen"); }},
      {"a cross", [](Game& g) { g.tap("c21KP"); }},
      {"the cross cleared", [](Game& g) { g.tap("c21KP"); }},
      {"the clock's second", [](Game& g) { g.wait(1); }},
      {"the solution panel", [](Game& g) { g.tap("SonucGoster"); }},
      {"the solution panel closed", [](Game& g) { g.tap("SonucGosterKapat"); }},
      {"the pen back", [](Game& g) { g.tap("Pen"); }},
      {"the pen moved",
       [](Game& g) {
         const Rect r = g.object("Pen").rect();
         g.object("Pen").setRect({r.x - 60, r.y + 20, r.w, r.h});
       }},
      {"the pen hidden", [](Game& g) { g.object("Pen").setActive(false); }},
      {"the pen shown", [](Game& g) { g.object("Pen").setActive(true); }},
      {"the focus on an edge",
       [](Game& g) {
         g.host.focus("c32KP");
         g.frame();
       }},
      {"the focus moved",
       [](Game& g) {
         g.host.key(platform::Key::named(platform::KeyCode::Right));
         g.frame();
       }},
      {"a mark by key",
       [](Game& g) {
         g.host.key(platform::Key::named(platform::KeyCode::Space));
         g.frame();
       }},
      {"solved", [](Game& g) { testing::solve(g, Level::Easy); }},
      {"sparks flying", [](Game& g) { g.wait(0.3f); }},
      {"sparks fading", [](Game& g) { g.wait(0.6f); }},
      {"the celebration over", [](Game& g) { g.wait(1.5f); }},
      {"the interstitial",
       [](Game& g) {
         g.ads.completePendingLoads();
         g.wait(0.1f);
       }},
  };
  Game game(1, kAssets);
  game.app.setScreen({540, 960});
  testing::startBoard(game, Level::Easy);
  KeptPicture kept(game.app.screen());
  kept.draw(game);
  const Rect whole{0, 0, 540, 960};
  int partial = 0;
  for (const Step& step : steps) {
    step.apply(game);
    const auto drawn = kept.draw(game);
    partial += !drawn.empty() && !(drawn.size() == 1 && drawn[0] == whole);
    EXPECT_EQ(differingPixels(kept.frame(), snapshot(game)), 0) << step.what;
  }
  EXPECT_GE(partial, 8) << "most steps are drawn in part";
}

// ---- Colours ------------------------------------------------------------------------------------

struct Probe {
  const char* what;
  platform::Vec2 at;
  Rgba expected;
  int tolerance;  // per channel: blended pixels depend on the rasteriser's rounding
};

void expectColours(const Frame& frame, const std::vector<Probe>& probes) {
  for (const Probe& p : probes) {
    const Rgba got = frame.at(p.at);
    const auto near = [&](int a, int b) { return std::abs(a - b) <= p.tolerance; };
    EXPECT_TRUE(near(got.r, p.expected.r) && near(got.g, p.expected.g) && near(got.b, p.expected.b))
        << p.what << ": (" << got.r << ", " << got.g << ", " << got.b << "), expected ("
        << p.expected.r << ", " << p.expected.g << ", " << p.expected.b << ")";
  }
}

// The point `at` of an icon's own 230 × 150 drawing, as the button `button` (screen pixels) shows
// it: scaled to fit, centred.
platform::Vec2 iconPoint(Rect button, platform::Vec2 at) {
  const float k = std::min(button.w / 230, button.h / 150);
  return {button.x + (button.w - 230 * k) / 2 + at.x * k,
          button.y + (button.h - 150 * k) / 2 + at.y * k};
}

// Texts are read by their glyphs' solid insides: pixels of exactly the text's colour.
struct TextProbe {
  const char* what;
  Rect where;
  Rgba colour;
};

void expectTexts(const Frame& frame, const std::vector<TextProbe>& probes) {
  for (const TextProbe& p : probes) {
    const int solid = frame.count(p.where, [&](Rgba q) {
      return q.r == p.colour.r && q.g == p.colour.g && q.b == p.colour.b;
    });
    EXPECT_GT(solid, 20) << p.what;
  }
}

// The colours a player sees on the light screens, read where each is drawn unmixed: the paper, the
// marks, the buttons, the banner, the letterbox and the advertisement's close button.
TEST(ScreenColours, AreTheLightPalettes) {
  constexpr Rgba kPaper{247, 245, 237, 255};
  constexpr Rgba kInk{33, 36, 46, 255};
  constexpr Rgba kAccent{41, 107, 191, 255};
  constexpr Rgba kFace{230, 238, 250, 255};
  Game game(1, kAssets);
  game.app.setScreen(kPortrait);
  testing::startBoard(game, Level::Easy);
  game.tap("b32KP");
  game.tap("Pen");
  const Rect back = screenRect(game, "LoadTheGame");
  expectColours(snapshot(game),
                {
                    {"paper", {10, 10}, kPaper, 0},
                    {"line", screenRect(game, "b32KP").centre(), kInk, 0},
                    {"dot", screenRect(game, "dotB3").centre(), kInk, 0},
                    {"blank edge", screenRect(game, "b52KP").centre(), {236, 234, 227, 255}, 2},
                    {"cross", screenRect(game, "Pen").centre(), {194, 59, 59, 255}, 0},
                    {"icon face", {back.x + 15, back.y + 75}, kFace, 0},
                    {"icon outline", {back.x + 3, back.y + 75}, kAccent, 0},
                    {"icon glyph", iconPoint(back, {115, 40}), kAccent, 0},
                });
  const int clue = 1;  // a cell of puzzle 0 with a clue
  ASSERT_FALSE(testing::clues(Level::Easy, 0)[clue].empty());
  expectTexts(snapshot(game),
              {
                  {"clue", screenRect(game, geometry(Level::Easy).clueFieldName(clue)), {0, 0, 0}},
                  {"clock", screenRect(game, "gecenZaman"), kInk},
                  {"caption", screenRect(game, "LoadTheGameCaption"), kInk},
              });

  testing::startBoard(game, Level::Easy);
  testing::solve(game, Level::Easy);
  const Frame solved = snapshot(game);
  expectColours(solved, {{"celebration veil", {10, 10}, {253, 253, 251, 255}, 1}});
  expectTexts(solved, {{"solved", screenRect(game, "BravoText"), kAccent}});
  game.wait(2.1f);
  expectTexts(snapshot(game), {{"finished clock", screenRect(game, "gecenZaman"), {255, 0, 0}}});

  game.load("AnaEkran");
  game.ads.completePendingLoads();
  game.frame();
  const Rect easy = screenRect(game, "LoadTheLevelEasy");
  const std::optional<platform::BannerPlacement> banner =
      game.ads.bannerOnScreen(kPortrait.width, kPortrait.height);
  ASSERT_TRUE(banner);
  expectColours(
      snapshot(game),
      {
          {"button face", {easy.x + 30, easy.centre().y}, kFace, 0},
          {"button outline", {easy.x + 4, easy.centre().y}, kAccent, 0},
          {"banner",
           {static_cast<float>(banner->x + 5), static_cast<float>(banner->y + banner->height / 2)},
           {41, 43, 51, 255},
           0},
      });
  expectTexts(snapshot(game),
              {{"title", screenRect(game, "Title"), kAccent},
               {"button caption", easy, {0, 0, 0}},
               {"subtitle", screenRect(game, "Subtitle"), kInk},
               {"banner text",
                {static_cast<float>(banner->x), static_cast<float>(banner->y),
                 static_cast<float>(banner->width), static_cast<float>(banner->height)},
                {235, 235, 235}}});

  // Sideways the menu's paper reaches the screen's edges: no bands.
  game.app.setScreen(kLandscape);
  game.frame();
  expectColours(snapshot(game), {{"paper at the edge", {2, 540}, kPaper, 0},
                                 {"paper at the edge", {1917, 540}, kPaper, 0}});

  game.app.setScreen(kPortrait);
  testing::startBoard(game, Level::Easy);
  game.ads.completePendingLoads();
  testing::solve(game, Level::Easy);
  ASSERT_TRUE(game.ads.interstitialOnScreen());
  const Rect close = platform::render::interstitialCloseButton(kPortrait);
  const Frame interstitial = snapshot(game);
  expectColours(
      interstitial,
      {{"close button", {close.x + close.w * 0.2f, close.centre().y}, {242, 242, 242, 255}, 0}});
  expectTexts(interstitial, {{"advertisement", {0, 760, 1080, 130}, {255, 255, 255}},
                             {"hint", {0, 900, 1080, 65}, {191, 194, 204}},
                             {"close mark", close, kInk}});
}

// Another theme recolours the white pictures as they are drawn: every mark and button part takes
// its own field's colour, exactly.
TEST(ScreenColours, FollowAnotherTheme) {
  const platform::Theme theme = testing::otherTheme();
  const auto rgba = [](platform::Color c) {
    return Rgba{static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                static_cast<int>(std::lround(c.b * 255)), 255};
  };
  Game game(1, kAssets);
  game.app.setTheme(theme);
  game.app.setScreen(kLandscape);
  testing::startBoard(game, Level::Easy);
  game.tap("b32KP");
  game.tap("Pen");
  const Rect back = screenRect(game, "LoadTheGame");
  const float s = game.app.layout().scale;
  expectColours(
      snapshot(game, "easy-board-other-theme"),
      {
          {"paper", game.app.layout().toScreen(platform::Vec2{10, 10}), rgba(theme.paper), 0},
          {"line", screenRect(game, "b32KP").centre(), rgba(theme.line), 0},
          {"dot", screenRect(game, "dotB3").centre(), rgba(theme.dot), 0},
          {"cross", screenRect(game, "Pen").centre(), rgba(theme.cross), 0},
          {"icon face", {back.x + 15 * s, back.y + 75 * s}, rgba(theme.buttonFace), 0},
          {"icon glyph", iconPoint(back, {115, 40}), rgba(theme.accent), 0},
          {"paper at the edge", {2, 540}, rgba(theme.paper), 0},
      });
}

// ---- Bad input ----------------------------------------------------------------------------------

class BadAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder per process and test: ctest runs the tests of this suite side by side.
    dir = std::filesystem::path(::testing::TempDir()) /
          ("halka-bad-assets-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(BadAssets, AnUnreadablePictureFallsBackToItsStandIn) {
  { std::ofstream(dir / "line.svg") << "this is not a picture"; }
  { std::ofstream(dir / "dot.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\""; }
  Game game(1, dir);
  testing::startBoard(game, Level::Easy);
  game.tap("b32KP");
  const Frame frame = snapshot(game);
  EXPECT_TRUE(frame.at(screenRect(game, "b32KP").centre()).dark());
  EXPECT_TRUE(frame.at(screenRect(game, "dotB3").centre()).dark());
}

TEST_F(BadAssets, AMissingFontDrawsNoTextAndWarnsOnce) {
  Game game(1, kAssets);
  game.app.setScreen({540, 960});
  testing::startBoard(game, Level::Hard, 3);
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32));
  ASSERT_EQ(TTF_Init(), 0);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
  ASSERT_NE(renderer, nullptr);
  std::vector<std::string> warnings;
  {
    platform::desktop::SdlPainter painter(renderer, game.resources,
                                          {dir / "none.ttf", dir / "none-bold.ttf"},
                                          [&](const std::string& w) { warnings.push_back(w); });
    for (int i = 0; i < 2; ++i) {
      painter.beginFrame();
      platform::render::drawFrame(game.app, painter);
      painter.endFrame();
    }
  }
  SDL_DestroyRenderer(renderer);
  TTF_Quit();
  // One warning per font file, not one per text or frame.
  EXPECT_EQ(warnings.size(), 2u);
  const Frame frame(std::move(surface));
  const std::vector<std::string> clues = testing::clues(Level::Hard, 3);
  for (int k = 0; k < static_cast<int>(clues.size()); ++k) {
    const Rect cell = screenRect(game, geometry(Level::Hard).clueFieldName(k));
    EXPECT_EQ(frame.count(cell, [](Rgba p) { return p.dark(); }), 0);
  }
  // The pictures are still there.
  EXPECT_TRUE(frame.at(screenRect(game, "dotB2").centre()).dark());
}

// ---- The headless driver's snapshot command -----------------------------------------------------

int run(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SnapshotCommand, WritesTheFrameTheScriptLeadsTo) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "halka-command";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path menu = dir / "menu.png", board = dir / "board.png";
  {
    std::ofstream(dir / "script") << "snapshot " << menu.string() << "\ntap LoadTheLevelEasy\n"
                                  << "snapshot " << board.string() << "\n";
  }
  ASSERT_EQ(run(std::string(HALKA_PROGRAM) + " --headless --screen 540x960 --assets " +
                kAssets.string() + " --script " + (dir / "script").string()),
            0);
  // The easy board's top-left and bottom-right dots on that screen.
  const platform::LayoutTransform layout = platform::fitReference({540, 960});
  const Rect grid = layout.toScreen(scenes::boardScreen(layout.area).board);
  const auto dotsDark = [&](const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return false;
    const Frame frame(SurfacePtr{SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0)});
    SDL_FreeSurface(loaded);
    return frame.width() == 540 && frame.at({grid.x, grid.y}).dark() &&
           frame.at({grid.x + grid.w - 1, grid.y + grid.h - 1}).dark();
  };
  EXPECT_FALSE(dotsDark(menu));
  EXPECT_TRUE(dotsDark(board));

  { std::ofstream(dir / "bad") << "frame\nsnapshot " << (dir / "none" / "x.png").string() << "\n"; }
  const std::string err = (dir / "err").string();
  EXPECT_EQ(run(std::string(HALKA_PROGRAM) + " --headless --script " + (dir / "bad").string() +
                " 2>" + err),
            2);
  std::ifstream in(err);
  const std::string message((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(message.rfind("line 2: cannot write", 0), 0u) << message;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace halka
