/* The start-up baseline: a process that prints one line and exits. */
#include <stdio.h>

int main(void) {
    puts("hello");
    return 0;
}
