/* Preloaded into the program by one test: the first draw of the random wiring waits until
   the test opens the FIFO that UNIONFIND_TEST_WIRING_GATE names, so that the test can see
   what the program has written before the wiring begins. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int rand(void) {
    static int waited = 0;
    static int (*next)(void) = NULL;
    if (!waited) {
        waited = 1;
        const char* gate = getenv("UNIONFIND_TEST_WIRING_GATE");
        const int fd = gate != NULL ? open(gate, O_RDONLY) : -1;
        if (fd >= 0) close(fd);
    }
    if (next == NULL) {
        void* found = dlsym(RTLD_NEXT, "rand");
        memcpy(&next, &found, sizeof next); /* a data pointer to a function's, as POSIX allows */
    }
    return next();
}
