# Scene core sources.
target_sources(halka_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/placeholder.cpp)
