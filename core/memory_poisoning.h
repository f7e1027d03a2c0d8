#ifndef ORVEL_CORE_MEMORY_POISONING_H
#define ORVEL_CORE_MEMORY_POISONING_H

// Pools that keep freed blocks for reuse hide a use after free from the address sanitizer: they mark
// a block poisoned while it waits, and unpoisoned again when they hand it out or give it back.
// Without the sanitizer these do nothing.
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#define ORVEL_POISON_MEMORY(pointer, size) ASAN_POISON_MEMORY_REGION(pointer, size)
#define ORVEL_UNPOISON_MEMORY(pointer, size) ASAN_UNPOISON_MEMORY_REGION(pointer, size)
#define ORVEL_MEMORY_POISONING true
#else
#define ORVEL_POISON_MEMORY(pointer, size) ((void)(pointer), (void)(size))
#define ORVEL_UNPOISON_MEMORY(pointer, size) ((void)(pointer), (void)(size))
#define ORVEL_MEMORY_POISONING false
#endif

#endif
