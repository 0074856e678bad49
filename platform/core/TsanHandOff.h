#pragma once
// Hand-overs between threads through Qt's event queue, whose lock
// ThreadSanitizer cannot see (Qt is not instrumented): what the poster
// wrote before handOver is what the receiver reads after takeOver.
#if defined(__SANITIZE_THREAD__)
#define VELMORA_TSAN_ANNOTATIONS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMORA_TSAN_ANNOTATIONS 1
#endif
#endif

#ifdef VELMORA_TSAN_ANNOTATIONS
extern "C" void __tsan_acquire(void *address);
extern "C" void __tsan_release(void *address);
#endif

namespace platform {

// Before the post of `token` (the event) by the posting thread.
inline void handOver([[maybe_unused]] void *token)
{
#ifdef VELMORA_TSAN_ANNOTATIONS
    __tsan_release(token);
#endif
}

// When the receiving thread takes `token`, before it reads what came with it.
inline void takeOver([[maybe_unused]] void *token)
{
#ifdef VELMORA_TSAN_ANNOTATIONS
    __tsan_acquire(token);
#endif
}

} // namespace platform
