#pragma once

#include <QImage>
#include <QSize>
#include <memory>

namespace tavo {

// Memory for converted pictures of one size, reused once a picture is released. Fresh pages
// are costly to fault in one by one, so pictures live in large blocks that the kernel may back
// with huge pages, and a released picture's memory goes to the next one.
class PictureMemory {
public:
    // A new RGB32 image of `size`; its memory returns here when the last copy of the image is
    // gone, even after the PictureMemory itself was dropped. Null when memory is exhausted.
    static QImage allocate(const std::shared_ptr<PictureMemory>& memory);

    explicit PictureMemory(QSize size);
    ~PictureMemory();
    PictureMemory(const PictureMemory&) = delete;
    PictureMemory& operator=(const PictureMemory&) = delete;

    QSize size() const { return size_; }

private:
    struct Block;
    struct Lease;
    static void release(void* lease);
    unsigned char* takeSlot();

    QSize size_;
    qsizetype slotBytes_;
    std::vector<std::unique_ptr<Block>> blocks_;
    std::vector<unsigned char*> freeSlots_;
};

} // namespace tavo
