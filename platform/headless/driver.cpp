#include "platform/headless/driver.h"

#include "platform/core/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <istream>
#include <limits>
#include <memory>
#include <ostream>
#include <system_error>
#include <vector>

#include "platform/ads/local_ad_service.h"
#include "platform/core/clock.h"
#include "platform/headless/null_platform.h"
#include "platform/host/host.h"
#include "platform/host/options.h"
#include "platform/host/state_dump.h"

namespace halka::platform::headless {
namespace {

constexpr double kDefaultStep = 1.0 / 60;
// An hour a frame is already more than any game needs; larger steps soon overflow the float clock.
constexpr double kMaxStep = 3600;
// How far from a whole number of frames a wait may fall and still count as that number.
constexpr double kFrameTolerance = 1e-6;

// A finite number that also fits a float, since the platform keeps coordinates and times as floats.
bool parseReal(std::string_view text, double& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && std::isfinite(value) &&
         std::fabs(value) <= std::numeric_limits<float>::max();
}

// The words of a script line, up to its comment.
std::vector<std::string_view> words(std::string_view line) {
  line = line.substr(0, line.find('#'));
  std::vector<std::string_view> result;
  constexpr std::string_view kSpace = " \t\r";
  for (std::size_t i = line.find_first_not_of(kSpace); i != std::string_view::npos;) {
    const std::size_t end = line.find_first_of(kSpace, i);
    result.push_back(line.substr(i, end == std::string_view::npos ? end : end - i));
    i = end == std::string_view::npos ? end : line.find_first_not_of(kSpace, end);
  }
  return result;
}

enum class Op {
  Load,
  Tap,
  TapAt,
  PressKey,
  Drag,
  Frame,
  Step,
  Wait,
  Screen,
  AdReady,
  AdFail,
  AdClose,
  AdDelay,
  AdManual,
  Set,
  SetTheme,
  SetLanguage,
  SetDate,
  Dump,
  Snapshot,
};

struct Command {
  Op op = Op::Dump;
  Key key;
  std::string name;  // scene, object or settings key
  ThemeChoice theme = ThemeChoice::System;
  Language language = Language::English;
  Date date;
  double x = 0, y = 0;
  double toX = 0, toY = 0;  // where a drag ends
  std::int64_t n = 0, m = 0;
};

constexpr std::int64_t kDefaultDragSteps = 10;

struct Syntax {
  std::string_view verb;
  std::size_t minArgs, maxArgs;
  std::string_view usage;
};

constexpr Syntax kSyntax[] = {
    {"load", 1, 1, "load SCENE"},
    {"tap", 1, 1, "tap NAME"},
    {"tapat", 2, 2, "tapat X Y"},
    {"key", 1, 1, "key NAME"},
    {"drag", 4, 5, "drag X1 Y1 X2 Y2 [STEPS]"},
    {"frame", 0, 1, "frame [N]"},
    {"step", 1, 1, "step SECONDS"},
    {"wait", 1, 1, "wait SECONDS"},
    {"screen", 2, 2, "screen WIDTH HEIGHT"},
    {"ad", 1, 2, "ad ready | ad fail | ad close | ad delay SECONDS | ad delay manual"},
    {"set", 2, 2, "set KEY VALUE"},
    {"set-theme", 1, 1, "set-theme system|light|dark"},
    {"set-lang", 1, 1, "set-lang en|tr"},
    {"set-date", 1, 1, "set-date YYYY-MM-DD"},
    {"dump", 0, 0, "dump"},
    {"snapshot", 1, 1, "snapshot FILE"},
};

// The command on a line that has words, or nothing with the reason in `error`. Checks the form
// only: whether a scene or an object exists depends on the run.
std::optional<Command> parseCommand(std::span<const std::string_view> line, std::string& error) {
  const std::string_view verb = line[0];
  const std::span<const std::string_view> args = line.subspan(1);
  const Syntax* syntax = nullptr;
  for (const Syntax& s : kSyntax) {
    if (s.verb == verb) syntax = &s;
  }
  if (!syntax) {
    error = "unknown command " + inQuotes(verb);
    return std::nullopt;
  }
  if (args.size() < syntax->minArgs || args.size() > syntax->maxArgs) {
    error = "expected " + std::string(syntax->usage);
    return std::nullopt;
  }
  const auto bad = [&](std::string_view what, std::string_view text) {
    error = "bad " + std::string(what) + " " + inQuotes(text);
    return std::nullopt;
  };

  Command c;
  if (verb == "load" || verb == "tap") {
    c.op = verb == "load" ? Op::Load : Op::Tap;
    c.name = args[0];
  } else if (verb == "tapat") {
    c.op = Op::TapAt;
    if (!parseReal(args[0], c.x)) return bad("x coordinate", args[0]);
    if (!parseReal(args[1], c.y)) return bad("y coordinate", args[1]);
  } else if (verb == "key") {
    c.op = Op::PressKey;
    const std::optional<Key> key = parseKey(args[0]);
    if (!key) return bad("key name (Left, Space, Enter, Tab, Escape, P, Ctrl+Z, ...)", args[0]);
    c.key = *key;
  } else if (verb == "drag") {
    c.op = Op::Drag;
    double* coordinates[] = {&c.x, &c.y, &c.toX, &c.toY};
    const char* names[] = {"x1 coordinate", "y1 coordinate", "x2 coordinate", "y2 coordinate"};
    for (std::size_t i = 0; i < 4; ++i) {
      if (!parseReal(args[i], *coordinates[i])) return bad(names[i], args[i]);
    }
    c.n = kDefaultDragSteps;
    if (args.size() == 5 &&
        (!parseInteger(args[4], c.n) || c.n < 1 || c.n > kMaxFramesPerCommand)) {
      return bad("drag step count (1 to " + std::to_string(kMaxFramesPerCommand) + ")", args[4]);
    }
  } else if (verb == "frame") {
    c.op = Op::Frame;
    c.n = 1;
    if (!args.empty() && (!parseInteger(args[0], c.n) || c.n < 1 || c.n > kMaxFramesPerCommand)) {
      return bad("frame count (1 to " + std::to_string(kMaxFramesPerCommand) + ")", args[0]);
    }
  } else if (verb == "step") {
    c.op = Op::Step;
    if (!parseReal(args[0], c.x) || c.x <= 0 || c.x > kMaxStep) {
      return bad("frame step (seconds, more than 0 and at most 3600)", args[0]);
    }
  } else if (verb == "wait") {
    c.op = Op::Wait;
    if (!parseReal(args[0], c.x) || c.x < 0) return bad("wait (seconds >= 0)", args[0]);
  } else if (verb == "screen") {
    c.op = Op::Screen;
    constexpr std::int64_t kMaxSide = std::numeric_limits<int>::max();
    if (!parseInteger(args[0], c.n) || c.n < 1 || c.n > kMaxSide) {
      return bad("screen width", args[0]);
    }
    if (!parseInteger(args[1], c.m) || c.m < 1 || c.m > kMaxSide) {
      return bad("screen height", args[1]);
    }
  } else if (verb == "ad") {
    const std::string_view what = args[0];
    if (what == "delay") {
      if (args.size() != 2) {
        error = "expected ad delay SECONDS | ad delay manual";
        return std::nullopt;
      }
      c.op = Op::AdDelay;
      if (args[1] == "manual") {
        c.op = Op::AdManual;
      } else if (!parseReal(args[1], c.x) || c.x < 0) {
        return bad("advertisement delay (seconds >= 0, or manual)", args[1]);
      }
    } else if (args.size() == 1 && (what == "ready" || what == "fail" || what == "close")) {
      c.op = what == "ready" ? Op::AdReady : what == "fail" ? Op::AdFail : Op::AdClose;
    } else {
      error = "expected " + std::string(syntax->usage);
      return std::nullopt;
    }
  } else if (verb == "snapshot") {
    c.op = Op::Snapshot;
    c.name = args[0];
  } else if (verb == "set-theme") {
    c.op = Op::SetTheme;
    const std::optional<ThemeChoice> theme = parseThemeChoice(args[0]);
    if (!theme) return bad("theme (system, light or dark)", args[0]);
    c.theme = *theme;
  } else if (verb == "set-lang") {
    c.op = Op::SetLanguage;
    const std::optional<Language> language = parseLanguage(args[0]);
    if (!language) return bad("language (en or tr)", args[0]);
    c.language = *language;
  } else if (verb == "set-date") {
    c.op = Op::SetDate;
    const std::optional<Date> date = parseDate(args[0]);
    if (!date) return bad("date (YYYY-MM-DD, a day of the calendar)", args[0]);
    c.date = *date;
  } else if (verb == "set") {
    c.op = Op::Set;
    c.name = args[0];
    std::int32_t value = 0;
    if (!parseInteger(args[1], value)) return bad("settings value (an int32)", args[1]);
    c.n = value;
  }
  return c;
}

// One run: the host with the script's clock and the local advertising service under command.
class Session {
 public:
  Session(const Options& options, std::ostream& out)
      : host_(setup(options)), out_(&out), snapshot_(options.snapshot) {}

