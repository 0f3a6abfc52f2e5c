# Headless driver tests: the command language, the dump's JSON, the scenario scripts (in this
# process, so the sanitizers see them) and the `halka` program itself.
find_package(nlohmann_json 3 REQUIRED)

halka_test(halka_app_tests
  app/driver_test.cpp
  app/scenario_test.cpp
  app/state_dump_test.cpp
)
target_link_libraries(halka_app_tests PRIVATE halka_headless halka_scenes GTest::gmock
                                              nlohmann_json::nlohmann_json)
target_compile_definitions(halka_app_tests PRIVATE
  HALKA_SCENARIO_DIR="${PROJECT_SOURCE_DIR}/tests/scenarios")

halka_test(halka_cli_tests app/cli_test.cpp)
target_link_libraries(halka_cli_tests PRIVATE GTest::gmock)
target_compile_definitions(halka_cli_tests PRIVATE
  HALKA_PROGRAM="$<TARGET_FILE:halka>"
  HALKA_SCENARIO_DIR="${PROJECT_SOURCE_DIR}/tests/scenarios")
add_dependencies(halka_cli_tests halka)
