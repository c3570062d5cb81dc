# The image for the chip: quor_updater.elf, its map file, a size report
# against the RAM budget, and the checks that it is an image for the chip
# (vector table at the start of RAM, no host facility inside).
#
# Also runs as a script (cmake -P), with MODE:
#   MODE=size   -DELF= -DSIZE= -DNM= -DBUDGET= [-DTOP=n]  size report, fails over budget
#   MODE=check  -DELF= -DNM=                            no host symbols
#   MODE=vectors -DELF= -DREADELF= -DOBJCOPY=           vector table at 0x20000000

if(CMAKE_SCRIPT_MODE_FILE)
    cmake_policy(VERSION 3.25)
endif()

# A host facility in the image shows as one of these symbols (defined or
# referenced): threads, files, streams, exceptions and unwinding.
set(QUOR_IMAGE_FORBIDDEN_NAMES
    fopen fclose fread fwrite fseek ftell fflush fputs fputc fgets fprintf printf puts putchar
    getchar _fopen_r _fwrite_r _fputs_r _vfprintf_r _svfprintf_r __sfp __sinit
    __cxa_throw __cxa_rethrow __cxa_allocate_exception __cxa_begin_catch __cxa_end_catch
    __gxx_personality_v0 __register_frame_info)
set(QUOR_IMAGE_FORBIDDEN_PREFIXES
    pthread_ _Unwind_ __cxa_guard_
    # std::thread, std::ostream/istream/iostream, std::ios_base, cout/cerr,
    # file streams
    _ZNSt6thread _ZNSo _ZNSi _ZNSd _ZNSt8ios_base _ZSt4cout _ZSt4cerr _ZSt4clog
    _ZNSt13basic_filebuf _ZNSt14basic_ofstream _ZNSt14basic_ifstream)

function(quor_image_check_host_symbols elf nm)
    execute_process(COMMAND ${nm} ${elf} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "nm failed on ${elf}")
    endif()
    string(REPLACE "\n" ";" lines "${symbols}")
    set(found)
    foreach(line IN LISTS lines)
        # "<address> <type> <name>" or "         U <name>"
        if(NOT line MATCHES "([^ \t]+)$")
            continue()
        endif()
        set(name ${CMAKE_MATCH_1})
        if(name IN_LIST QUOR_IMAGE_FORBIDDEN_NAMES)
            list(APPEND found "${line}")
            continue()
        endif()
        foreach(prefix IN LISTS QUOR_IMAGE_FORBIDDEN_PREFIXES)
            string(FIND "${name}" "${prefix}" at)
            if(at EQUAL 0)
                list(APPEND found "${line}")
                break()
            endif()
        endforeach()
    endforeach()
    if(found)
        list(JOIN found "\n  " text)
        message(FATAL_ERROR "host symbols in ${elf}:\n  ${text}")
    endif()
    message(STATUS "${elf}: no host symbols")
endfunction()

