# Solution pictures and game pictures: the asset folder of a build.
#
# HALKA_ASSET_DIR (${CMAKE_BINARY_DIR}/assets) is the one folder a front end reads pictures from:
# the hand-drawn pictures of assets/ui/ copied flat into it ("line" is line.svg), the app icons of
# assets/icons/ in icons/, and one solution picture per catalogue puzzle at the level's picture
# prefix (Sprites/aa/resim<k>.svg, Sprites/bb/resim<k>.svg). The target halka_assets builds it and
# is part of the default build.
#
# Directories configured after tools/ read the variable HALKA_ASSET_DIR. Any directory, whatever
# its order, can read the global property HALKA_ASSET_DIR in code that runs late, or use the
# generator expression $<TARGET_PROPERTY:halka_assets,HALKA_ASSET_DIR>; a program that draws
# pictures adds add_dependencies(<program> halka_assets).
set(HALKA_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
set(HALKA_ASSET_DIR ${HALKA_ASSET_DIR} PARENT_SCOPE)
set_property(GLOBAL PROPERTY HALKA_ASSET_DIR ${HALKA_ASSET_DIR})

add_library(halka_pictures STATIC ${CMAKE_CURRENT_LIST_DIR}/solution_picture.cpp)
target_include_directories(halka_pictures PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(halka_pictures PUBLIC halka_play PRIVATE halka_warnings)

add_executable(halka-solution-pictures ${CMAKE_CURRENT_LIST_DIR}/solution_pictures.cpp)
target_link_libraries(halka-solution-pictures PRIVATE halka_pictures halka_warnings)

# The pictures follow the program, and the program is relinked whenever the catalogue data or the
# drawing code changes. The stamp stands for the whole set, whose size the level tables decide.
set(halka_pictures_stamp ${CMAKE_CURRENT_BINARY_DIR}/solution_pictures.stamp)
add_custom_command(OUTPUT ${halka_pictures_stamp}
  COMMAND halka-solution-pictures --out ${HALKA_ASSET_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${halka_pictures_stamp}
  DEPENDS halka-solution-pictures
  COMMENT "Writing the solution pictures into ${HALKA_ASSET_DIR}/Sprites"
  VERBATIM)

set(halka_asset_copies)
foreach(folder ui icons)
  file(GLOB pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/${folder}/*.svg)
  if(folder STREQUAL "ui")
    set(destination ${HALKA_ASSET_DIR})
  else()
    set(destination ${HALKA_ASSET_DIR}/${folder})
  endif()
  foreach(source IN LISTS pictures)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${destination}/${name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${destination}
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${destination}/${name}
      DEPENDS ${source}
      VERBATIM)
    list(APPEND halka_asset_copies ${destination}/${name})
  endforeach()
endforeach()

add_custom_target(halka_assets ALL DEPENDS ${halka_pictures_stamp} ${halka_asset_copies})
set_target_properties(halka_assets PROPERTIES HALKA_ASSET_DIR ${HALKA_ASSET_DIR})
