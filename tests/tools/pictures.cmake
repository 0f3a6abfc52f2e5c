# Picture tests: the solution pictures and the hand-drawn pictures of the build's asset folder.
halka_test(halka_pictures_tests
  tools/pictures_test.cpp
  tools/xml_reader.cpp
)
target_link_libraries(halka_pictures_tests PRIVATE halka_pictures halka_core)
target_compile_definitions(halka_pictures_tests PRIVATE
  HALKA_ASSET_DIR="${HALKA_ASSET_DIR}"
  HALKA_SOURCE_ASSETS="${PROJECT_SOURCE_DIR}/assets")
add_dependencies(halka_pictures_tests halka_assets)