  // Registers the scenes and loads the first one; returns an error, empty when there is none.
  std::string start(const host::Game& game) { return host_.start(game); }

  // Carries the command out; returns an error, empty when there is none.
  std::string execute(const Command& c) {
    Application& app = host_.app();
    if (app.quitRequested() && c.op != Op::Dump) return {};
    switch (c.op) {
      case Op::Load:
        if (!app.hasScene(c.name)) return "no scene named " + inQuotes(c.name);
        app.loadScene(c.name);
        app.performPendingLoad();
        return {};
      case Op::Tap: {
        const Scene* scene = app.scene();
        const GameObject* object = scene ? scene->find(c.name) : nullptr;
        if (!object) {
          return "no object named " + inQuotes(c.name) + " in scene " +
                 inQuotes(scene ? scene->name() : "");
        }
        tap(app.layout().toScreen(object->rect()).centre());
        return {};
      }
      case Op::TapAt:
        tap({static_cast<float>(c.x), static_cast<float>(c.y)});
        return {};
      case Op::PressKey:
        host_.key(c.key);
        runFrame();
        return {};
      case Op::Drag:
        drag(c.x, c.y, c.toX, c.toY, c.n);
        return {};
      case Op::Frame:
        runFrames(c.n);
        return {};
      case Op::Step:
        step_ = c.x;
        return {};
      case Op::Wait: {
        const double frames = std::ceil(c.x / step_ - kFrameTolerance);
        if (frames > static_cast<double>(kMaxFramesPerCommand)) {
          return "wait needs more than " + std::to_string(kMaxFramesPerCommand) +
                 " frames at this step";
        }
        runFrames(std::max<std::int64_t>(1, static_cast<std::int64_t>(frames)));
        return {};
      }
      case Op::Screen:
        host_.setScreen({static_cast<int>(c.n), static_cast<int>(c.m)});
        return {};
      case Op::AdReady:
        null_.ads->completePendingLoads();
        return {};
      case Op::AdFail:
        null_.ads->failPendingLoads();
        return {};
      case Op::AdClose:
        if (null_.ads->closeShown()) null_.ads->waitForNotices();
        return {};
      case Op::AdDelay:
        null_.ads->setLoadDelay(static_cast<float>(c.x));
        return {};
      case Op::AdManual:
        null_.ads->setLoadDelay(std::nullopt);
        return {};
      case Op::Set:
        app.settings().setInt(c.name, static_cast<std::int32_t>(c.n));
        return {};
      case Op::SetTheme:
        app.setThemeChoice(c.theme);
        return {};
      case Op::SetLanguage:
        app.setLanguage(c.language);
        return {};
      case Op::SetDate:
        app.setToday(c.date);
        return {};
      case Op::Dump:
        host::writeStateDump(*out_, app, host_.ads());
        *out_ << '\n' << std::flush;
        return {};
      case Op::Snapshot:
        if (!snapshot_) return "this program cannot draw: snapshot needs a front end";
        return snapshot_(app, host_.overlay(), c.name);
    }
    return {};
  }

