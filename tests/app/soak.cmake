# The soak test: the whole game driven by a long random session from a fixed seed.
halka_test(halka_soak_tests app/soak_test.cpp)
target_link_libraries(halka_soak_tests PRIVATE halka_core)
