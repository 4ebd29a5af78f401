#include "film/PictureCache.h"

namespace tavo {

void PictureCache::setBudget(qint64 budgetBytes) {
    budget_ = budgetBytes;
    shrinkTo(budget_);
}

QImage PictureCache::take(int index) {
    const auto it = entries_.find(index);
    if (it == entries_.end())
        return {};
    uses_.splice(uses_.begin(), uses_, it->second.use);
    return it->second.picture;
}

void PictureCache::insert(int index, const QImage& picture) {
    const qint64 size = picture.sizeInBytes();
    if (size > budget_)
        return;
    const auto it = entries_.find(index);
    if (it != entries_.end()) {
        bytes_ -= it->second.picture.sizeInBytes();
        uses_.erase(it->second.use);
        entries_.erase(it);
    }
    shrinkTo(budget_ - size);
    uses_.push_front(index);
    entries_.emplace(index, Entry{picture, uses_.begin()});
    bytes_ += size;
}

void PictureCache::clear() {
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
