# Shared build settings and helpers for every module.

set(QUOR_WARNINGS -Wall -Wextra -Werror -Wno-unused-parameter)

add_library(quor_options INTERFACE)
target_compile_options(quor_options INTERFACE ${QUOR_WARNINGS})
target_include_directories(quor_options INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
if(QUOR_HOST)
    target_compile_definitions(quor_options INTERFACE QUOR_HOST=1)
else()
    target_compile_definitions(quor_options INTERFACE QUOR_TARGET_ARM=1)
endif()

# Image code: no exceptions, no RTTI, also on the host.
add_library(quor_image_options INTERFACE)
target_link_libraries(quor_image_options INTERFACE quor_options)
target_compile_options(quor_image_options INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>)

if(QUOR_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    set(QUOR_SANITIZE_DEFINE QUOR_SANITIZE=1)
    target_compile_definitions(quor_options INTERFACE QUOR_SANITIZE=1)
endif()

# Also in the cross build: its emulated-silicon checks are CTest tests.
enable_testing()
if(QUOR_HOST)
    find_package(GTest REQUIRED)
    find_package(Threads REQUIRED)
    include(GoogleTest)
endif()

# quor_image_library(NAME SOURCES... [LIBS ...])
# A library of image code: builds for the host and for the chip.
function(quor_image_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC quor_image_options ${ARG_LIBS})
endfunction()

# quor_host_library(NAME SOURCES... [LIBS ...])
# Host-only code (simulator, device models, tools): exceptions and RTTI allowed.
function(quor_host_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC quor_options Threads::Threads ${ARG_LIBS})
endfunction()

# quor_test(NAME SOURCES... [LIBS ...] [LABELS ...] [TIMEOUT seconds] [NO_MAIN])
# A GoogleTest executable; every test case becomes its own CTest test, so each
# case runs in a fresh process and the suite spreads over all cores.
function(quor_test name)
    if(NOT QUOR_HOST)
        return()
    endif()
    cmake_parse_arguments(ARG "NO_MAIN" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE quor_options ${ARG_LIBS} GTest::gtest GTest::gmock
                          Threads::Threads)
    if(NOT ARG_NO_MAIN)
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS "${ARG_LABELS}")
endfunction()

# quor_glob_image_library(NAME DIRS...)
# One image library from every .c/.cpp under the given folders (recursively),
# and one test executable per *_test.cpp there. New files need no CMake edit.
# Tests link the whole image (quor_image_all) and the test support libraries.
function(quor_glob_image_library name)
    set(sources)
    set(tests)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c)
        list(APPEND sources ${found})
    endforeach()
    # Modules with their own source lists are left to them.
    if(QUOR_GLOB_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${QUOR_GLOB_EXCLUDE}")
    endif()
    set(tests ${sources})
    list(FILTER tests INCLUDE REGEX "_test\\.cpp$")
    list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
    # Host-only sources (models, host ports) are named *_host.cpp.
    if(NOT QUOR_HOST)
        list(FILTER sources EXCLUDE REGEX "_host\\.cpp$")
    endif()
    if(sources)
        quor_image_library(${name} SOURCES ${sources})
    endif()
    foreach(t IN LISTS tests)
        get_filename_component(base ${t} NAME_WE)
        quor_test(${base} SOURCES ${t} LIBS quor_test_support)
    endforeach()
endfunction()
