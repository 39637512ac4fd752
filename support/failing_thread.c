/* Preloaded into a program by the tests: the thread creation whose turn
   UNIONFIND_TEST_FAILING_THREAD names (0 for the first) fails with EAGAIN, as when the process
   may make no more threads; given "count", none fails, and the creations are counted on
   standard error as the program ends, so that a test knows the turns there are. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef int (*Create)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

static long created = 0;

static void tell_count(void) {
    fprintf(stderr, "threads created: %ld\n", created);
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                   void* argument) {
    static Create real = NULL;
    static long turn = -2; /* -2: not read yet; -1: none fails */
    if (real == NULL) real = (Create)dlsym(RTLD_NEXT, "pthread_create");
    if (turn == -2) {
        const char* text = getenv("UNIONFIND_TEST_FAILING_THREAD");
        turn = -1;
        if (text != NULL && strcmp(text, "count") == 0) {
            atexit(tell_count);
        } else if (text != NULL) {
            turn = strtol(text, NULL, 10);
        }
    }
    ++created;
    if (turn >= 0 && turn-- == 0) return EAGAIN;
    return real(thread, attributes, start, argument);
}