 private:
  // Runs while host_ is being initialised: the clock and the service are the host's from then on,
  // and the session keeps its hands on them.
  host::Setup setup(const Options& options) {
    host::Setup s =
        null_.setup(host::openSettings(options.settingsFile.value_or(std::filesystem::path())));
    s.records =
        host::openDocument(options.recordsFile.value_or(std::filesystem::path()), "records");
    s.board = host::openDocument(options.boardFile.value_or(std::filesystem::path()), "board");
    s.theme = options.theme;
    s.runLanguage = options.language;
    s.assetRoot = options.assetRoot;
    s.seed = options.seed.value_or(kDefaultSeed);
    s.puzzleLink = options.puzzleLink;
    s.screen = options.screen;
    return s;
  }

  // The clock is summed in double and handed to the game as a float, so that a long script does
  // not drift by the float rounding of every step.
  void runFrame() {
    elapsed_ += step_;
    null_.clock->set(static_cast<float>(elapsed_));
    host_.frame();
  }

  void runFrames(std::int64_t count) {
    for (std::int64_t i = 0; i < count && !host_.quitRequested(); ++i) runFrame();
  }

  // Handled inside the next frame, through hit testing, as on a device.
  void tap(Vec2 pixel) {
    host_.tap(pixel);
    runFrame();
  }

  // A press, `steps` moves in equal steps and the release, each in a frame of its own as a finger
  // gives them.
  void drag(double x1, double y1, double x2, double y2, std::int64_t steps) {
    constexpr int kScriptPointer = 0;
    const auto at = [&](double t) {
      return Vec2{static_cast<float>(x1 + (x2 - x1) * t), static_cast<float>(y1 + (y2 - y1) * t)};
    };
    host_.press(kScriptPointer, at(0));
    runFrame();
    for (std::int64_t i = 1; i <= steps && !host_.quitRequested(); ++i) {
      host_.move(kScriptPointer, at(static_cast<double>(i) / static_cast<double>(steps)));
      runFrame();
    }
    host_.release(kScriptPointer, at(1));
    if (!host_.quitRequested()) runFrame();
  }

