/* Kernel test images on the emulated Cortex-M33 board: everything in the
 * 4 MiB SSRAM at its Secure alias, where the core fetches its vector table
 * after reset; the main stack at its top. */

ENTRY(qt_reset)

MEMORY
{
    SSRAM (rwx) : ORIGIN = 0x10000000, LENGTH = 0x400000
}

_estack = ORIGIN(SSRAM) + LENGTH(SSRAM);

SECTIONS
{
    .vectors ORIGIN(SSRAM) : { KEEP(*(.isr_vector)) } > SSRAM
    .text : { *(.text .text.*) KEEP(*(.init)) KEEP(*(.fini)) } > SSRAM
    .rodata : { *(.rodata .rodata.*) } > SSRAM
    .ARM.exidx : { *(.ARM.exidx*) } > SSRAM
    .init_array :
    {
        PROVIDE_HIDDEN(__init_array_start = .);
        KEEP(*(SORT(.init_array.*)))
        KEEP(*(.init_array*))
        PROVIDE_HIDDEN(__init_array_end = .);
    } > SSRAM
    .data : { . = ALIGN(4); *(.data .data.*) . = ALIGN(4); } > SSRAM
    .bss (NOLOAD) :
    {
        . = ALIGN(4);
        _sbss = .;
        *(.bss .bss.* COMMON)
        . = ALIGN(4);
        _ebss = .;
    } > SSRAM
    ASSERT(_ebss + 0x4000 <= _estack, "no room for the main stack")
}
