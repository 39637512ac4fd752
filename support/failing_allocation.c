/* Preloaded into a program by the tests: the allocation of 64 KiB or more whose turn
   UNIONFIND_TEST_FAILING_ALLOCATION names (0 for the first) fails, as when memory runs out
   there, so that a test can meet each large allocation of a run failing in turn. */
#include <errno.h>
#include <stddef.h>
#include <stdlib.h>

extern void* __libc_malloc(size_t size);

void* malloc(size_t size) {
    static long turn = -2; /* -2: not read yet; -1: none fails */
    if (size >= 65536) {
        if (turn == -2) {
            const char* text = getenv("UNIONFIND_TEST_FAILING_ALLOCATION");
            turn = text != NULL ? strtol(text, NULL, 10) : -1;
        }
        if (turn >= 0 && turn-- == 0) {
            errno = ENOMEM;
            return NULL;
        }
    }
    return __libc_malloc(size);
}
