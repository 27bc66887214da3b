/*
 * Counts, per thread, the heap allocations and mutex locks made between enterRealtime and
 * leaveRealtime by replacing malloc, calloc, realloc, posix_memalign, the C++ new and delete
 * operators and pthread_mutex_lock for the whole test program. Each replacement records the call
 * when the thread's flag is set and then forwards to glibc's own allocator or to the next
 * pthread_mutex_lock found by dlsym.
 */
#include "tests/realtime/AllocationHook.h"

#include <cerrno>
#include <cstdlib>
#include <new>
#include <dlfcn.h>
#include <pthread.h>

extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);
}

namespace
{
using MutexLock = int (*) (pthread_mutex_t*);
// Looked up with RTLD_NEXT during static initialisation so the override below forwards to the real
// lock instead of calling itself.
MutexLock realMutexLock = (MutexLock) dlsym (RTLD_NEXT, "pthread_mutex_lock");

// Thread-local, so work on other threads never reaches these counts.
thread_local bool inRealtime = false;
thread_local AllocationHook::Counts counts;

void noteAllocation()
{
    if (inRealtime)
        ++counts.allocations;
}
} // namespace

extern "C"
{
void* malloc (size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* pointer, size_t size)
{
    noteAllocation();
    return __libc_realloc (pointer, size);
}

// Releases are not counted; only acquisitions are.
void free (void* pointer) { __libc_free (pointer); }

int posix_memalign (void** result, size_t alignment, size_t size)
{
    noteAllocation();
    *result = __libc_memalign (alignment, size);
    // On failure *result is left null and ENOMEM returned.
    return *result != nullptr ? 0 : ENOMEM;
}

int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    if (inRealtime)
        ++counts.locks;
    return realMutexLock (mutex);
}
}

void* operator new (size_t size)
{
    noteAllocation();
    // A zero-byte request takes one byte, so the result is never null; failure throws
    // std::bad_alloc.
    if (auto* p = __libc_malloc (size > 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

// Forwards to operator new, so an array allocation counts once.
void* operator new[] (size_t size) { return operator new (size); }
void* operator new (size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (size > 0 ? size : 1);
}
void* operator new[] (size_t size, const std::nothrow_t& tag) noexcept { return operator new (size, tag); }
void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
void operator delete (void* p, size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, size_t) noexcept { __libc_free (p); }

namespace AllocationHook
{
void enterRealtime()
{
    // Reset on entry so leaveRealtime reports only this section.
    counts = {};
    inRealtime = true;
}

Counts leaveRealtime()
{
    inRealtime = false;
    return counts;
}
} // namespace AllocationHook
