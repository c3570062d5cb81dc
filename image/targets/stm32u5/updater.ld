/* The updater runs from RAM: the loader places the whole image at
 * 0x20000000 and jumps to Reset_Handler. Vector table first, then code,
 * read-only data, data and zero-initialised data; the heap follows and the
 * main stack grows down from the top of RAM. */

ENTRY(Reset_Handler)

MEMORY
{
    RAM (rwx) : ORIGIN = 0x20000000, LENGTH = 0x270000
}

_estack = ORIGIN(RAM) + LENGTH(RAM);
_Min_Stack_Size = 1024;
__heap_size__ = 0x1F8638;

/* Backup SRAM, home of the non-volatile record. */
__bkp_start__ = 0x40036400;
__bkp_size__ = 0x800;

SECTIONS
{
    /* quor_vector_table: SystemInit points VTOR at ORIGIN(RAM). */
    .isr_vector ORIGIN(RAM) :
    {
        KEEP(*(.isr_vector))
    } > RAM
    ASSERT(ADDR(.isr_vector) == ORIGIN(RAM) && SIZEOF(.isr_vector) > 0,
           "the vector table must open the image")

    .text :
    {
        . = ALIGN(4);
        *(.text .text.* .gnu.linkonce.t.*)
        *(.glue_7) *(.glue_7t) *(.vfp11_veneer) *(.v4_bx)
        KEEP(*(.init))
        KEEP(*(.fini))
        . = ALIGN(4);
    } > RAM

    .rodata :
    {
        . = ALIGN(4);
        *(.rodata .rodata.* .gnu.linkonce.r.*)
        . = ALIGN(4);
    } > RAM

    /* Unwind tables of the C library's objects; nothing unwinds. */
    .ARM.extab : { *(.ARM.extab* .gnu.linkonce.armextab.*) } > RAM
    .ARM.exidx :
    {
        __exidx_start = .;
        *(.ARM.exidx* .gnu.linkonce.armexidx.*)
        __exidx_end = .;
    } > RAM

    .preinit_array :
    {
        . = ALIGN(4);
        PROVIDE_HIDDEN(__preinit_array_start = .);
        KEEP(*(.preinit_array*))
        PROVIDE_HIDDEN(__preinit_array_end = .);
    } > RAM

    .init_array :
    {
        . = ALIGN(4);
        PROVIDE_HIDDEN(__init_array_start = .);
        KEEP(*(SORT(.init_array.*)))
        KEEP(*(.init_array*))
        PROVIDE_HIDDEN(__init_array_end = .);
    } > RAM

    .fini_array :
    {
        . = ALIGN(4);
        PROVIDE_HIDDEN(__fini_array_start = .);
        KEEP(*(SORT(.fini_array.*)))
        KEEP(*(.fini_array*))
        PROVIDE_HIDDEN(__fini_array_end = .);
    } > RAM

    /* Loaded where it runs: the start-up copy leaves it as it is. */
    .data :
    {
        . = ALIGN(4);
        _sdata = .;
        *(.data .data.* .gnu.linkonce.d.*)
        . = ALIGN(4);
        _edata = .;
    } > RAM
    _sidata = LOADADDR(.data);

    .bss (NOLOAD) :
    {
        . = ALIGN(4);
        _sbss = .;
        __bss_start__ = _sbss;
        *(.bss .bss.* .gnu.linkonce.b.*)
        *(COMMON)
        . = ALIGN(4);
        _ebss = .;
        __bss_end__ = _ebss;
    } > RAM

    /* The heap and the main stack are symbols, not sections: the loader has
     * nothing to place there, and arm-none-eabi-size then reports exactly
     * the image's code, data and zero-initialised data. */
    __heap_start__ = ALIGN(_ebss, 8);
    __heap_end__ = __heap_start__ + __heap_size__;
    _sstack = _estack - _Min_Stack_Size;
    __image_size__ = __heap_start__ - ORIGIN(RAM);

    ASSERT(__heap_end__ <= _sstack,
           "image too large: code, data and bss must leave __heap_size__ and _Min_Stack_Size below the top of RAM")

    .ARM.attributes 0 : { *(.ARM.attributes) }
}
