/*
 * Hands out image memory from a free list of equal slots cut from large mapped blocks. An image
 * carries a lease as its cleanup argument; when the last copy goes, Qt calls release(), which puts
 * the slot back for the next allocate(). Blocks are unmapped only with the whole pool, and one
 * process-wide mutex guards the free lists.
 */
#include "film/PictureMemory.h"

#include <mutex>
#include <sys/mman.h>
#include <vector>

namespace tavo {
namespace {

constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kBlockBytes = size_t(32) << 20;

// Pictures may be released on any thread that drops the last copy.
std::mutex& poolMutex() {
    static std::mutex m;
    return m;
}

} // namespace

struct PictureMemory::Block {
    void* base = MAP_FAILED;
    size_t bytes = 0;
    ~Block() {
        if (base != MAP_FAILED)
            munmap(base, bytes);
    }
};

// The shared pointer keeps the pool, and so the mapping under the pixels, alive as long as an
// image uses the slot.
struct PictureMemory::Lease {
    std::shared_ptr<PictureMemory> memory;
    unsigned char* slot;
};

// Four bytes per pixel, rounded up to a multiple of 64: a 5 x 5 picture needs 100 bytes and takes
// 128.
PictureMemory::PictureMemory(QSize size)
    : size_(size), slotBytes_((qsizetype(size.width()) * size.height() * 4 + 63) & ~qsizetype(63)) {
}

PictureMemory::~PictureMemory() = default;

// The caller must hold poolMutex().
unsigned char* PictureMemory::takeSlot() {
    if (freeSlots_.empty()) {
        // 1920 x 1080 pictures take 8294400 bytes, so a block holds 4; a picture larger than a
        // block still gets one slot.
        const size_t slotCount = std::max<size_t>(1, kBlockBytes / size_t(slotBytes_));
        const size_t wanted = slotCount * size_t(slotBytes_);
        auto block = std::make_unique<Block>();
        // Over-allocate by one huge page so the usable part can start on a huge-page boundary.
        block->bytes = wanted + kHugePage;
        block->base =
            mmap(nullptr, block->bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block->base == MAP_FAILED)
            return nullptr;
        // Rounding up moves the start by less than one huge page, which the extra page in the
        // mapping covers.
        auto* start = reinterpret_cast<unsigned char*>(
            (reinterpret_cast<uintptr_t>(block->base) + kHugePage - 1) & ~uintptr_t(kHugePage - 1));
        // Only a hint: the block works with ordinary pages too, so the result does not matter.
        madvise(start, wanted, MADV_HUGEPAGE);
        // Pushed from last to first, so that the slots are taken from the back in rising address
        // order.
        for (size_t i = slotCount; i-- > 0;)
            freeSlots_.push_back(start + i * size_t(slotBytes_));
        blocks_.push_back(std::move(block));
    }
    unsigned char* slot = freeSlots_.back();
    freeSlots_.pop_back();
    return slot;
}

QImage PictureMemory::allocate(const std::shared_ptr<PictureMemory>& memory) {
    unsigned char* slot = nullptr;
    {
        std::lock_guard<std::mutex> lock(poolMutex());
        slot = memory->takeSlot();
    }
    if (!slot)
        return {};
    auto* lease = new Lease{memory, slot};
    const QSize s = memory->size_;
    return QImage(slot, s.width(), s.height(), qsizetype(s.width()) * 4, QImage::Format_RGB32,
                  &PictureMemory::release, lease);
}

void PictureMemory::release(void* leasePointer) {
    auto* lease = static_cast<Lease*>(leasePointer);
    std::shared_ptr<PictureMemory> memory;
    {
        std::lock_guard<std::mutex> lock(poolMutex());
        lease->memory->freeSlots_.push_back(lease->slot);
        memory.swap(lease->memory); // dropped outside the lock: it may free the blocks
    }
    delete lease;
}

} // namespace tavo
