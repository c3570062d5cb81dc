// Doubly linked kernel lists. Sorted insertion keeps equal values in arrival
// order, which is what makes wake-ups of equal tasks first come, first served.
#include "platform/rtos/kernel_internal.h"

namespace rtos_impl {

// Links nodes supplied by the caller into lists, without allocating. A node's container names the
// list it is in: both insertions assert that it is null and then set it, and removal clears it, so
// a node must be initialised before its first insertion and removed before the next. Nothing here
// locks, so callers must keep others off the list meanwhile.
void list_init(List* list) {
    list->head = nullptr;
    list->tail = nullptr;
    list->count = 0;
}

void list_item_init(ListItem* item, void* owner) {
    item->next = nullptr;
    item->prev = nullptr;
    item->value = 0;
    item->owner = owner;
    item->container = nullptr;
}

void list_push_back(List* list, ListItem* item) {
    RTOS_ASSERT(item->container == nullptr);
    item->next = nullptr;
    item->prev = list->tail;
    if (list->tail != nullptr) {
        list->tail->next = item;
    } else {
        list->head = item;
    }
    list->tail = item;
    item->container = list;
    list->count++;
}

void list_insert_sorted(List* list, ListItem* item) {
    RTOS_ASSERT(item->container == nullptr);
    ListItem* after = list->tail;
    // Searches back from the tail for the last value not greater: 5 put into 3, 5, 9 lands behind
    // the existing 5. Null means the item becomes the head.
    while (after != nullptr && after->value > item->value) {
        after = after->prev;
    }
    item->prev = after;
    item->next = after != nullptr ? after->next : list->head;
    if (item->next != nullptr) {
        item->next->prev = item;
    } else {
        list->tail = item;
    }
    if (after != nullptr) {
        after->next = item;
    } else {
        list->head = item;
    }
    item->container = list;
    list->count++;
}

void list_remove(ListItem* item) {
    List* list = item->container;
    // Removing an item that is in no list does nothing, so a repeated removal leaves count alone.
    if (list == nullptr) {
        return;
    }
    if (item->prev != nullptr) {
        item->prev->next = item->next;
    } else {
        list->head = item->next;
    }
    if (item->next != nullptr) {
        item->next->prev = item->prev;
    } else {
        list->tail = item->prev;
    }
    item->next = nullptr;
    item->prev = nullptr;
    item->container = nullptr;
    list->count--;
}

}  // namespace rtos_impl
