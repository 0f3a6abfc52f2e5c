// What a hint says: the text of shell/texts.h for each deduction a hint names and each other kind
// of hint, in both languages like every text the player sees. The board's Hint and the
// information page's patterns say the same words through it. Pure; any thread.
#pragma once

#include "gameplay/puzzles/hint.h"
#include "shell/texts.h"

namespace halka {

Text patternText(puzzle::Pattern pattern);
Text hintText(const puzzle::Hint& hint);

}  // namespace halka
