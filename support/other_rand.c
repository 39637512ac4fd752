/* Preloaded into the program by the tests: a rand() and an srand() of their own, in front of
   the C library's. The program must wire with them, as it wires with whatever rand() it is
   given. UNIONFIND_TEST_OTHER_RAND says which: unset, the example generator of the C
   standard; "deaf", the same with an srand that does nothing, so that every draw spent before
   the wiring shows in it; "glibc-for-64", the C library's own draws for the first 64 after
   each srand, then the example generator's, so that a check of the first draws is fooled. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

static unsigned long next = 1;
static int since_srand = 0;

static const char* mode(void) {
    const char* text = getenv("UNIONFIND_TEST_OTHER_RAND");
    return text != NULL ? text : "";
}

void srand(unsigned int seed) {
    if (strcmp(mode(), "deaf") == 0) return;
    if (strcmp(mode(), "glibc-for-64") == 0) {
        void (*own)(unsigned int) = (void (*)(unsigned int))dlsym(RTLD_NEXT, "srand");
        own(seed);
    }
    next = seed;
    since_srand = 0;
}

int rand(void) {
    if (strcmp(mode(), "glibc-for-64") == 0 && since_srand < 64) {
        ++since_srand;
        int (*own)(void) = (int (*)(void))dlsym(RTLD_NEXT, "rand");
        return own();
    }
    next = next * 1103515245 + 12345;
    return (int)((next / 65536) % 32768);
}
