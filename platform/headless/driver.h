// The headless driver: runs the application without a window, one scripted command per line, for
// tests and automation (`halka --headless`): the null platform every test runs on. It knows
// nothing of the game: the program hands it a host::Game that registers the scenes and names the
// first one.
//
// runHeadless is a thin adapter over the host (platform/host/host.h): for one run it gives the
// host a settings store (a file, or memory), a ManualClock and a LocalAdService without load delay
// whose loads the script settles, and turns script commands into the host's taps, screen sizes and
// frames. It runs on the calling thread, which is the main thread of that application; only the
// advertising service's notices use a thread of their own, and `ad close` waits for them. Nothing
// here sleeps: time is whatever the script says.
//
// The run starts on the first scene at time 0, loaded between frames. Commands ('#' starts a
// comment, blank lines are skipped, words are separated by spaces or tabs):
//
//   load SCENE    request the scene and perform the load between frames, as a front end does
//   tap NAME      a tap at the centre of the scene's object NAME, in screen pixels
//   tapat X Y     a tap at screen pixel (X, Y)
//                 A tap is queued and one frame is run (the clock advanced by the step first), so
//                 the game handles it inside that frame, through hit testing, as on a device:
//                 whatever takes taps in front of the point gets it. While an interstitial is on
//                 screen it covers the game: a tap on its close button closes it (as `ad close`
//                 does), any other tap is lost; the frame still runs.
//   drag X1 Y1 X2 Y2 [STEPS]
//                 a finger pressed at screen pixel (X1, Y1), moved to (X2, Y2) in STEPS equal
//                 steps (1 ≤ STEPS, default 10) and lifted there: the press, each move and the
//                 release are given to the host in a frame of their own, STEPS + 2 frames in all.
//                 Points off the screen are allowed (a finger leaving the window); the game
//                 follows them to the screen's border.
//   key NAME      a key press (platform/core/keys.h: Right, Space, Enter, Tab, Shift+Tab, Escape,
//                 Backspace, P, T, Ctrl+Z, …), queued and handled in one frame like a tap; while
//                 an interstitial is on screen Escape, Enter and Space close it, other keys are
//                 lost
//   frame [N]     run N frames (1 ≤ N, default 1), each advancing the clock by the step first
//   step S        the frame step in seconds (0 < S ≤ 3600; default 1/60)
//   wait S        run ⌈S / step⌉ frames, at least one, so the clock advances by S (S ≥ 0). A
//                 quotient within a millionth of a whole number counts as that number: `wait 4.15`
//                 at 1/60 runs 249 frames although 4.15 / (1/60) is a hair above 249 in binary.
//   screen W H    the screen size in pixels (W, H ≥ 1); the game sees it from the next frame
//   ad ready      every pending advertisement load completes
//   ad fail       every pending advertisement load fails
//   ad close      the player closes the interstitial on screen (nothing when none is); returns
//                 once the closed notice has been delivered, so the work it hands to the main
//                 thread runs at the start of the next frame
//   ad delay S    loads requested from now on complete by themselves S seconds of platform time
//                 later (S ≥ 0); `ad delay manual` goes back to waiting for ready or fail, the
//                 default
//   set KEY VAL   write an int32 to the settings store
//   set-theme T   the theme choice for the rest of the run (system, light, dark), as --theme
//   set-lang L    the language for the rest of the run (en, tr), as --lang
//   dump          print the state as one line of JSON (see state_dump.h)
//   snapshot FILE write the current frame as a PNG through the options' snapshot writer (the
//                 driver draws nothing itself); an error when the program gives none
//
// A run of frames stops early when the game quits. Once it has quit, only dump is carried out;
// every other command is still checked for form (a known command with well-formed arguments) and
// then skipped, since nothing can change any more. An unknown command, a malformed argument, a
// scene or object that does not exist, or more than kMaxFramesPerCommand frames in one command
// stops the run with "line N: message" on the error stream and status 2; the end of the script
// gives status 0. A message quotes at most 80 bytes of the offending word, control and other
// non-ASCII bytes escaped (inQuotes).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/application.h"
#include "platform/host/host.h"
#include "platform/host/options.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui/types.h"

namespace halka::platform::headless {

// Draws the application's current frame, with the advertising overlay, into a PNG file; returns
// the error, empty on success.
using SnapshotWriter = std::function<std::string(const Application&, const render::AdOverlay&,
                                                 const std::filesystem::path&)>;

// --settings, --records, --board: a file store at that path; without it the settings (the
// records, the unfinished board) live in memory for the run. --seed: kDefaultSeed without it, so
// that a script deals the same puzzles every run. --lang: English without it, and the system is
// light, whatever the machine says, so that a script sees the same screens everywhere.
struct Options : host::CommonOptions {
  bool headless = false;
  ScreenSize screen{1080, 1920};
  // The script; standard input without it.
  std::optional<std::filesystem::path> script;
  // For `snapshot`; set by the program from a front end's drawing code.
  SnapshotWriter snapshot;
};

inline constexpr std::uint64_t kDefaultSeed = 1;
// A typo such as `wait 36000` must not keep an automated run busy for hours.
inline constexpr std::int64_t kMaxFramesPerCommand = 1'000'000;
inline constexpr int kUsageError = host::kUsageError;

// The program's arguments after its name. Empty on a malformed command line, with the reason in
// `error`; --help wins over everything else on the line.
std::optional<Options> parseCommandLine(std::span<const std::string_view> args,
                                        const std::filesystem::path& defaultAssetRoot,
                                        std::string& error);
void writeUsage(std::ostream& out, const std::filesystem::path& defaultAssetRoot);

// Runs the script of options.script, or `standardInput` without one; dumps go to `out`, errors to
// `err`. Returns the exit status.
int runHeadless(const host::Game& game, const Options& options, std::istream& standardInput,
                std::ostream& out, std::ostream& err);

}  // namespace halka::platform::headless