# Vector table at 0x20000000, first in the image; entry 0 the top of RAM,
# entry 1 the reset handler (Thumb bit set), which is also the ELF entry.
function(quor_image_check_vectors elf readelf objcopy)
    execute_process(COMMAND ${readelf} -S -W ${elf} OUTPUT_VARIABLE sections RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "readelf failed on ${elf}")
    endif()
    if(NOT sections MATCHES "\\.isr_vector +PROGBITS +([0-9a-f]+)")
        message(FATAL_ERROR "${elf} has no .isr_vector section")
    endif()
    if(NOT CMAKE_MATCH_1 STREQUAL "20000000")
        message(FATAL_ERROR ".isr_vector at 0x${CMAKE_MATCH_1}, expected 0x20000000")
    endif()
    execute_process(COMMAND ${readelf} -s -W ${elf} OUTPUT_VARIABLE symtab)
    if(NOT symtab MATCHES "20000000 +[0-9]+ +OBJECT +GLOBAL +DEFAULT +[0-9]+ quor_vector_table")
        message(FATAL_ERROR "quor_vector_table is not the object at 0x20000000")
    endif()
    if(NOT symtab MATCHES " ([0-9a-f]+) +[0-9]+ +FUNC +GLOBAL +DEFAULT +[0-9]+ Reset_Handler\n")
        message(FATAL_ERROR "no Reset_Handler in ${elf}")
    endif()
    set(reset ${CMAKE_MATCH_1})  # readelf shows the Thumb bit already
    execute_process(COMMAND ${readelf} -h ${elf} OUTPUT_VARIABLE header)
    string(REGEX MATCH "Entry point address: +0x([0-9a-f]+)" entry_line "${header}")
    math(EXPR entry "0x${CMAKE_MATCH_1}" OUTPUT_FORMAT HEXADECIMAL)
    math(EXPR reset_value "0x${reset}" OUTPUT_FORMAT HEXADECIMAL)
    if(NOT entry EQUAL reset_value)
        message(FATAL_ERROR "ELF entry ${entry} is not Reset_Handler ${reset_value}")
    endif()

    set(table ${elf}.isr_vector.bin)
    execute_process(COMMAND ${objcopy} -O binary -j .isr_vector ${elf} ${table}
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "objcopy failed on ${elf}")
    endif()
    file(READ ${table} hex HEX)
    string(SUBSTRING "${hex}" 0 16 head)
    # Little-endian words.
    math(EXPR r "${reset_value}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${r}" 2 -1 r)
    string(LENGTH "${r}" len)
    while(len LESS 8)
        string(PREPEND r "0")
        math(EXPR len "${len} + 1")
    endwhile()
    string(SUBSTRING "${r}" 6 2 b0)
    string(SUBSTRING "${r}" 4 2 b1)
    string(SUBSTRING "${r}" 2 2 b2)
    string(SUBSTRING "${r}" 0 2 b3)
    string(TOLOWER "00002720${b0}${b1}${b2}${b3}" expected)
    if(NOT head STREQUAL expected)
        message(FATAL_ERROR "vector table starts with ${head}, expected ${expected}")
    endif()
    message(STATUS "${elf}: vector table at 0x20000000, reset handler ${reset_value}")
endfunction()

# Code, data and zero-initialised data against the room the memory map
# leaves below the heap; the biggest symbols, for whoever has to cut.
function(quor_image_size_report elf size nm budget top)
    execute_process(COMMAND ${size} -B -d ${elf} OUTPUT_VARIABLE berkeley RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "size failed on ${elf}")
    endif()
    string(REGEX MATCH "\n *([0-9]+)[ \t]+([0-9]+)[ \t]+([0-9]+)[ \t]+([0-9]+)" row "${berkeley}")
    set(text ${CMAKE_MATCH_1})
    set(data ${CMAKE_MATCH_2})
    set(bss ${CMAKE_MATCH_3})
    set(total ${CMAKE_MATCH_4})
    math(EXPR left "${budget} - ${total}")
    math(EXPR permille "${total} * 1000 / ${budget}")
    math(EXPR pct_int "${permille} / 10")
    math(EXPR pct_dec "${permille} % 10")
    message(STATUS "quor_updater.elf: text ${text} + data ${data} + bss ${bss} = ${total} bytes "
                   "of ${budget} below the heap (${pct_int}.${pct_dec}%), ${left} left")

    execute_process(COMMAND ${nm} -C -S --size-sort -r ${elf} OUTPUT_VARIABLE sorted)
    string(REPLACE "\n" ";" lines "${sorted}")
    set(shown 0)
    set(report "largest symbols (bytes, type, name):")
    foreach(line IN LISTS lines)
        if(shown EQUAL top)
            break()
        endif()
        if(line MATCHES "^[0-9a-f]+ ([0-9a-f]+) (.) (.*)$")
            math(EXPR bytes "0x${CMAKE_MATCH_1}")
            string(APPEND report "\n  ${bytes}\t${CMAKE_MATCH_2} ${CMAKE_MATCH_3}")
            math(EXPR shown "${shown} + 1")
        endif()
    endforeach()
    message(STATUS "${report}")
    if(total GREATER budget)
        math(EXPR over "${total} - ${budget}")
        message(FATAL_ERROR "quor_updater.elf is ${over} bytes over its budget of ${budget}")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
    if(MODE STREQUAL "size")
        if(NOT TOP)
            set(TOP 20)
        endif()
        quor_image_size_report(${ELF} ${SIZE} ${NM} ${BUDGET} ${TOP})
    elseif(MODE STREQUAL "check")
        quor_image_check_host_symbols(${ELF} ${NM})
    elseif(MODE STREQUAL "vectors")
        quor_image_check_vectors(${ELF} ${READELF} ${OBJCOPY})
    else()
        message(FATAL_ERROR "MODE must be size, check or vectors")
    endif()
    return()
endif()

if(NOT QUOR_TARGET_ARM)
    return()
endif()

