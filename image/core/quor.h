// The core runtime in one include.
#pragma once

#include "core/check.h"
#include "core/core_defines.h"
#include "core/critical.h"
#include "core/event_flag.h"
#include "core/kernel.h"
#include "core/message_queue.h"
#include "core/mutex.h"
#include "core/semaphore.h"
#include "core/stream_buffer.h"
#include "core/thread.h"
