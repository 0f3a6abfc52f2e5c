// The solution picture of a catalogue puzzle: an SVG of the solved board, which the game shows when
// the player asks for the solution. halka-solution-pictures writes one per catalogue index into
// the asset folder at build time; the game loads it by the level's picture prefix.
//
// The picture is plain SVG 1.1 that small rasterisers draw (no text, fonts, CSS or filters), and
// its structure is fixed so that tests can read the board back from it:
//   - the root <svg> has a square viewBox "0 0 S S", S = cellsPerSide × kCell + 2 × kMargin;
//   - grid point (letter, digit) sits at (kMargin + (digit − 1) × kCell, kMargin + letter × kCell);
//   - each clue is one <path class="clue" id="clue-b3"> of absolute M/L/Z commands drawing the
//     digit as seven-segment strokes, centred in its cell;
//   - each loop edge is one <line class="loop" id="edge-B32KP"> from one of its dots to the other;
//   - each grid point is one <circle class="dot">, drawn last so dots sit on the loop.
// Every coordinate is an integer.
#pragma once

#include <string>

#include "gameplay/model/level.h"
#include "platform/ui/theme.h"

namespace halka::pictures {

inline constexpr int kCell = 100;
inline constexpr int kMargin = 40;
// Size of the picture when drawn at its own size: the board's side in the reference layout.
inline constexpr int kPictureSize = 960;

// The picture of puzzle `index` of `level`'s catalogue; `index` must be a catalogue row. Its
// colours are the theme's: the paper behind, the clues in the accent colour, the loop in the
// line's colour and the dots in theirs. The build writes the light theme's.
std::string solutionPicture(Level level, int index,
                            const platform::Theme& theme = platform::kLightTheme);

// Where the picture of puzzle `index` lives below the asset folder: the level's picture prefix,
// the index, ".svg" ("Sprites/aa/resim7.svg").
std::string picturePath(Level level, int index);

}  // namespace halka::pictures