  // Set while host_ is initialised, so declared before it.
  NullPlatform null_;
  host::Host host_;
  std::ostream* out_;
  SnapshotWriter snapshot_;
  double elapsed_ = 0;
  double step_ = kDefaultStep;
};

}  // namespace

std::optional<Options> parseCommandLine(std::span<const std::string_view> args,
                                        const std::filesystem::path& defaultAssetRoot,
                                        std::string& error) {
  Options options;
  std::optional<ScreenSize> screen;
  const host::FrontEndOption own[] = {
      host::flagOption("--headless", options.headless),
      host::pathOption("--script", options.script),
      host::sizeOption("--screen", screen, std::numeric_limits<int>::max(), "screen size",
                       "WIDTHxHEIGHT in pixels, e.g. 1080x1920"),
  };
  if (!host::parseOptions(args, defaultAssetRoot, own, options, error)) return std::nullopt;
  options.screen = screen.value_or(options.screen);
  options.seed = options.seed.value_or(kDefaultSeed);
  return options;
}

void writeUsage(std::ostream& out, const std::filesystem::path& defaultAssetRoot) {
  out << "usage: halka --headless [--script FILE] [--settings FILE] [--records FILE]\n"
         "                        [--board FILE] [--seed N] [--screen WxH] [--assets DIR]\n"
         "                        [--theme THEME] [--lang LANG]\n"
         "       halka --help\n"
         "\n"
         "  --headless       run without a window, one scripted command per line, from FILE or\n"
         "                   standard input\n"
         "  --script FILE    read the commands from FILE\n"
         "  --screen WxH     screen size in pixels (default 1080x1920)\n";
  const std::string memory = "default: in memory, for this run only";
  host::writeCommonUsage(out, 19,
                         {.settings = memory,
                          .records = memory,
                          .board = memory,
                          .seed = "default 1",
                          .theme = "default: the kept one, else system, which is light here",
                          .language = "default en"},
                         defaultAssetRoot);
  out << "  --help           print this and exit\n"
         "\n"
         "Without --headless halka opens the game's window, the desktop front end; its options\n"
         "follow below.\n"
         "\n"
         "Script commands ('#' starts a comment):\n"
         "  load SCENE          load a scene between frames\n"
         "  tap NAME            tap the centre of object NAME, then run one frame\n"
         "  tapat X Y           tap screen pixel (X, Y), then run one frame\n"
         "  key NAME            press a key (Right, Space, Enter, Tab, Shift+Tab, Escape,\n"
         "                      Backspace, P, T, Ctrl+Z, ...), then run one frame\n"
         "  drag X1 Y1 X2 Y2 [STEPS]\n"
         "                      press at (X1, Y1), move to (X2, Y2) in STEPS equal steps\n"
         "                      (default 10) and let go, a frame for each\n"
         "  frame [N]           run N frames (default 1)\n"
         "  step S              frame step in seconds (up to 3600, default 1/60)\n"
         "  wait S              run frames until S seconds have passed (at least one frame)\n"
         "  screen W H          change the screen size\n"
         "  ad ready | ad fail  complete or fail every pending advertisement load\n"
         "  ad close            close the interstitial on screen\n"
         "  ad delay S|manual   loads complete by themselves after S seconds, or wait again\n"
         "  set KEY VALUE       write an int32 setting\n"
         "  set-theme THEME     system, light or dark, as --theme does\n"
         "  set-lang LANG       en or tr, as --lang does\n"
         "  dump                print the state as one line of JSON\n"
         "  snapshot FILE       write the current frame as a PNG\n"
         "While an interstitial is on screen a tap on its close button closes it and any other\n"
         "tap is lost. After the game quits only dump is carried out. Errors name the script\n"
         "line and exit with status 2.\n";
}

int runHeadless(const host::Game& game, const Options& options, std::istream& standardInput,
                std::ostream& out, std::ostream& err) {
  std::ifstream file;
  std::istream* script = &standardInput;
  if (options.script) {
    file.open(*options.script);
    if (!file) {
      err << "halka: cannot read the script " << options.script->string() << '\n';
      return kUsageError;
    }
    script = &file;
  }

  Session session(options, out);
  if (const std::string error = session.start(game); !error.empty()) {
    err << "halka: " << error << '\n';
    return kUsageError;
  }
  std::string line;
  for (std::size_t number = 1; std::getline(*script, line); ++number) {
    const std::vector<std::string_view> lineWords = words(line);
    if (lineWords.empty()) continue;
    std::string error;
    if (const std::optional<Command> command = parseCommand(lineWords, error)) {
      error = session.execute(*command);
    }
    if (!error.empty()) {
      err << "line " << number << ": " << error << '\n';
      return kUsageError;
    }
  }
  return 0;
}

}  // namespace halka::platform::headless
