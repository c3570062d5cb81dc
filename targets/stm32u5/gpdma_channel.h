// GPDMA1 channel registers, for drivers that program their own channel.
#pragma once

#include <stdint.h>

#define QUOR_GPDMA1_BASE 0x40020000u
// Channel blocks start at offset 0x50 and lie 0x80 apart: channel 2 is at 0x40020150, and its CSR
// at 0x40020160. n is not range-checked.
#define QUOR_GPDMA_CH(n) (QUOR_GPDMA1_BASE + 0x50u + 0x80u * (n))
#define QUOR_GPDMA_CLBAR(n) (QUOR_GPDMA_CH(n) + 0x00u)
#define QUOR_GPDMA_CFCR(n) (QUOR_GPDMA_CH(n) + 0x0Cu)
#define QUOR_GPDMA_CSR(n) (QUOR_GPDMA_CH(n) + 0x10u)
#define QUOR_GPDMA_CCR(n) (QUOR_GPDMA_CH(n) + 0x14u)
#define QUOR_GPDMA_CTR1(n) (QUOR_GPDMA_CH(n) + 0x40u)
#define QUOR_GPDMA_CTR2(n) (QUOR_GPDMA_CH(n) + 0x44u)
#define QUOR_GPDMA_CBR1(n) (QUOR_GPDMA_CH(n) + 0x48u)
#define QUOR_GPDMA_CSAR(n) (QUOR_GPDMA_CH(n) + 0x4Cu)
#define QUOR_GPDMA_CDAR(n) (QUOR_GPDMA_CH(n) + 0x50u)
#define QUOR_GPDMA_CLLR(n) (QUOR_GPDMA_CH(n) + 0x7Cu)

#define QUOR_GPDMA_CSR_IDLEF (1u << 0)
#define QUOR_GPDMA_CSR_TCF (1u << 8)
#define QUOR_GPDMA_CSR_ERRORS (0x1Fu << 10)  // data transfer, update link, user setting, suspended, trigger overrun
// Flags are cleared by writing 1 here, at the same bit position they have in CSR.
#define QUOR_GPDMA_CFCR_TCF (1u << 8)
#define QUOR_GPDMA_CFCR_ALL (0x7Fu << 8)
#define QUOR_GPDMA_CCR_EN (1u << 0)
#define QUOR_GPDMA_CCR_RESET (1u << 1)
#define QUOR_GPDMA_CCR_SUSP (1u << 2)
#define QUOR_GPDMA_CCR_TCIE (1u << 8)
#define QUOR_GPDMA_CCR_LSM (1u << 16)
#define QUOR_GPDMA_CCR_PRIO_HIGH (3u << 22)  // high, low weight
#define QUOR_GPDMA_CTR1_SINC (1u << 3)
// The field holds the length minus one: 64 gives 63 << 4 = 0x3F0. n must be 1 to 64; 0 wraps round
// and spills into neighbouring fields.
#define QUOR_GPDMA_CTR1_SBL(n) (((uint32_t)(n) - 1u) << 4)
#define QUOR_GPDMA_CTR1_DBL(n) (((uint32_t)(n) - 1u) << 20)
#define QUOR_GPDMA_CTR1_DAP_PORT1 (1u << 30)
#define QUOR_GPDMA_CTR2_REQSEL(n) ((uint32_t)(n) & 0x7Fu)
#define QUOR_GPDMA_CTR2_DREQ (1u << 10)
#define QUOR_GPDMA_CTR2_BREQ (1u << 11)
#define QUOR_GPDMA_CTR2_TRIGM_SINGLE (3u << 14)  // one single/burst per trigger
#define QUOR_GPDMA_CTR2_TRIGSEL(n) (((uint32_t)(n) & 0x3Fu) << 16)
#define QUOR_GPDMA_CTR2_TRIGPOL_RISING (1u << 24)
#define QUOR_GPDMA_CTR2_TCEM_LLI (2u << 30)  // each list item
// The update bits choose which channel registers are reloaded from the next list item. An item in
// memory holds words only for the bits set, in this order.
#define QUOR_GPDMA_CLLR_UT1 (1u << 31)
#define QUOR_GPDMA_CLLR_UT2 (1u << 30)
#define QUOR_GPDMA_CLLR_UB1 (1u << 29)
#define QUOR_GPDMA_CLLR_USA (1u << 28)
#define QUOR_GPDMA_CLLR_UDA (1u << 27)
#define QUOR_GPDMA_CLLR_ULL (1u << 16)
// Keeps only the low 16 address bits, word aligned; the upper half comes from CLBAR. All items of
// a list must therefore share one 64 KB region.
#define QUOR_GPDMA_CLLR_LA(addr) ((uint32_t)(addr) & 0xFFFCu)
