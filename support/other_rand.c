/* Preloaded into the program by one test: a rand() and an srand() of their own, in front of
   the C library's, the example generator of the C standard. The program must wire with them,
   as it wires with whatever rand() it is given. */
#include <stdlib.h>

static unsigned long next = 1;

void srand(unsigned int seed) {
    next = seed;
}

int rand(void) {
    next = next * 1103515245 + 12345;
    return (int)((next / 65536) % 32768);
}
