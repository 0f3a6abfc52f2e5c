// An edge's mark: what the player has put on it. The board (board.h) holds one per edge; the
// board scene shows each as its tile's picture (blank, line, cross).
#pragma once

namespace halka {

enum class Mark : unsigned char { Blank, Line, Cross };

}  // namespace halka
