# Settings store sources.
target_sources(halka_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/file_settings_store.cpp)
