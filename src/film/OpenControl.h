#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace tavo {

// Shared between an open that runs on a worker thread and the thread waiting for it: the waiting
// side may cancel, the opening side tells how far it has read.
struct OpenControl {
    std::atomic<bool> cancelled{false};
    std::atomic<int> permille{0}; // of the film's bytes read so far

    void reportRead(int64_t done, int64_t total) {
        if (total > 0 && done >= 0)
            permille.store(int(std::min<int64_t>(1000, done * 1000 / total)),
                           std::memory_order_relaxed);
    }
};

} // namespace tavo
