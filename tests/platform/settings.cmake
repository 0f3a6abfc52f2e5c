# Settings store tests.
halka_test(halka_settings_tests platform/settings_store_test.cpp)
target_link_libraries(halka_settings_tests PRIVATE halka_platform)
