# The image for the chip: quor_updater.elf, its map file and a size report,
# and the checks that it is an image for the chip (vector table at the start
# of RAM, no host facility inside).
#
# Also runs as a script, for the check (cmake -P):
#   -DELF=<elf> -DNM=<nm> -DOBJCOPY=<objcopy> [-DVECTORS=ON]

# Symbols that mean a host facility got into the image: threads, files,
# streams, exceptions and unwinding.
set(QUOR_IMAGE_FORBIDDEN_SYMBOLS
    "pthread_" "fopen" "fwrite" "fputs" "fprintf" "stdout" "stderr" "_impure_ptr" "_ZSt4cout"
    "_ZSt4cerr" "std::thread" "std::basic_ostream" "std::basic_istream" "std::ios_base"
    "iostream" "__cxa_throw" "__cxa_allocate_exception" "__cxa_begin_catch" "__gxx_personality"
    "_Unwind" "__register_frame")

if(CMAKE_SCRIPT_MODE_FILE)
    execute_process(COMMAND ${NM} -C ${ELF} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "nm failed on ${ELF}")
    endif()
    string(REPLACE "\n" ";" lines "${symbols}")
    set(found)
    foreach(line IN LISTS lines)
        foreach(bad IN LISTS QUOR_IMAGE_FORBIDDEN_SYMBOLS)
            string(FIND "${line}" "${bad}" at)
            if(NOT at EQUAL -1)
                list(APPEND found "${line}")
                break()
            endif()
        endforeach()
    endforeach()
    if(found)
        list(JOIN found "\n  " text)
        message(FATAL_ERROR "host symbols in ${ELF}:\n  ${text}")
    endif()
    if(VECTORS)
        # Entry 0 is the top of RAM (main stack), entry 1 the reset handler.
        set(table ${ELF}.isr_vector.bin)
        execute_process(COMMAND ${OBJCOPY} -O binary -j .isr_vector ${ELF} ${table}
                        RESULT_VARIABLE rc)
        file(READ ${table} hex HEX)
        string(SUBSTRING "${hex}" 0 16 head)
        string(REGEX MATCH "([0-9a-f]+) T Reset_Handler" reset "${symbols}")
        string(REGEX MATCH "([0-9a-f]+) R quor_vector_table" table_line "${symbols}")
        if(NOT table_line MATCHES "^20000000 ")
            message(FATAL_ERROR "vector table not at 0x20000000: '${table_line}'")
        endif()
        # Little-endian words: 0x20270000, then the handler's address with the
        # Thumb bit.
        string(SUBSTRING "${reset}" 0 8 reset_addr)
        math(EXPR reset_thumb "0x${reset_addr} | 1" OUTPUT_FORMAT HEXADECIMAL)
        string(SUBSTRING "${reset_thumb}" 2 -1 r)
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
    endif()
    message(STATUS "${ELF}: no host symbols")
    return()
endif()

if(NOT QUOR_TARGET_ARM)
    return()
endif()

set(QUOR_IMAGE_LINKER_SCRIPT ${CMAKE_SOURCE_DIR}/targets/stm32u5/updater.ld)
set(QUOR_IMAGE_ELF quor_updater.elf)

# The C library's allocation, assertion and formatting entry points end in
# the image's own heap, crash report and formatter.
set(QUOR_IMAGE_WRAPS _malloc_r _free_r _calloc_r _realloc_r __assert_func)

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
    -Wl,-Map=${CMAKE_BINARY_DIR}/quor_updater.map -Wl,--cref
    -Wl,--print-memory-usage)
target_link_libraries(${QUOR_IMAGE_ELF} PRIVATE quor_image_all)
add_custom_command(TARGET ${QUOR_IMAGE_ELF} POST_BUILD
    COMMAND ${CMAKE_SIZE} -A -x $<TARGET_FILE:${QUOR_IMAGE_ELF}>
    COMMAND ${CMAKE_SIZE} $<TARGET_FILE:${QUOR_IMAGE_ELF}>
    VERBATIM)

add_test(NAME image_no_host_symbols
         COMMAND ${CMAKE_COMMAND} -DELF=$<TARGET_FILE:${QUOR_IMAGE_ELF}> -DNM=${CMAKE_NM}
                 -DOBJCOPY=${CMAKE_OBJCOPY} -DVECTORS=ON -P ${CMAKE_CURRENT_LIST_FILE})

# The check itself must catch a host facility: an object that uses the
# host's files and threads fails it.
set(probe_src ${CMAKE_BINARY_DIR}/generated/image_host_symbol_probe.c)
file(WRITE ${probe_src}
     "#include <stdio.h>\nint pthread_create(void*, const void*, void* (*)(void*), void*);\n"
     "void probe(void) { fclose(fopen(\"x\", \"r\")); pthread_create(0, 0, 0, 0); }\n")
add_library(quor_image_host_symbol_probe OBJECT ${probe_src})
add_test(NAME image_no_host_symbols_catches_host_code
         COMMAND ${CMAKE_COMMAND} -DELF=$<TARGET_OBJECTS:quor_image_host_symbol_probe>
                 -DNM=${CMAKE_NM} -P ${CMAKE_CURRENT_LIST_FILE})
set_tests_properties(image_no_host_symbols_catches_host_code PROPERTIES
    PASS_REGULAR_EXPRESSION "host symbols in .*fopen.*pthread_create")
