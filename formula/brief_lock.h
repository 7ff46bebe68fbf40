#pragma once

// Taking a mutex that is held only for a moment (a catalogue lookup, a
// plug-in message): try it for a few microseconds before sleeping on it.
// Kernels of a report grid or a stock filter on several threads meet on the
// engine's global locks many times per stock, and waking a sleeping thread
// costs far more than such a wait.

#include <thread>

namespace calvex {

template <typename Mutex>
void lockBriefly(Mutex& m) {
    // Tries spaced out more and more, so waiting threads do not keep taking
    // the lock's cache line from the thread that holds it.
    for (int spins = 16; spins <= 4096; spins *= 2) {
        if (m.try_lock())
            return;
        for (int k = 0; k < spins; ++k) {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
    }
    for (int i = 0; i < 16; ++i) {
        if (m.try_lock())
            return;
        std::this_thread::yield();
    }
    m.lock();
}

// A scoped lock taken with lockBriefly.
template <typename Mutex>
class BriefLock {
public:
    explicit BriefLock(Mutex& m) : m_mutex(m) { lockBriefly(m_mutex); }
    ~BriefLock() { m_mutex.unlock(); }
    BriefLock(const BriefLock&) = delete;
    BriefLock& operator=(const BriefLock&) = delete;

private:
    Mutex& m_mutex;
};

}  // namespace calvex
