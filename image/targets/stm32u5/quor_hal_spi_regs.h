// SPI1/SPI2 registers and the bits of their settings, for the bus layer and
// for drivers that run SPI2 from DMA.
#pragma once

#include <stdint.h>

#define QUOR_SPI1_BASE 0x40013000u
#define QUOR_SPI2_BASE 0x40003800u

// Offsets, to be added to one of the bases above.
#define QUOR_SPI_CR1 0x00u
#define QUOR_SPI_CR2 0x04u
#define QUOR_SPI_CFG1 0x08u
#define QUOR_SPI_CFG2 0x0Cu
#define QUOR_SPI_IER 0x10u
#define QUOR_SPI_SR 0x14u
#define QUOR_SPI_IFCR 0x18u
#define QUOR_SPI_TXDR 0x20u
#define QUOR_SPI_RXDR 0x30u
#define QUOR_SPI_CRCPOLY 0x40u

#define QUOR_SPI_CR1_SPE (1u << 0)
// Takes effect only once SPE is set, so it needs a later write of its own.
#define QUOR_SPI_CR1_CSTART (1u << 9)
#define QUOR_SPI_CR1_CSUSP (1u << 10)
#define QUOR_SPI_CR1_HDDIR (1u << 11)
#define QUOR_SPI_CR1_SSI (1u << 12)

#define QUOR_SPI_CFG1_DSIZE_MASK 0x1Fu  // bits per frame - 1
#define QUOR_SPI_CFG1_FTHLV_MASK (0xFu << 5)
#define QUOR_SPI_CFG1_RXDMAEN (1u << 14)
#define QUOR_SPI_CFG1_TXDMAEN (1u << 15)
#define QUOR_SPI_CFG1_CRCEN (1u << 22)
// MBR 0 divides by 2 and MBR 2 by 8, so a 160 MHz kernel clock with MBR 2 gives 20 MHz.
#define QUOR_SPI_CFG1_MBR_SHIFT 28u  // divider 2 << MBR
#define QUOR_SPI_CFG1_MBR_MASK (7u << 28)

#define QUOR_SPI_CFG2_COMM_SHIFT 17u
#define QUOR_SPI_CFG2_COMM_MASK (3u << 17)
#define QUOR_SPI_CFG2_MASTER (1u << 22)
#define QUOR_SPI_CFG2_LSBFRST (1u << 23)
#define QUOR_SPI_CFG2_CPHA (1u << 24)
#define QUOR_SPI_CFG2_CPOL (1u << 25)
#define QUOR_SPI_CFG2_SSM (1u << 26)
#define QUOR_SPI_CFG2_SSIOP (1u << 28)

#define QUOR_SPI_SR_RXP (1u << 0)
// Room in the FIFO for more data; TXC below is the one that tells when the last frame has left the
// wire.
#define QUOR_SPI_SR_TXP (1u << 1)
#define QUOR_SPI_SR_EOT (1u << 3)
#define QUOR_SPI_SR_OVR (1u << 6)
#define QUOR_SPI_SR_MODF (1u << 9)
#define QUOR_SPI_SR_TXC (1u << 12)

// Writing 1 clears the flag at the same position in SR; zero bits leave theirs alone.
#define QUOR_SPI_IFCR_OVRC (1u << 6)
#define QUOR_SPI_IFCR_MODFC (1u << 9)
