// Register addresses and bits of the STM32U5 core and system blocks that the
// hardware layer touches. Peripheral drivers keep their own register maps.
#pragma once

#include <stdint.h>

// Cortex-M33 system control space.
#define QUOR_SCS_DEMCR 0xE000EDFCu
#define QUOR_SCS_DEMCR_TRCENA (1u << 24)
#define QUOR_SCS_DEMCR_MON_EN (1u << 16)
#define QUOR_SCS_DHCSR 0xE000EDF0u
#define QUOR_SCS_DHCSR_C_DEBUGEN (1u << 0)
#define QUOR_SCB_AIRCR 0xE000ED0Cu
#define QUOR_SCB_AIRCR_VECTKEY (0x05FAu << 16)
#define QUOR_SCB_AIRCR_PRIGROUP_MASK (7u << 8)
#define QUOR_SCB_AIRCR_SYSRESETREQ (1u << 2)
#define QUOR_SCB_VTOR 0xE000ED08u
#define QUOR_SCB_CPACR 0xE000ED88u

#define QUOR_DWT_CTRL 0xE0001000u
#define QUOR_DWT_CTRL_CYCCNTENA (1u << 0)
#define QUOR_DWT_CYCCNT 0xE0001004u

#define QUOR_SYST_CSR 0xE000E010u
#define QUOR_SYST_CSR_ENABLE (1u << 0)
#define QUOR_SYST_CSR_TICKINT (1u << 1)
#define QUOR_SYST_CSR_CLKSOURCE (1u << 2)
#define QUOR_SYST_RVR 0xE000E014u
#define QUOR_SYST_CVR 0xE000E018u

// Debug support: keep the debug interface alive in Stop and Standby.
#define QUOR_DBGMCU_CR 0xE0044004u
#define QUOR_DBGMCU_CR_DBG_STOP (1u << 1)
#define QUOR_DBGMCU_CR_DBG_STANDBY (1u << 2)

// Power controller (non-secure alias).
#define QUOR_PWR_BASE 0x46020800u
#define QUOR_PWR_VOSR (QUOR_PWR_BASE + 0x0Cu)
#define QUOR_PWR_VOSR_USBBOOSTRDY (1u << 13)
#define QUOR_PWR_VOSR_BOOSTRDY (1u << 14)
#define QUOR_PWR_VOSR_VOSRDY (1u << 15)
#define QUOR_PWR_VOSR_VOS_MASK (3u << 16)
#define QUOR_PWR_VOSR_VOS_RANGE1 (3u << 16)
#define QUOR_PWR_VOSR_BOOSTEN (1u << 18)
#define QUOR_PWR_VOSR_USBPWREN (1u << 19)
#define QUOR_PWR_VOSR_USBBOOSTEN (1u << 20)
#define QUOR_PWR_SVMCR (QUOR_PWR_BASE + 0x10u)
#define QUOR_PWR_SVMCR_USV (1u << 28)
#define QUOR_PWR_SVMCR_IO2SV (1u << 29)
#define QUOR_PWR_BDCR1 (QUOR_PWR_BASE + 0x20u)
#define QUOR_PWR_BDCR1_BREN (1u << 0)
#define QUOR_PWR_DBPR (QUOR_PWR_BASE + 0x28u)
#define QUOR_PWR_DBPR_DBP (1u << 0)
#define QUOR_PWR_UCPDR (QUOR_PWR_BASE + 0x2Cu)
#define QUOR_PWR_UCPDR_DBDIS (1u << 0)

// Flash interface: wait states and prefetch.
#define QUOR_FLASH_ACR 0x40022000u
#define QUOR_FLASH_ACR_LATENCY_MASK 0xFu
#define QUOR_FLASH_ACR_PRFTEN (1u << 8)

// Instruction cache.
#define QUOR_ICACHE_CR 0x40030400u
#define QUOR_ICACHE_CR_EN (1u << 0)
#define QUOR_ICACHE_CR_CACHEINV (1u << 1)
#define QUOR_ICACHE_CR_WAYSEL (1u << 2)
#define QUOR_ICACHE_SR 0x40030404u
#define QUOR_ICACHE_SR_BUSYF (1u << 0)

// Interrupt controller: enable-clear and pending-clear banks.
#define QUOR_NVIC_ICER0 0xE000E180u
#define QUOR_NVIC_ICPR0 0xE000E280u

// Backup SRAM: the non-volatile record lives at its start.
#define QUOR_BKPSRAM_BASE 0x40036400u
#define QUOR_BKPSRAM_SIZE 0x800u

// Memory protection unit (Armv8-M).
#define QUOR_MPU_CTRL 0xE000ED94u
#define QUOR_MPU_CTRL_ENABLE (1u << 0)
#define QUOR_MPU_CTRL_PRIVDEFENA (1u << 2)
#define QUOR_MPU_RNR 0xE000ED98u
#define QUOR_MPU_RBAR 0xE000ED9Cu
#define QUOR_MPU_RLAR 0xE000EDA0u
#define QUOR_MPU_RLAR_EN (1u << 0)
#define QUOR_MPU_MAIR0 0xE000EDC0u
