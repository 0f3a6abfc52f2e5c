// The real window: `halka` on an X server of its own (Xvfb), a real mouse click on the menu's
// easy button (xdotool), the presented frame read back (SIGUSR1 with --screenshot) until it shows
// the board, a click that lines an edge of it (redrawn in part into the window's kept frame),
// then SIGTERM, which must end the run cleanly with the settings file kept; SIGINT and SIGHUP end
// it the same way. A road by real key presses alone: Enter opens the board, an arrow and Space
// line an edge under the drawn cursor, Escape goes back, Tab and Enter quit from the menu. Skips
// when no X server can be started here.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/layout.h"
#include "scenes/scenes.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kProgram = HALKA_PROGRAM;
const std::string kXvfb = HALKA_XVFB;
const std::string kXdotool = HALKA_XDOTOOL;
const std::string kAssets = HALKA_ASSET_DIR;

// Sanitizer builds start slowly; a healthy run needs a fraction of these.
constexpr auto kStartTimeout = 60s;
constexpr auto kStepTimeout = 30s;

std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `argv` with `env` added to this process's environment; stdout and stderr go to `log`.
// `ignoreHangUp` starts it as nohup does.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::filesystem::path& log, bool ignoreHangUp = false) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (ignoreHangUp) ::signal(SIGHUP, SIG_IGN);
  for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
  if (FILE* out = std::fopen(log.c_str(), "a")) {
    ::dup2(::fileno(out), 1);
    ::dup2(::fileno(out), 2);
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execv(args[0], args.data());
  std::_Exit(127);
}

// The exit status, or nothing when the process is still running after `timeout`.
std::optional<int> waitFor(pid_t pid, std::chrono::milliseconds timeout) {
  const auto until = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return status;
    if (Clock::now() > until) return std::nullopt;
    std::this_thread::sleep_for(10ms);
  }
}

