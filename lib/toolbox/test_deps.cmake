# Extra links of the toolbox tests beyond the common test support: the CRC
# test checks against zlib's crc32 as an independent reference.
# Include after lib/CMakeLists.txt has made the test targets.
find_package(ZLIB)
if(TARGET crc32_calc_test AND ZLIB_FOUND)
    target_link_libraries(crc32_calc_test PRIVATE ZLIB::ZLIB)
    target_compile_definitions(crc32_calc_test PRIVATE QUOR_TEST_WITH_ZLIB=1)
endif()

# The file CRC reads through the storage API; its test stands a file of its
# own in for the storage service by wrapping the four calls it makes.
if(TARGET crc32_calc_test AND EXISTS ${CMAKE_SOURCE_DIR}/applications/services/storage/storage.h)
    target_link_options(crc32_calc_test PRIVATE
        -Wl,--wrap=storage_file_is_open -Wl,--wrap=storage_file_seek
        -Wl,--wrap=storage_file_size -Wl,--wrap=storage_file_read)
    target_compile_definitions(crc32_calc_test PRIVATE CRC32_CALC_TEST_FILE_SEAM=1)
endif()

# The update package tests work on a card image made by mkcard; the stage
# CRC is checked against zlib's crc32.
foreach(test update_config_test json_helper_test dfu_file_test)
    if(TARGET ${test} AND EXISTS ${CMAKE_SOURCE_DIR}/tools/mkcard/CMakeLists.txt)
        target_compile_definitions(${test} PRIVATE QUOR_MKCARD_PATH="$<TARGET_FILE:mkcard>")
        add_dependencies(${test} mkcard)
    endif()
endforeach()
foreach(test update_config_test dfu_file_test)
    if(TARGET ${test} AND ZLIB_FOUND)
        target_link_libraries(${test} PRIVATE ZLIB::ZLIB)
    endif()
endforeach()
