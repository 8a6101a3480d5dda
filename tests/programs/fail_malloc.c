/* Preloaded into a program under test: malloc and realloc succeed
   VORL_FAIL_MALLOC_AFTER times, then fail, wherever the program is, in a
   library included. Shows what each allocation failure ends in. */
#define _GNU_SOURCE
#include <stddef.h>
#include <stdlib.h>

extern void* __libc_malloc(size_t);
extern void* __libc_realloc(void*, size_t);

static long left = -1;

static int may_allocate(void) {
  if (left < 0) {
    const char* s = getenv("VORL_FAIL_MALLOC_AFTER");
    left = s != NULL ? atol(s) : 0x7fffffffffffffffL;
  }
  if (left == 0) return 0;
  --left;
  return 1;
}

void* malloc(size_t n) { return may_allocate() ? __libc_malloc(n) : NULL; }

void* realloc(void* p, size_t n) { return may_allocate() ? __libc_realloc(p, n) : NULL; }
