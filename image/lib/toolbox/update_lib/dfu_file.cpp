#include "lib/toolbox/update_lib/dfu_file.h"

#include <string.h>

#include "core/check.h"
#include "core/log.h"
#include "core/memmgr.h"
#include "targets/hal/quor_hal_flash.h"

#define TAG "DfuFile"

#define DFU_SIGNATURE "DfuSe"
#define DFU_VERSION 1u
#define DFU_SUFFIX_LENGTH 16u
#define DFU_BCD_DFU 0x011Au
#define DFU_PAGE_ALIGN_MASK 0x1FFFu
// Page indices travel as 8 bits.
#define DFU_LAST_PAGE 255

static_assert(sizeof(DfuPrefix) == 11, "DfuSe prefix layout");
static_assert(sizeof(TargetPrefix) == 274, "DfuSe target prefix layout");
static_assert(sizeof(ImageElementHeader) == 8, "DfuSe element header layout");
static_assert(sizeof(DfuSuffix) == DFU_SUFFIX_LENGTH, "DFU suffix layout");

static bool dfu_read_exact(File* file, void* out, size_t size) {
    return storage_file_read(file, out, size) == size;
}

// Targets and elements are read only up to the suffix: the suffix is never
// taken for element data or for a header.
static size_t dfu_read_image(File* file, void* out, size_t size) {
    const uint64_t file_size = storage_file_size(file);
    const uint64_t end = file_size >= DFU_SUFFIX_LENGTH ? file_size - DFU_SUFFIX_LENGTH : 0;
    const uint64_t at = storage_file_tell(file);
    const uint64_t left = at < end ? end - at : 0;
    if (size > left) {
        size = (size_t)left;
    }
    return size != 0 ? storage_file_read(file, out, size) : 0;
}

static bool dfu_read_image_exact(File* file, void* out, size_t size) {
    return dfu_read_image(file, out, size) == size;
}

bool dfu_file_validate_crc(File* dfuf, FileCrcProgressCb progress_cb, void* context) {
    return crc32_calc_file(dfuf, progress_cb, context) == 0xFFFFFFFFu;
}

uint8_t dfu_file_validate_headers(File* dfuf, const DfuValidationParams* reference_params) {
    quor_assert(reference_params);
    if (!storage_file_is_open(dfuf) || !storage_file_seek(dfuf, 0, true)) {
        return 0;
    }
    const uint64_t size = storage_file_size(dfuf);
    DfuPrefix prefix;
    if (size < DFU_SUFFIX_LENGTH || !dfu_read_exact(dfuf, &prefix, sizeof prefix)) {
        return 0;
    }
    if (memcmp(prefix.szSignature, DFU_SIGNATURE, sizeof prefix.szSignature) != 0 ||
        prefix.bVersion != DFU_VERSION || prefix.DFUImageSize != size - DFU_SUFFIX_LENGTH) {
        return 0;
    }
    DfuSuffix suffix;
    if (!storage_file_seek(dfuf, (uint32_t)(size - DFU_SUFFIX_LENGTH), true) ||
        !dfu_read_exact(dfuf, &suffix, sizeof suffix)) {
        return 0;
    }
    if (suffix.bLength != DFU_SUFFIX_LENGTH || suffix.bcdDFU != DFU_BCD_DFU ||
        suffix.idVendor != reference_params->vendor ||
        suffix.idProduct != reference_params->product ||
        suffix.bcdDevice != reference_params->device) {
        return 0;
    }
    return prefix.bTargets;
}

static void dfu_progress(const DfuUpdateTask* task, uint8_t progress) {
    if (task->progress_cb != NULL) {
        task->progress_cb(progress, task->context);
    }
}

// The page of the element's last byte can be reached with an 8-bit index.
static bool dfu_element_within_page_range(uint32_t address, uint32_t size) {
    if (size == 0) {
        return true;
    }
    int16_t last = quor_hal_flash_get_page_number(address + (size - 1u));
    int16_t first = quor_hal_flash_get_page_number(address);
    return first >= 0 && last >= 0 && last <= DFU_LAST_PAGE;
}

