# Advertising service tests.
halka_test(halka_ads_tests platform/local_ad_service_test.cpp)
target_link_libraries(halka_ads_tests PRIVATE halka_platform)
