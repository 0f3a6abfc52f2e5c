# Scene core, UI layout, resources.
target_sources(halka_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/behaviour.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../ui/layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../resources/resources.cpp
)
