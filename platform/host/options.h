// The command-line options every front end shares (--settings, --records, --board, --seed,
// --assets, --theme, --lang, --puzzle, --help) and the one reader of a command line: each front end
// hands in the options of its own beside them and turns what is read into its own settings and
// usage text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/language.h"
#include "platform/ui/theme.h"
#include "platform/ui/types.h"

namespace halka::platform::host {

inline constexpr int kUsageError = 2;

struct CommonOptions {
  bool help = false;
  std::optional<std::filesystem::path> settingsFile;
  // The kept documents: the player's records and the unfinished board.
  std::optional<std::filesystem::path> recordsFile;
  std::optional<std::filesystem::path> boardFile;
  std::optional<std::uint64_t> seed;
  std::filesystem::path assetRoot;
  // --theme light|dark|system: the theme for this run, over the one the game keeps.
  std::optional<ThemeChoice> theme;
  // --lang en|tr: the language for this run, over the system's.
  std::optional<Language> language;
  // --puzzle URL: a shared puzzle's address, which the game opens first (the game reads it).
  std::optional<std::string> puzzleLink;
};

// The longest address --puzzle takes: a 10 × 10 board's is well under 200 characters.
inline constexpr std::size_t kMaxPuzzleLink = 1000;

// An option of one front end's own. `take` gets the value (empty for a flag) and returns false
// after setting `error` when it refuses it.
struct FrontEndOption {
  std::string_view name;
  bool valued = false;
  std::function<bool(std::string_view value, std::string& error)> take;
};

// The usual kinds of a front end's own options, writing straight into its options.
FrontEndOption flagOption(std::string_view name, bool& target);
FrontEndOption pathOption(std::string_view name, std::optional<std::filesystem::path>& target);
// WIDTHxHEIGHT with both sides from 1 to maxSide; refused as "bad <what> '<value>' (<hint>)".
FrontEndOption sizeOption(std::string_view name, std::optional<ScreenSize>& target, int maxSide,
                          std::string_view what, std::string_view hint);

// Reads the program's arguments after its name into `options` (a front end's options derive from
// CommonOptions), the asset folder defaulting to defaultAssetRoot. False on a malformed command
// line, with the reason in `error`; --help (or -h) wins over everything else on the line, and
// then nothing else is read.
bool parseOptions(std::span<const std::string_view> args,
                  const std::filesystem::path& defaultAssetRoot,
                  std::span<const FrontEndOption> own, CommonOptions& options, std::string& error);

// What a front end does without the shared options, said in brackets in the usage lines
// ("default 1"); the language's and the theme's say which system preference it follows.
struct UsageDefaults {
  std::string settings;
  std::string records;
  std::string board;
  std::string seed;
  std::string theme;
  std::string language;
};

// The usage lines of the shared options, their texts starting at `column`.
void writeCommonUsage(std::ostream& out, int column, const UsageDefaults& defaults,
                      const std::filesystem::path& defaultAssetRoot);

}  // namespace halka::platform::host
