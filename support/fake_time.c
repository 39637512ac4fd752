/* Preloaded into the program by the tests: the clock reads the second that
   UNIONFIND_TEST_TIME names, so that the random wiring is known in advance. */
#include <stdlib.h>
#include <time.h>

time_t time(time_t* t) {
    const char* text = getenv("UNIONFIND_TEST_TIME");
    const time_t now = text != NULL ? (time_t)strtoll(text, NULL, 10) : 0;
    if (t != NULL) *t = now;
    return now;
}
