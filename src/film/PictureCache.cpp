/*
 * Keeps pictures in a map by index beside a list of indices ordered by use; each entry stores its
 * own list position, so a hit or removal needs no search. The map, the list and bytes_ must change
 * together under the mutex, which shrinkTo() expects its caller to hold.
 */
#include "film/PictureCache.h"

#include <algorithm>

namespace tavo {

using Lock = std::lock_guard<std::mutex>;

void PictureCache::setBudget(qint64 budgetBytes) {
    Lock lock(mutex_);
    budget_ = budgetBytes;
    shrinkTo(budget_);
}

qint64 PictureCache::budget() const {
    Lock lock(mutex_);
    return budget_;
}

// Takes the lock only through budget(), as the mutex is not recursive. For 1920x1080 at 4 bytes a
// pixel, a budget of 100000000 and share 2 give 6.
int PictureCache::picturesFitting(QSize size, int share) const {
    const qint64 pictureBytes = std::max<qint64>(1, qint64(size.width()) * size.height() * 4);
    return int(budget() / std::max(1, share) / pictureBytes);
}

bool PictureCache::contains(int index) const {
    Lock lock(mutex_);
    return entries_.count(index) != 0;
}

QImage PictureCache::take(int index) {
    Lock lock(mutex_);
    const auto it = entries_.find(index);
    if (it == entries_.end())
        return {};
    uses_.splice(uses_.begin(), uses_, it->second.use);
    return it->second.picture;
}

void PictureCache::insert(int index, const QImage& picture) {
    const qint64 size = picture.sizeInBytes();
    Lock lock(mutex_);
    if (size > budget_)
        return;
    const auto it = entries_.find(index);
    if (it != entries_.end()) {
        bytes_ -= it->second.picture.sizeInBytes();
        uses_.erase(it->second.use);
        entries_.erase(it);
    }
    // Evicting before adding keeps bytes_ within budget_.
    shrinkTo(budget_ - size);
    uses_.push_front(index);
    entries_.emplace(index, Entry{picture, uses_.begin()});
    bytes_ += size;
}

void PictureCache::clear() {
    Lock lock(mutex_);
    entries_.clear();
    uses_.clear();
    bytes_ = 0;
}

void PictureCache::shrinkTo(qint64 bytes) {
    while (bytes_ > bytes && !uses_.empty()) {
        const auto it = entries_.find(uses_.back());
        bytes_ -= it->second.picture.sizeInBytes();
        entries_.erase(it);
        uses_.pop_back();
    }
}

} // namespace tavo
