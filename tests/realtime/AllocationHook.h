#pragma once

// Counts heap allocations and mutex locks made by the calling thread while it is inside a
// real-time section. The hooks replace malloc, the C++ allocation operators and
// pthread_mutex_lock for this test program only.
namespace AllocationHook
{
struct Counts
{
    long allocations = 0;
    long locks = 0;
};

void enterRealtime();
Counts leaveRealtime();
} // namespace AllocationHook
