// The update executor service: shows the update on both displays and
// turns the worker's progress reports into scene changes.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct UpdateExecutor UpdateExecutor;

// Service entry; the loop never ends, so this does not return.
int32_t update_executor_srv(void* arg);

UpdateExecutor* update_executor_alloc(void);
void update_executor_free(UpdateExecutor* executor);

// The worker's progress callback; runs in the worker thread.
void update_executor_task_on_progress(const char* status, uint8_t stage, uint8_t percent,
                                      void* context);

// Someone outside the update who follows every report the executor receives
// (the simulator's progress lines and summary, tests); it runs in the worker
// thread. NULL: none. Nothing in the image sets one.
typedef void (*UpdateExecutorObserver)(const char* status, uint8_t stage, uint8_t percent);
void update_executor_set_observer(UpdateExecutorObserver observer);

#ifdef __cplusplus
}
#endif
