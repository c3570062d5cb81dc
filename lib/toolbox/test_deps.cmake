# Extra links of the toolbox tests beyond the common test support: the CRC
# test checks against zlib's crc32 as an independent reference.
# Include after lib/CMakeLists.txt has made the test targets.
find_package(ZLIB)
if(TARGET crc32_calc_test AND ZLIB_FOUND)
    target_link_libraries(crc32_calc_test PRIVATE ZLIB::ZLIB)
    target_compile_definitions(crc32_calc_test PRIVATE QUOR_TEST_WITH_ZLIB=1)
endif()
