// DfuSe main-firmware files: the whole-file CRC, the header and suffix
// checks against the device, and the walk over targets and image elements
// that hands every page-sized block to a page task.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "lib/storage/storage.h"
#include "lib/toolbox/crc32_calc.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct __attribute__((packed)) {
    char szSignature[5];
    uint8_t bVersion;
    uint32_t DFUImageSize;
    uint8_t bTargets;
} DfuPrefix;

typedef struct __attribute__((packed)) {
    char szSignature[6];
    uint8_t bAlternateSetting;
    uint8_t bTargetNamed;
    uint8_t reserved[3];
    char szTargetName[255];
    uint32_t dwTargetSize;
    uint32_t dwNbElements;
} TargetPrefix;

typedef struct __attribute__((packed)) {
    uint32_t dwElementAddress;
    uint32_t dwElementSize;
} ImageElementHeader;

typedef struct __attribute__((packed)) {
    uint16_t bcdDevice;
    uint16_t idProduct;
    uint16_t idVendor;
    uint16_t bcdDFU;
    uint8_t ucDfuSignature_U;
    uint8_t ucDfuSignature_F;
    uint8_t ucDfuSignature_D;
    uint8_t bLength;
    uint32_t dwCRC;
} DfuSuffix;

typedef struct {
    uint16_t vendor;
    uint16_t product;
    uint16_t device;
} DfuValidationParams;

// One page-sized block from the page's start; false stops the element.
typedef bool (*DfuPageTaskCb)(uint8_t i_page, const uint8_t* update_block,
                              uint16_t update_block_len);
typedef void (*DfuPageTaskProgressCb)(uint8_t progress, void* context);
typedef bool (*DfuAddressValidationCb)(uint32_t address);

typedef struct {
    DfuPageTaskCb task_cb;
    DfuPageTaskProgressCb progress_cb;
    DfuAddressValidationCb address_cb;  // may be null
    void* context;
} DfuUpdateTask;

typedef enum {
    UpdateBlockResult_Unknown = 0,
    UpdateBlockResult_OK = 1,
    UpdateBlockResult_Skipped = 2,
    UpdateBlockResult_Failed = 3,
} DfuUpdateBlockResult;

// The CRC-32 of the whole file, stored CRC included, is 0xFFFFFFFF.
bool dfu_file_validate_crc(File* dfuf, FileCrcProgressCb progress_cb, void* context);
// Number of targets; 0 when the file is not for this device.
uint8_t dfu_file_validate_headers(File* dfuf, const DfuValidationParams* reference_params);
// False when an element failed; reading past the data ends the walk with true.
bool dfu_file_process_targets(const DfuUpdateTask* task, File* dfuf, const uint8_t n_targets);
// Every element the processing pass would hand to task_cb, checked before
// the first page is touched: page aligned, within the 8-bit page index, its
// data inside the file, and no page claimed by two elements. Elements the
// address check refuses are stepped over as processing does. False (logged):
// processing would fail part way, so nothing may be written.
bool dfu_file_validate_elements(const DfuUpdateTask* task, File* dfuf, uint8_t n_targets);
DfuUpdateBlockResult dfu_file_perform_task_for_update_pages(const DfuUpdateTask* task, File* dfuf,
                                                            const ImageElementHeader* header);

#ifdef __cplusplus
}
#endif
