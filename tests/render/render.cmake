# Renderer tests: the scene renderer through the recording painter, and snapshots through SDL's
# software renderer with the build's pictures, written under ${CMAKE_BINARY_DIR}/snapshots.
halka_test(halka_render_tests render/scene_renderer_test.cpp)
target_link_libraries(halka_render_tests PRIVATE halka_core)

halka_test(halka_snapshot_tests render/snapshot_test.cpp)
target_link_libraries(halka_snapshot_tests PRIVATE halka_desktop halka_core)
target_compile_definitions(halka_snapshot_tests PRIVATE
  HALKA_ASSET_DIR="${HALKA_ASSET_DIR}"
  HALKA_SNAPSHOT_DIR="${CMAKE_BINARY_DIR}/snapshots"
  HALKA_PROGRAM="$<TARGET_FILE:halka>")
add_dependencies(halka_snapshot_tests halka halka_assets)

# The real window on an X server of the test's own, when Xvfb and xdotool are installed.
find_program(HALKA_XVFB Xvfb)
find_program(HALKA_XDOTOOL xdotool)
if(HALKA_XVFB AND HALKA_XDOTOOL)
  halka_test(halka_window_tests render/window_smoke_test.cpp)
  target_link_libraries(halka_window_tests PRIVATE halka_desktop)
  target_compile_definitions(halka_window_tests PRIVATE
    HALKA_PROGRAM="$<TARGET_FILE:halka>"
    HALKA_XVFB="${HALKA_XVFB}"
    HALKA_XDOTOOL="${HALKA_XDOTOOL}"
    HALKA_ASSET_DIR="${HALKA_ASSET_DIR}")
  if(HALKA_SANITIZE)
    target_compile_definitions(halka_window_tests PRIVATE HALKA_SANITIZED
      HALKA_SANITIZER_DIR="${PROJECT_SOURCE_DIR}/tests/sanitizers")
  endif()
  add_dependencies(halka_window_tests halka halka_assets)
else()
  message(STATUS "Xvfb or xdotool not found: the window smoke test is not registered")
endif()
