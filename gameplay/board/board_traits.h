// The classes and the scene of each level's board, in one place: BoardTraits<L>::Controller,
// ::Tile, ::TimeDisplay and ::kScene.
//
// The two levels keep distinct classes so that each board finds its own single live instances;
// each is a thin shell over one implementation that takes the level at run time, so the board's
// code exists once. Whatever needs the class of a level (the scene builder, tests, benchmarks)
// asks this table instead of spelling the mapping out again. The classes are only declared here,
// so that the board controller can use the table without including the behaviours it names;
// include the headers of the classes you use (board_controller.h, edge_tile.h,
// shell/zaman_goster.h).
#pragma once

#include <string_view>

#include "gameplay/board/level.h"

namespace halka {

class BaslangicSc;
class BaslangicScHard;
class AnaScript;
class AnaScriptHard;
class ZamanGosterSimple;
class ZamanGosterC;

template <Level L>
struct BoardTraits;

template <>
struct BoardTraits<Level::Easy> {
  using Controller = BaslangicSc;
  using Tile = AnaScript;
  using TimeDisplay = ZamanGosterSimple;
  static constexpr std::string_view kScene = kEasyLevel.boardScene;
};

template <>
struct BoardTraits<Level::Hard> {
  using Controller = BaslangicScHard;
  using Tile = AnaScriptHard;
  using TimeDisplay = ZamanGosterC;
  static constexpr std::string_view kScene = kHardLevel.boardScene;
};

}  // namespace halka
