#pragma once

// Marks memory a store holds for reuse as off limits in sanitizer builds: a
// block used after it was freed is still caught while the store keeps it.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SIEGE_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SIEGE_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SIEGE_POISON(p, n) ((void)(p), (void)(n))
#define SIEGE_UNPOISON(p, n) ((void)(p), (void)(n))
#endif
