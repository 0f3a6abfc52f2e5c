cmake_minimum_required(VERSION 3.25)

# Run as `cmake -DSOURCE_DIR=... -P CheckLayers.cmake`: fails when a source file includes a header of
# a folder that its own folder may not depend on. Dependencies point down only; each folder below
# lists the folders (besides itself) whose headers it may include. A folder not listed is free.
set(platform_below_core platform/ui platform/resources platform/particles platform/ads)
set(platform_below_host platform/core platform/render ${platform_below_core})
set(platform_all_but_fronts platform/host ${platform_below_host})
set(allowed_platform/ui "")
set(allowed_platform/resources platform/ui)
set(allowed_platform/particles platform/ui)
set(allowed_platform/ads "")
set(allowed_platform/core ${platform_below_core})
set(allowed_platform/render platform/core ${platform_below_core})
set(allowed_platform/host ${platform_below_host})
set(allowed_platform/headless ${platform_all_but_fronts} platform/desktop)
set(allowed_platform/desktop ${platform_all_but_fronts})
set(allowed_platform/web ${platform_all_but_fronts})
set(allowed_shell ${platform_below_host})
# The board model is the game's bottom: the standard library only.
set(allowed_gameplay/model "")
set(allowed_gameplay/catalogue gameplay/model)
set(allowed_gameplay/puzzles gameplay/model gameplay/catalogue platform/ui)
set(allowed_gameplay/board gameplay/model gameplay/catalogue shell ${platform_below_host})
set(allowed_gameplay/progress gameplay/board gameplay/model gameplay/catalogue gameplay/puzzles shell
    ${platform_below_host})
set(allowed_scenes gameplay/board gameplay/progress gameplay/model gameplay/catalogue gameplay/puzzles shell
    platform/host ${platform_below_host})

set(offenders "")
foreach(folder platform/ui platform/resources platform/particles platform/ads platform/core
               platform/render platform/host platform/headless platform/desktop platform/web shell
               gameplay/model gameplay/catalogue gameplay/puzzles gameplay/board gameplay/progress
               scenes)
  file(GLOB files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      get_filename_component(dir "${header}" DIRECTORY)
      if(dir STREQUAL folder OR dir STREQUAL "")
        continue()
      endif()
      # Only the project's own folders are layered.
      if(NOT dir MATCHES "^(platform|gameplay|shell|scenes|app|tools)(/|$)")
        continue()
      endif()
      if(NOT dir IN_LIST allowed_${folder})
        file(RELATIVE_PATH rel "${SOURCE_DIR}" "${f}")
        list(APPEND offenders "${rel} includes ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "includes against the layers:\n  ${text}")
endif()
message(STATUS "every include points down the layers")
