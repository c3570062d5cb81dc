# Shared build settings and helpers for every module.

set(QUOR_WARNINGS -Wall -Wextra -Werror -Wno-unused-parameter)

add_library(quor_options INTERFACE)
target_compile_options(quor_options INTERFACE ${QUOR_WARNINGS})
# Two include roots, one per wing: image code is named from image/ ("core/log.h"),
# host code from host/ ("mcu/bus.h"); tests, benchmarks and third-party code
# from the top.
set(QUOR_IMAGE_DIR ${CMAKE_SOURCE_DIR}/image)
set(QUOR_HOST_DIR ${CMAKE_SOURCE_DIR}/host)
target_include_directories(quor_options INTERFACE ${QUOR_IMAGE_DIR} ${QUOR_HOST_DIR} ${CMAKE_SOURCE_DIR}
                                                  ${CMAKE_BINARY_DIR}/generated)
# The side being built: the target's port headers for it (the seam headers in
# targets/hal include them by name). This is the one place the side is chosen.
if(QUOR_HOST)
    target_compile_definitions(quor_options INTERFACE QUOR_HOST=1)
    target_include_directories(quor_options INTERFACE ${QUOR_IMAGE_DIR}/targets/stm32u5/side_host)
else()
    target_compile_definitions(quor_options INTERFACE QUOR_TARGET_ARM=1)
    target_include_directories(quor_options INTERFACE ${QUOR_IMAGE_DIR}/targets/stm32u5/side_chip)
endif()
# Failures name sources as they are included (image code relative to image/),
# the same in every checkout.
target_compile_options(quor_options INTERFACE -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=
                                              -fmacro-prefix-map=${QUOR_IMAGE_DIR}/=)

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

# ---- The module graph ------------------------------------------------------------------
#
# Every library names its sources and the libraries it uses; a listed file that
# does not exist stops the configure step with its name, so nothing drops out
# of the build silently. Adding a module is one call in its folder's
# CMakeLists.txt:
#
#   quor_image_library(quor_tar
#       SOURCES tar/tar_archive.cpp
#       HOST_SOURCES tar/tar_port_host.cpp   # only where host and chip differ,
#       CHIP_SOURCES tar/tar_port_chip.cpp   # behind one small header
#       LIBS quor_runtime quor_storage)      # what its code calls
#   quor_test(tar_archive_test SOURCES tar/tar_archive_test.cpp LIBS quor_tar quor_harness)
#
# A module's test links the module, what it declares and, where it needs
# them, fakes or the harness; never the whole image. Modules that call each
# other both ways form one declared cycle (quor_image_cycle), linked as a
# group; everything else links in plain dependency order.

# Fails the configure step for a listed file that is missing.
function(quor_require_sources owner)
    foreach(src IN LISTS ARGN)
        if(IS_ABSOLUTE "${src}")
            set(path "${src}")
        else()
            set(path "${CMAKE_CURRENT_SOURCE_DIR}/${src}")
        endif()
        if(NOT EXISTS "${path}")
            file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} "${path}")
            message(FATAL_ERROR "${owner}: source ${shown} is listed but does not exist")
        endif()
    endforeach()
endfunction()

# Host-only code by name (*_host.*, port_host/, side_host/): the one mark that
# lets a file of image/ be host code. Image sources never carry it, host
# sources under image/ always do; so nothing host-only hides in the image wing.
function(quor_check_sides owner kind)
    foreach(src IN LISTS ARGN)
        get_filename_component(path "${src}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        string(REGEX MATCH "(_host\\.[a-z]+|/port_host/|/side_host/)" host_mark "${path}")
        string(FIND "${path}" "${QUOR_IMAGE_DIR}/" in_image)
        if(kind STREQUAL "image" AND host_mark)
            message(FATAL_ERROR "${owner}: ${src} is host code; list it under HOST_SOURCES")
        elseif(kind STREQUAL "host" AND in_image EQUAL 0 AND NOT host_mark
               AND NOT path MATCHES "_test\\.cpp$")
            message(FATAL_ERROR "${owner}: host source ${src} sits in the image wing "
                                "without a host mark (*_host.cpp, port_host/)")
        endif()
    endforeach()
endfunction()

# quor_image_library(NAME SOURCES... [HOST_SOURCES ...] [CHIP_SOURCES ...]
#                    [LIBS ...] [HOST_LIBS ...])
# A library of image code: builds for the host and for the chip. HOST_* and
# CHIP_* name the side's port files (<module>_host.cpp, <module>_chip.cpp).
function(quor_image_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;HOST_SOURCES;CHIP_SOURCES;LIBS;HOST_LIBS" ${ARGN})
    quor_require_sources(${name} ${ARG_SOURCES} ${ARG_HOST_SOURCES} ${ARG_CHIP_SOURCES})
    quor_check_sides(${name} image ${ARG_SOURCES} ${ARG_CHIP_SOURCES})
    quor_check_sides(${name} host ${ARG_HOST_SOURCES})
    if(QUOR_HOST)
        add_library(${name} STATIC ${ARG_SOURCES} ${ARG_HOST_SOURCES})
        target_link_libraries(${name} PUBLIC quor_image_options ${ARG_LIBS} ${ARG_HOST_LIBS})
    else()
        add_library(${name} STATIC ${ARG_SOURCES} ${ARG_CHIP_SOURCES})
        target_link_libraries(${name} PUBLIC quor_image_options ${ARG_LIBS})
    endif()
endfunction()

# quor_image_cycle(NAME LIBS...)
# Image libraries that call each other both ways, as one INTERFACE target that
# links them as a re-scanned group. Link NAME, never its members one by one.
function(quor_image_cycle name)
    cmake_parse_arguments(ARG "" "" "LIBS;THEN" ${ARGN})
    string(JOIN "," members ${ARG_LIBS})
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE "$<LINK_GROUP:RESCAN,${members}>" ${ARG_THEN})
endfunction()

# quor_host_library(NAME SOURCES... [LIBS ...])
# Host-only code (simulator, device models, tools): exceptions and RTTI allowed.
function(quor_host_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    quor_require_sources(${name} ${ARG_SOURCES})
    quor_check_sides(${name} host ${ARG_SOURCES})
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
    quor_require_sources(${name} ${ARG_SOURCES})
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

