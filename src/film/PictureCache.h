#pragma once

#include <QImage>
#include <list>
#include <mutex>
#include <unordered_map>

namespace tavo {

// Converted pictures by frame index, within a memory budget; the least recently used go first.
// Safe to use from several threads.
class PictureCache {
public:
    explicit PictureCache(qint64 budgetBytes) : budget_(budgetBytes) {}

    void setBudget(qint64 budgetBytes);
    qint64 budget() const;
    // How many pictures of `size` fit into 1/`share` of the budget.
    int picturesFitting(QSize size, int share) const;

    bool contains(int index) const;
    // The picture, marked as just used; a null image when it is not held.
    QImage take(int index);
    // Stores the picture as the most recently used one and drops old ones beyond the budget.
    void insert(int index, const QImage& picture);
    void clear();

private:
    struct Entry {
        QImage picture;
        std::list<int>::iterator use;
    };
    void shrinkTo(qint64 bytes);

    mutable std::mutex mutex_;
    qint64 budget_;
    qint64 bytes_ = 0;
    std::list<int> uses_; // front: most recently used
    std::unordered_map<int, Entry> entries_;
};

} // namespace tavo
