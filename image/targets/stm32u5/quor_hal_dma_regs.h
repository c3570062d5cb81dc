// GPDMA1 registers, for drivers that program a channel they were given.
#pragma once

#include <stdint.h>

#define QUOR_GPDMA1_BASE 0x40020000u
#define QUOR_GPDMA_MISR (QUOR_GPDMA1_BASE + 0x0Cu)
#define QUOR_GPDMA_CH(n) (QUOR_GPDMA1_BASE + 0x50u + 0x80u * (uint32_t)(n))

// Offsets from QUOR_GPDMA_CH(n).
#define QUOR_GPDMA_CLBAR 0x00u
#define QUOR_GPDMA_CFCR 0x0Cu
#define QUOR_GPDMA_CSR 0x10u
#define QUOR_GPDMA_CCR 0x14u
#define QUOR_GPDMA_CTR1 0x40u
#define QUOR_GPDMA_CTR2 0x44u
#define QUOR_GPDMA_CBR1 0x48u
#define QUOR_GPDMA_CSAR 0x4Cu
#define QUOR_GPDMA_CDAR 0x50u
#define QUOR_GPDMA_CTR3 0x54u  // channels 12..15
#define QUOR_GPDMA_CBR2 0x58u  // channels 12..15
#define QUOR_GPDMA_CLLR 0x7Cu

// CSR flags; CFCR clears them at the same positions.
#define QUOR_GPDMA_SR_IDLEF (1u << 0)
#define QUOR_GPDMA_SR_TCF (1u << 8)
#define QUOR_GPDMA_SR_HTF (1u << 9)
#define QUOR_GPDMA_SR_DTEF (1u << 10)
#define QUOR_GPDMA_SR_ULEF (1u << 11)
#define QUOR_GPDMA_SR_USEF (1u << 12)
#define QUOR_GPDMA_SR_SUSPF (1u << 13)
#define QUOR_GPDMA_SR_TOF (1u << 14)
#define QUOR_GPDMA_SR_ALL 0x7F00u

// CCR.
#define QUOR_GPDMA_CR_EN (1u << 0)
#define QUOR_GPDMA_CR_RESET (1u << 1)
#define QUOR_GPDMA_CR_SUSP (1u << 2)
#define QUOR_GPDMA_CR_TCIE (1u << 8)
#define QUOR_GPDMA_CR_HTIE (1u << 9)
#define QUOR_GPDMA_CR_DTEIE (1u << 10)
#define QUOR_GPDMA_CR_ULEIE (1u << 11)
#define QUOR_GPDMA_CR_USEIE (1u << 12)
#define QUOR_GPDMA_CR_SUSPIE (1u << 13)
#define QUOR_GPDMA_CR_TOIE (1u << 14)
#define QUOR_GPDMA_CR_LSM (1u << 16)                 // link step mode: one item, then idle
#define QUOR_GPDMA_CR_PRIO(p) ((uint32_t)(p) << 22)  // 0 low .. 3 high

// CTR1: widths are log2 of the byte count; burst lengths are beats - 1.
#define QUOR_GPDMA_TR1_SDW(w) ((uint32_t)(w) << 0)
#define QUOR_GPDMA_TR1_SINC (1u << 3)
#define QUOR_GPDMA_TR1_SBL(b) ((uint32_t)(b) << 4)
#define QUOR_GPDMA_TR1_DDW(w) ((uint32_t)(w) << 16)
#define QUOR_GPDMA_TR1_DINC (1u << 19)
#define QUOR_GPDMA_TR1_DBL(b) ((uint32_t)(b) << 20)

// CTR2.
#define QUOR_GPDMA_TR2_REQSEL(r) ((uint32_t)(r) << 0)
#define QUOR_GPDMA_TR2_SWREQ (1u << 9)  // memory to memory, no request line
#define QUOR_GPDMA_TR2_DREQ (1u << 10)  // the request comes from the destination
#define QUOR_GPDMA_TR2_BREQ (1u << 11)  // one request moves a whole block
#define QUOR_GPDMA_TR2_TRIGM(m) ((uint32_t)(m) << 14)
#define QUOR_GPDMA_TRIGM_BLOCK 0u
#define QUOR_GPDMA_TRIGM_REPEATED_BLOCK 1u
#define QUOR_GPDMA_TRIGM_LLI 2u
#define QUOR_GPDMA_TRIGM_BURST 3u
#define QUOR_GPDMA_TR2_TRIGSEL(t) ((uint32_t)(t) << 16)
#define QUOR_GPDMA_TR2_TRIGPOL(p) ((uint32_t)(p) << 24)  // 0 none, 1 rising, 2 falling
#define QUOR_GPDMA_TR2_TCEM(m) ((uint32_t)(m) << 30)
#define QUOR_GPDMA_TCEM_BLOCK 0u
#define QUOR_GPDMA_TCEM_REPEATED_BLOCK 1u
#define QUOR_GPDMA_TCEM_EACH_LLI 2u
#define QUOR_GPDMA_TCEM_LAST_LLI 3u

// CBR1: bytes of the block.
#define QUOR_GPDMA_BR1_BNDT_MASK 0xFFFFu

// CLLR: which registers the next item updates, and its address within the
// 64 KiB page that CLBAR names.
#define QUOR_GPDMA_LLR_UT1 (1u << 31)
#define QUOR_GPDMA_LLR_UT2 (1u << 30)
#define QUOR_GPDMA_LLR_UB1 (1u << 29)
#define QUOR_GPDMA_LLR_USA (1u << 28)
#define QUOR_GPDMA_LLR_UDA (1u << 27)
#define QUOR_GPDMA_LLR_UT3 (1u << 26)
#define QUOR_GPDMA_LLR_UB2 (1u << 25)
#define QUOR_GPDMA_LLR_ULL (1u << 16)
#define QUOR_GPDMA_LLR_LA_MASK 0xFFFCu

// Hardware request lines (CTR2.REQSEL) of the peripherals on this board.
#define QUOR_GPDMA_REQ_SPI1_RX 6u
#define QUOR_GPDMA_REQ_SPI1_TX 7u
#define QUOR_GPDMA_REQ_SPI2_RX 8u
#define QUOR_GPDMA_REQ_SPI2_TX 9u
#define QUOR_GPDMA_REQ_SAI1_A 36u
#define QUOR_GPDMA_REQ_OCTOSPI1 40u