DfuUpdateBlockResult dfu_file_perform_task_for_update_pages(const DfuUpdateTask* task, File* dfuf,
                                                            const ImageElementHeader* header) {
    quor_assert(task);
    quor_assert(header);
    const uint32_t address = header->dwElementAddress;
    const uint32_t size = header->dwElementSize;
    dfu_progress(task, 0);

    if (address & DFU_PAGE_ALIGN_MASK) {
        return UpdateBlockResult_Failed;
    }
    // An end past 4 GiB would wrap into the flash: such an element is outside.
    const bool end_wraps = (uint64_t)address + size > 0xFFFFFFFFull;
    if (task->address_cb != NULL &&
        (end_wraps || !task->address_cb(address) || !task->address_cb(address + size))) {
        storage_file_seek(dfuf, size, false);
        dfu_progress(task, 100);
        QUOR_LOG_W(TAG,
                   "Update task address callback failed for element at 0x%08lX, size %lu, skipping",
                   (unsigned long)address, (unsigned long)size);
        return UpdateBlockResult_Skipped;
    }
    // Pages past the 8-bit index cannot be written; taking the element in
    // part would leave an incomplete firmware behind.
    if (!dfu_element_within_page_range(address, size)) {
        QUOR_LOG_E(TAG, "Element at 0x%08lX, size %lu reaches beyond page %d",
                   (unsigned long)address, (unsigned long)size, DFU_LAST_PAGE);
        return UpdateBlockResult_Failed;
    }

    const uint32_t page_size = quor_hal_flash_get_page_size();
    uint8_t* block = (uint8_t*)malloc(page_size);
    QUOR_LOG_D(TAG, "Processing update element at 0x%08lX, size %lu", (unsigned long)address,
               (unsigned long)size);
    uint32_t offset = 0;
    while (offset < size) {
        const uint32_t want = size - offset < page_size ? size - offset : page_size;
        const size_t got = dfu_read_image(dfuf, block, want);
        // A short block would put the rest of the page at the next page's
        // start: the element ends here.
        if (got != want) {
            break;
        }
        const int16_t page = quor_hal_flash_get_page_number(address + offset);
        if (page < 0 || page > DFU_LAST_PAGE) {
            break;
        }
        if (!task->task_cb((uint8_t)page, block, (uint16_t)got)) {
            break;
        }
        offset += (uint32_t)got;
        dfu_progress(task, (uint8_t)((uint64_t)offset * 100u / size));
    }
    free(block);
    return offset == size ? UpdateBlockResult_OK : UpdateBlockResult_Failed;
}

bool dfu_file_process_targets(const DfuUpdateTask* task, File* dfuf, const uint8_t n_targets) {
    quor_assert(task);
    if (!storage_file_seek(dfuf, sizeof(DfuPrefix), true)) {
        return false;
    }
    for (uint8_t target = 0; target < n_targets; target++) {
        TargetPrefix prefix;
        if (!dfu_read_image_exact(dfuf, &prefix, sizeof prefix)) {
            return true;
        }
        for (uint32_t element = 0; element < prefix.dwNbElements; element++) {
            ImageElementHeader header;
            if (!dfu_read_image_exact(dfuf, &header, sizeof header)) {
                return true;
            }
            if (dfu_file_perform_task_for_update_pages(task, dfuf, &header) ==
                UpdateBlockResult_Failed) {
                return false;
            }
        }
    }
    return true;
}

// One element for dfu_file_validate_elements; pages marks the pages taken.
static bool dfu_validate_element(const DfuUpdateTask* task, File* dfuf,
                                 const ImageElementHeader* header, uint8_t* pages) {
    const uint32_t address = header->dwElementAddress;
    const uint32_t size = header->dwElementSize;
    if (address & DFU_PAGE_ALIGN_MASK) {
        QUOR_LOG_E(TAG, "Element at 0x%08lX is not page aligned", (unsigned long)address);
        return false;
    }
    const bool end_wraps = (uint64_t)address + size > 0xFFFFFFFFull;
    const bool skipped = task->address_cb != NULL && (end_wraps || !task->address_cb(address) ||
                                                      !task->address_cb(address + size));
    if (!skipped) {
        if (!dfu_element_within_page_range(address, size)) {
            QUOR_LOG_E(TAG, "Element at 0x%08lX, size %lu reaches beyond page %d",
                       (unsigned long)address, (unsigned long)size, DFU_LAST_PAGE);
            return false;
        }
        const uint64_t file_size = storage_file_size(dfuf);
        const uint64_t end = file_size >= DFU_SUFFIX_LENGTH ? file_size - DFU_SUFFIX_LENGTH : 0;
        if (storage_file_tell(dfuf) + size > end) {
            QUOR_LOG_E(TAG, "Element at 0x%08lX, size %lu is longer than the file",
                       (unsigned long)address, (unsigned long)size);
            return false;
        }
        if (size != 0) {
            const int16_t first = quor_hal_flash_get_page_number(address);
            const int16_t last = quor_hal_flash_get_page_number(address + (size - 1u));
            for (int16_t page = first; page <= last; page++) {
                if (pages[page / 8] & (1u << (page % 8))) {
                    QUOR_LOG_E(TAG, "Element at 0x%08lX, size %lu overlaps page %d",
                               (unsigned long)address, (unsigned long)size, page);
                    return false;
                }
                pages[page / 8] |= (uint8_t)(1u << (page % 8));
            }
        }
    }
    if (size != 0) {
        storage_file_seek(dfuf, size, false);  // as processing steps over it
    }
    return true;
}

bool dfu_file_validate_elements(const DfuUpdateTask* task, File* dfuf, uint8_t n_targets) {
    quor_assert(task);
    if (!storage_file_seek(dfuf, sizeof(DfuPrefix), true)) {
        return false;
    }
    uint8_t pages[(DFU_LAST_PAGE + 1) / 8];
    memset(pages, 0, sizeof pages);
    bool ok = true;
    for (uint8_t target = 0; ok && target < n_targets; target++) {
        TargetPrefix prefix;
        if (!dfu_read_image_exact(dfuf, &prefix, sizeof prefix)) {
            break;
        }
        for (uint32_t element = 0; ok && element < prefix.dwNbElements; element++) {
            ImageElementHeader header;
            if (!dfu_read_image_exact(dfuf, &header, sizeof header)) {
                // Processing ends here too, with the elements before it.
                return true;
            }
            ok = dfu_validate_element(task, dfuf, &header, pages);
        }
    }
    return ok;
}
