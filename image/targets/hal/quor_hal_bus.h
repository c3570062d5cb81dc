// Peripheral bus clocks and resets.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    // AHB1
    QuorHalBusAHB1_GRP1 = 0,
    QuorHalBusGPDMA1,
    QuorHalBusCORDIC,
    QuorHalBusFMAC,
    QuorHalBusMDF1,
    QuorHalBusFLASH,
    QuorHalBusCRC,
    QuorHalBusTSC,
    QuorHalBusRAMCFG,
    QuorHalBusDMA2D,
    QuorHalBusGTZC1,
    QuorHalBusBKPSRAM,
    QuorHalBusICACHE1,
    QuorHalBusDCACHE1,
    QuorHalBusSRAM1,
    // AHB2, first register
    QuorHalBusAHB2_GRP1 = 15,
    QuorHalBusGPIOA,
    QuorHalBusGPIOB,
    QuorHalBusGPIOC,
    QuorHalBusGPIOD,
    QuorHalBusGPIOE,
    QuorHalBusGPIOF,
    QuorHalBusGPIOG,
    QuorHalBusGPIOH,
    QuorHalBusGPIOI,
    QuorHalBusGPIOJ,
    QuorHalBusADC12,
    QuorHalBusDCMI_PSSI,
    QuorHalBusOTG_HS,
    QuorHalBusUSBHS,
    QuorHalBusUSBPHY,
    QuorHalBusRNG,
    QuorHalBusPKA,
    QuorHalBusOCTOSPIM,
    QuorHalBusOTFDEC1,
    QuorHalBusSDMMC1,
    QuorHalBusSDMMC2,
    QuorHalBusSRAM2,
    QuorHalBusSRAM3,
    // AHB3
    QuorHalBusAHB3_GRP1 = 39,
    QuorHalBusLPGPIO1,
    QuorHalBusPWR,
    QuorHalBusADC4,
    QuorHalBusDAC1,
    QuorHalBusLPDMA1,
    QuorHalBusADF1,
    QuorHalBusGTZC2,
    QuorHalBusSRAM4,
    // AHB2, second register
    QuorHalBusAHB2_GRP2 = 48,
    QuorHalBusFSMC,
    QuorHalBusOCTOSPI1,
    QuorHalBusOCTOSPI2,
    QuorHalBusHSPI1,
    QuorHalBusSRAM5,
    // APB1, first register
    QuorHalBusAPB1_GRP1 = 54,
    QuorHalBusTIM2,
    QuorHalBusTIM3,
    QuorHalBusTIM4,
    QuorHalBusTIM5,
    QuorHalBusTIM6,
    QuorHalBusTIM7,
    QuorHalBusWWDG,
    QuorHalBusSPI2,
    QuorHalBusUSART2,
    QuorHalBusUSART3,
    QuorHalBusUART4,
    QuorHalBusUART5,
    QuorHalBusI2C1,
    QuorHalBusI2C2,
    QuorHalBusCRS,
    QuorHalBusUSART6,
    // APB1, second register
    QuorHalBusAPB1_GRP2 = 71,
    QuorHalBusI2C4,
    QuorHalBusLPTIM2,
    QuorHalBusFDCAN1,
    QuorHalBusUCPD1,
    QuorHalBusI2C5,
    QuorHalBusI2C6,
    // APB2
    QuorHalBusAPB2_GRP1 = 78,
    QuorHalBusTIM1,
    QuorHalBusSPI1,
    QuorHalBusTIM8,
    QuorHalBusUSART1,
    QuorHalBusTIM15,
    QuorHalBusTIM16,
    QuorHalBusTIM17,
    QuorHalBusSAI1,
    QuorHalBusSAI2,
    // APB3
    QuorHalBusAPB3_GRP1 = 88,
    QuorHalBusSYSCFG,
    QuorHalBusSPI3,
    QuorHalBusLPUART1,
    QuorHalBusI2C3,
    QuorHalBusLPTIM1,
    QuorHalBusLPTIM3,
    QuorHalBusLPTIM4,
    QuorHalBusOPAMP,
    QuorHalBusCOMP,
    QuorHalBusVREF,
    QuorHalBusRTCAPB,

    QuorHalBusMAX = 100,
} QuorHalBus;

// Per id, the peripheral's bit(s) in its group's enable register (and, where
// the peripheral has them, the same bits in the reset register). Zero: the
// operations do nothing.
extern const uint32_t quor_hal_bus[QuorHalBusMAX];

// Every APB peripheral into reset with its clock off (AHB left as it is).
void quor_hal_bus_init_early(void);
// Every APB clock on and every APB reset released, as the chip left them.
void quor_hal_bus_deinit_early(void);
// Clock on (read back before use), reset released. An APB peripheral must be
// disabled and held in reset first (checked).
void quor_hal_bus_enable(QuorHalBus bus);
// Reset asserted, clock off. An APB peripheral must be enabled first (checked).
void quor_hal_bus_disable(QuorHalBus bus);
// Reset pulse, clock untouched. Checked as for disable.
void quor_hal_bus_reset(QuorHalBus bus);

#ifdef __cplusplus
}
#endif
