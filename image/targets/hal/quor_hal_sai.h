// Audio: SAI1 block A as the transmitting master of a two-slot, 16-bit,
// I2S-framed stream near 44.1 kHz, fed by a GPDMA channel. Configured at
// start-up and left disabled; the board's start-up holds the NS4168
// amplifier behind it off and keeps its driver in ns4168.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct NS4168 NS4168;

typedef enum {
    QuorHalSaiEventHalfTransfer = 0,
    QuorHalSaiEventTransferComplete = 1,
} QuorHalSaiEvent;

typedef enum {
    QuorHalSaiPinDriverPeripheral = 0,
    QuorHalSaiPinDriverManual = 1,
} QuorHalSaiPinDriver;

// Runs in interrupt context.
typedef void (*QuorHalSaiCallback)(QuorHalSaiEvent event, void* context);

typedef struct {
    QuorHalSaiCallback callback;
    void* callback_context;
    uint32_t dma_channel;
    uint32_t dma_data_ptr;
    uint32_t dma_data_size;
    NS4168* ns4168;
} QuorHalSai;

extern QuorHalSai quor_hal_sai;

// Main start-up, after the interrupts. False (logged) when block A would not
// disable; start-up goes on without audio.
bool quor_hal_sai_init(void);
void quor_hal_sai_init_pins(QuorHalSaiPinDriver driver);
// Clears block A's enable and waits about 4 ms for it to stop.
bool quor_hal_sai_disable(void);

#ifdef __cplusplus
}
#endif