set(QUOR_IMAGE_LINKER_SCRIPT ${QUOR_IMAGE_DIR}/targets/stm32u5/updater.ld)
set(QUOR_IMAGE_ELF quor_updater.elf)
# RAM 0x270000 less the heap (0x1F8638) and the minimal main stack (1024).
set(QUOR_IMAGE_BUDGET 488904)

# The C library's allocation, assertion and formatting entry points end in
# the image's own heap, crash report and formatter.
set(QUOR_IMAGE_WRAPS _malloc_r _free_r _calloc_r _realloc_r __assert_func sprintf snprintf
                     vsnprintf)

file(WRITE ${CMAKE_BINARY_DIR}/generated/image_elf_main.c
     "/* The image is its libraries; this unit only names the program. */\n")
add_executable(${QUOR_IMAGE_ELF} ${CMAKE_BINARY_DIR}/generated/image_elf_main.c)
set_target_properties(${QUOR_IMAGE_ELF} PROPERTIES SUFFIX "" LINK_DEPENDS
                                                            ${QUOR_IMAGE_LINKER_SCRIPT})
list(TRANSFORM QUOR_IMAGE_WRAPS PREPEND "-Wl,--wrap=" OUTPUT_VARIABLE wrap_options)
target_link_options(${QUOR_IMAGE_ELF} PRIVATE
    -T${QUOR_IMAGE_LINKER_SCRIPT}
    # The start-up objects sit in the hardware layer's library; nothing else
    # refers to them.
    -Wl,--undefined=Reset_Handler -Wl,--undefined=quor_vector_table
    ${wrap_options}
    -Wl,-Map=${CMAKE_BINARY_DIR}/quor_updater.map -Wl,--cref)
target_link_libraries(${QUOR_IMAGE_ELF} PRIVATE quor_startup)
add_custom_command(TARGET ${QUOR_IMAGE_ELF} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DMODE=size -DELF=$<TARGET_FILE:${QUOR_IMAGE_ELF}>
            -DSIZE=${CMAKE_SIZE} -DNM=${CMAKE_NM} -DBUDGET=${QUOR_IMAGE_BUDGET} -DTOP=20
            -P ${CMAKE_CURRENT_LIST_FILE}
    VERBATIM)

add_test(NAME image_no_host_symbols
         COMMAND ${CMAKE_COMMAND} -DMODE=check -DELF=$<TARGET_FILE:${QUOR_IMAGE_ELF}>
                 -DNM=${CMAKE_NM} -P ${CMAKE_CURRENT_LIST_FILE})
add_test(NAME image_vector_table
         COMMAND ${CMAKE_COMMAND} -DMODE=vectors -DELF=$<TARGET_FILE:${QUOR_IMAGE_ELF}>
                 -DREADELF=${CMAKE_READELF} -DOBJCOPY=${CMAKE_OBJCOPY}
                 -P ${CMAKE_CURRENT_LIST_FILE})

# The check itself must catch a host facility: an object that uses the
# host's files and threads fails it.
set(probe_src ${CMAKE_BINARY_DIR}/generated/image_host_symbol_probe.c)
file(WRITE ${probe_src}
     "#include <stdio.h>\nint pthread_create(void*, const void*, void* (*)(void*), void*);\n"
     "void probe(void) { fclose(fopen(\"x\", \"r\")); pthread_create(0, 0, 0, 0); }\n")
add_library(quor_image_host_symbol_probe OBJECT ${probe_src})
add_test(NAME image_no_host_symbols_catches_host_code
         COMMAND ${CMAKE_COMMAND} -DMODE=check -DELF=$<TARGET_OBJECTS:quor_image_host_symbol_probe>
                 -DNM=${CMAKE_NM} -P ${CMAKE_CURRENT_LIST_FILE})
set_tests_properties(image_no_host_symbols_catches_host_code PROPERTIES
    PASS_REGULAR_EXPRESSION "host symbols in.*fclose.*fopen.*pthread_create")

# ... and the size report must refuse an image over its budget.
add_test(NAME image_size_budget_refuses_overflow
         COMMAND ${CMAKE_COMMAND} -DMODE=size -DELF=$<TARGET_FILE:${QUOR_IMAGE_ELF}>
                 -DSIZE=${CMAKE_SIZE} -DNM=${CMAKE_NM} -DBUDGET=1024 -DTOP=1
                 -P ${CMAKE_CURRENT_LIST_FILE})
set_tests_properties(image_size_budget_refuses_overflow PROPERTIES
    PASS_REGULAR_EXPRESSION "bytes over its budget of 1024")
