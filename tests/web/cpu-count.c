/* Preloaded into Chromium by browser-test.mjs when the test may use fewer CPUs than the
 * machine has (CI pins it with taskset): the CPU count a program asks sysconf for becomes
 * the count it may run on, as on a machine that has only those. SwiftShader sizes its
 * worker pool from this count; Mesa's llvmpipe on the native side already counts the
 * allowed CPUs. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <sched.h>
#include <unistd.h>

long sysconf(int name) {
  static long (*next)(int);
  if (!next) next = (long (*)(int))dlsym(RTLD_NEXT, "sysconf");
  if (name == _SC_NPROCESSORS_ONLN || name == _SC_NPROCESSORS_CONF) {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) return CPU_COUNT(&allowed);
  }
  return next(name);
}