template <typename Test>
bool eventually(std::chrono::milliseconds timeout, Test test) {
  const auto until = Clock::now() + timeout;
  while (Clock::now() < until) {
    if (test()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return test();
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("halka-window-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    display_ = startServer();
    if (!display_) GTEST_SKIP() << "no X server could be started: " << slurp(dir_ / "xvfb.log");
  }

  void TearDown() override {
    if (halka_ > 0 && !waitFor(halka_, 0ms)) {
      ::kill(halka_, SIGKILL);
      waitFor(halka_, 5s);
    }
    if (server_ > 0) {
      ::kill(server_, SIGTERM);
      if (!waitFor(server_, 5s)) {
        ::kill(server_, SIGKILL);
        waitFor(server_, 5s);
      }
    }
    std::filesystem::remove_all(dir_);
  }

  // Xvfb picks a free display itself and writes its number to the descriptor it is given.
  std::optional<std::string> startServer() {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    server_ = ::fork();
    if (server_ == 0) {
      ::close(fds[0]);
      if (FILE* out = std::fopen((dir_ / "xvfb.log").c_str(), "w")) {
        ::dup2(::fileno(out), 1);
        ::dup2(::fileno(out), 2);
      }
      const std::string fd = std::to_string(fds[1]);
      ::execl(kXvfb.c_str(), kXvfb.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "800x1100x24",
              "-nolisten", "tcp", static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto until = Clock::now() + 20s;
    while (Clock::now() < until && ::poll(&p, 1, 200) >= 0) {
      if (!(p.revents & (POLLIN | POLLHUP))) continue;
      char c = 0;
      if (::read(fds[0], &c, 1) != 1) break;
      if (c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (number.empty()) return std::nullopt;
    return ":" + number;
  }

  std::vector<std::string> env() const {
    std::vector<std::string> vars{"DISPLAY=" + *display_};
#ifdef HALKA_SANITIZED
    // Under the sanitizers the window draws with SDL's own software renderer, straight to the X
    // framebuffer: Mesa, which SDL would otherwise load, unloads itself before the leak check and
    // leaves allocations no suppression can name.
    vars.insert(vars.end(), {"SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0",
                             "LSAN_OPTIONS=suppressions=" HALKA_SANITIZER_DIR "/lsan.supp"});
#endif
    return vars;
  }

  // Runs xdotool to its end; its output, or nothing when it failed.
  std::optional<std::string> xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{kXdotool};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::filesystem::path out = dir_ / "xdotool.out";
    std::filesystem::remove(out);
    const pid_t pid = spawn(argv, env(), out);
    const std::optional<int> status = waitFor(pid, kStepTimeout);
    if (!status) {
      ::kill(pid, SIGKILL);
      waitFor(pid, 5s);
    }
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return std::nullopt;
    return slurp(out);
  }

  std::string log() const {
    return slurp(dir_ / "halka.log");
  }

  // Starts `halka` in a 540 × 960 window with the settings file under the test's folder,
  // screenshots on SIGUSR1 and `extra` arguments; the window's id once its first frame is up.
  std::optional<std::string> openWindow(const std::vector<std::string>& extra) {
    std::vector<std::string> argv{
        kProgram, "--window", "540x960", "--settings", (dir_ / "settings").string(),
        // The player's own records and board are never touched.
        "--records", (dir_ / "records").string(), "--board", (dir_ / "board").string(), "--assets",
        kAssets, "--screenshot", (dir_ / "shot.png").string(), "--trace"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    halka_ = spawn(argv, env(), dir_ / "halka.log");
    if (!eventually(kStartTimeout, [&] { return count("halka: first frame presented") > 0; })) {
      ADD_FAILURE() << "no first frame\n" << log();
      return std::nullopt;
    }
    const std::optional<std::string> window = xdotool({"search", "--sync", "--name", "^Halka$"});
    if (!window || window->empty()) {
      ADD_FAILURE() << "no window named Halka";
      return std::nullopt;
    }
    return window->substr(0, window->find('\n'));
  }
  int count(const std::string& line) const {
    const std::string text = log();
    int n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
      ++n;
    }
    return n;
  }

  // Asks for a screenshot and reads it back as RGBA pixels.
  SDL_Surface* screenshot() {
    const int before = count("halka: screenshot ");
    ::kill(halka_, SIGUSR1);
    if (!eventually(kStepTimeout, [&] { return count("halka: screenshot ") > before; })) {
      return nullptr;
    }
    SDL_Surface* loaded = IMG_Load((dir_ / "shot.png").c_str());
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
  }

  std::filesystem::path dir_;
  std::optional<std::string> display_;
  pid_t server_ = -1;
  pid_t halka_ = -1;
};

int luma(const SDL_Surface& s, int x, int y) {
  const Uint8* p = static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 4;
  return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
}

// The easy board's 36 dots are all dark where the board's layout for a frame of this size puts
// them; on the menu they fall on paper.
bool showsEasyBoard(const SDL_Surface& s, int width, int height) {
  if (s.w != width || s.h != height) return false;
  const halka::platform::LayoutTransform layout = halka::platform::fitReference({width, height});
  const halka::platform::Rect board =
      layout.toScreen(halka::scenes::boardScreen(layout.area).board);
  const float cell = board.w / 5;
  for (int letter = 0; letter <= 5; ++letter) {
    for (int digit = 0; digit <= 5; ++digit) {
      const int x =
          std::min(width - 1, static_cast<int>(board.x + static_cast<float>(digit) * cell));
      const int y =
          std::min(height - 1, static_cast<int>(board.y + static_cast<float>(letter) * cell));
      if (luma(s, x, y) > 90) return false;
    }
  }
  return true;
}

// Asks for screenshots until one shows the easy board at this size.
template <typename Shot>
bool eventuallyShowsEasyBoard(Shot shot, int width, int height) {
  return eventually(kStepTimeout, [&] {
    SDL_Surface* frame = shot();
    const bool board = frame && showsEasyBoard(*frame, width, height);
    SDL_FreeSurface(frame);
    return board;
  });
}

TEST_F(Window, AClickOnEasyOpensTheBoardAndSigtermQuitsCleanly) {
  const std::filesystem::path settings = dir_ / "settings";
  const std::optional<std::string> window = openWindow({"--seed", "3"});
  ASSERT_TRUE(window);
  const std::string id = *window;
  SDL_Surface* menu = screenshot();
  ASSERT_NE(menu, nullptr) << log();
  EXPECT_FALSE(showsEasyBoard(*menu, 540, 960));
  SDL_FreeSurface(menu);

  // The easy button's centre, where the menu's layout puts it for the window's size.
  const halka::platform::LayoutTransform layout = halka::platform::fitReference({540, 960});
  const halka::platform::Vec2 easy =
      layout.toScreen(halka::scenes::menuScreen(layout.area, false).buttons[0].centre());
  ASSERT_TRUE(
      xdotool({"mousemove", "--sync", "--window", id, std::to_string(static_cast<int>(easy.x)),
               std::to_string(static_cast<int>(easy.y)), "click", "1"}));
  const auto shot = [this] { return screenshot(); };
  EXPECT_TRUE(eventuallyShowsEasyBoard(shot, 540, 960)) << log();
  // A click on the edge between the second and third dots of the second row lines it: the frame
  // kept by the window is redrawn there, and only there.
  const halka::platform::LayoutTransform upright = halka::platform::fitReference({540, 960});
  const halka::platform::Rect grid =
      upright.toScreen(halka::scenes::boardScreen(upright.area).board);
  const float cell = grid.w / 5;
  const int edgeX = static_cast<int>(grid.x + 1.5f * cell);
  const int edgeY = static_cast<int>(grid.y + cell);
  // Paper in the cell above, clear of its dot and of its clue's digit.
  const int paperX = static_cast<int>(grid.x + 1.12f * cell);
  const int paperY = static_cast<int>(grid.y + 0.8f * cell);
  const auto edgeLined = [&] {
    SDL_Surface* frame = screenshot();
    const bool dark =
        frame && luma(*frame, edgeX, edgeY) < 90 && luma(*frame, paperX, paperY) > 200;
    SDL_FreeSurface(frame);
    return dark;
  };
  EXPECT_FALSE(edgeLined());
  ASSERT_TRUE(xdotool({"mousemove", "--sync", "--window", id, std::to_string(edgeX),
                       std::to_string(edgeY), "click", "1"}));
  EXPECT_TRUE(eventually(kStepTimeout, edgeLined)) << log();
  EXPECT_TRUE(eventuallyShowsEasyBoard(shot, 540, 960)) << log();
  // Sideways, the board takes the height of the new size, beside the buttons.
  ASSERT_TRUE(xdotool({"windowsize", "--sync", id, "960", "540"}));
  EXPECT_TRUE(eventuallyShowsEasyBoard(shot, 960, 540)) << log();

  ASSERT_EQ(::kill(halka_, SIGTERM), 0);
  const std::optional<int> status = waitFor(halka_, kStepTimeout);
  ASSERT_TRUE(status) << "still running after SIGTERM";
  halka_ = -1;
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << log();
  EXPECT_EQ(count("halka: quit"), 1);
  // The board's start wrote the puzzle it plays; the file outlives the run.
  EXPECT_EQ(slurp(settings).rfind("halka-settings 1\n", 0), 0u) << slurp(settings);
}

// The pixel at reference point `at` in a frame.
const Uint8* pixelAt(const SDL_Surface& s, halka::platform::Vec2 at) {
  const halka::platform::Vec2 p = halka::platform::fitReference({s.w, s.h}).toScreen(at);
  return static_cast<const Uint8*>(s.pixels) + static_cast<int>(p.y) * s.pitch +
         static_cast<int>(p.x) * 4;
}

TEST_F(Window, KeysAlonePlayAnEdgeGoBackAndQuit) {
  const std::filesystem::path settings = dir_ / "settings";
  { std::ofstream(settings) << "halka-settings 1\nBuyukSayi 987654321\nOyunSayi 0\n"; }
  const std::optional<std::string> window = openWindow({});
  ASSERT_TRUE(window);
  ASSERT_TRUE(xdotool({"windowfocus", "--sync", *window}));
  const auto press = [&](const std::string& key) { return xdotool({"key", "--delay", "50", key}); };
  const auto shot = [this] { return screenshot(); };

  // The menu's focus starts on its first button, Easy.
  ASSERT_TRUE(press("Return"));
  ASSERT_TRUE(eventuallyShowsEasyBoard(shot, 540, 960)) << log();

  // The cursor starts on A12KP; Right moves it to A22KP, Space lines it, and the cursor's frame is
  // drawn in the accent colour above it.
  ASSERT_TRUE(press("Right"));
  ASSERT_TRUE(press("space"));
  const halka::platform::Rect grid =
      halka::scenes::boardScreen(halka::platform::fitReference({540, 960}).area).board;
  const float cell = grid.w / 5;
  const halka::platform::Vec2 a22{grid.x + 1.5f * cell, grid.y};
  const halka::platform::Vec2 a32{grid.x + 2.5f * cell, grid.y};
  // The frame's top side: the bar is 0.16 of a cell thick, the frame 8 units off it and 6 wide.
  const halka::platform::Vec2 above{a22.x, grid.y - cell * 0.08f - 8 - 3};
  EXPECT_TRUE(eventually(kStepTimeout,
                         [&] {
                           SDL_Surface* frame = screenshot();
                           if (!frame) return false;
                           const Uint8* line = pixelAt(*frame, a22);
                           const Uint8* untouched = pixelAt(*frame, a32);
                           const Uint8* cursor = pixelAt(*frame, above);
                           const bool lined = line[0] + line[1] + line[2] < 200 &&
                                              untouched[0] + untouched[1] > 300;
                           const bool accent = cursor[2] > cursor[0] + 80 && cursor[2] > 150;
                           SDL_FreeSurface(frame);
                           return lined && accent;
                         }))
      << "A22KP is not lined under the cursor\n"
      << log();

  // Escape goes back to the menu; a second one closes an interstitial if the way back showed one.
  ASSERT_TRUE(press("Escape"));
  EXPECT_TRUE(eventually(kStepTimeout, [&] {
    SDL_Surface* frame = screenshot();
    const bool board = !frame || showsEasyBoard(*frame, 540, 960);
    SDL_FreeSurface(frame);
    return !board;
  })) << log();
  ASSERT_TRUE(press("Escape"));
  // Continue (the board with its line is kept), Easy, Hard, More puzzles, Daily, Puzzles, How to
  // play, Theme, Language, Quit: the menu's quit empties the settings and ends the run.
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(press("Tab"));
  ASSERT_TRUE(press("Return"));
  const std::optional<int> status = waitFor(halka_, kStepTimeout);
  ASSERT_TRUE(status) << "still running after Enter on Quit\n" << log();
  halka_ = -1;
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << log();
  EXPECT_EQ(slurp(settings), "halka-settings 1\n");
}

struct SignalCase {
  const char* name;
  int signal;
  bool hangUpIgnored;
};
void PrintTo(const SignalCase& c, std::ostream* os) {
  *os << c.name;
}

class WindowSignal : public Window, public ::testing::WithParamInterface<SignalCase> {};

// Each ends the run on the menu through the quit path: status 0, the quit reported once, and the
// settings file as it was (the menu's own quit button would have emptied it).
TEST_P(WindowSignal, EndsTheRunCleanlyAndKeepsTheSettings) {
  const SignalCase& c = GetParam();
  const std::filesystem::path settings = dir_ / "settings";
  const std::string kept = "halka-settings 1\nOyunSayi 5\n";
  { std::ofstream(settings) << kept; }
  halka_ = spawn({kProgram, "--window", "540x960", "--settings", settings.string(), "--assets",
                  kAssets, "--trace"},
                 env(), dir_ / "halka.log", c.hangUpIgnored);
  ASSERT_TRUE(eventually(kStartTimeout, [&] { return count("halka: first frame presented") > 0; }))
      << log();
  if (c.hangUpIgnored) {
    ASSERT_EQ(::kill(halka_, SIGHUP), 0);
    EXPECT_FALSE(waitFor(halka_, 1s)) << "a hang-up ignored at start must stay ignored";
  }

  ASSERT_EQ(::kill(halka_, c.signal), 0);
  const std::optional<int> status = waitFor(halka_, kStepTimeout);
  ASSERT_TRUE(status) << "still running after " << c.name;
  halka_ = -1;
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status << "\n"
                                                               << log();
  EXPECT_EQ(count("halka: quit"), 1) << log();
  EXPECT_EQ(slurp(settings), kept);
}

INSTANTIATE_TEST_SUITE_P(Signals, WindowSignal,
                         ::testing::Values(SignalCase{"SIGINT", SIGINT, false},
                                           SignalCase{"SIGHUP", SIGHUP, false},
                                           SignalCase{"SIGTERMUnderNohup", SIGTERM, true}));

}  // namespace
