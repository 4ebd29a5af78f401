#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavo {

// A film's fingerprints in order (of its pictures, or of its packets), with the places where
// each one occurs.
class FingerprintSequence {
public:
    void append(uint64_t print) {
        places_[print].push_back(int(prints_.size()));
        prints_.push_back(print);
    }
    int size() const { return int(prints_.size()); }
    uint64_t at(int place) const { return prints_[size_t(place)]; }
    // Every place of `print`, in order; null when it does not occur.
    const std::vector<int>* placesOf(uint64_t print) const {
        const auto it = places_.find(print);
        return it == places_.end() ? nullptr : &it->second;
    }

private:
    std::vector<uint64_t> prints_;
    std::unordered_map<uint64_t, std::vector<int>> places_;
};

// Follows items (decoded pictures, packets) through a known fingerprint sequence. While it knows
// where it stands it counts along; after a jump it holds the items back until the run of their
// fingerprints fits one place only, or fits several and has grown long enough that the place
// nearest the one the jump aimed at is taken.
template <typename Item> class RunLocator {
public:
    struct Placed {
        int place;
        Item item;
    };

    explicit RunLocator(const FingerprintSequence& sequence) : sequence_(sequence) {}

    bool located() const { return located_; }
    int last() const { return last_; }

    void lose() { located_ = false; }
    // The items jumped to somewhere near `expected`; nothing held so far belongs to the new run.
    void jumpedNear(int expected) {
        located_ = false;
        forgetHeld();
        expected_ = expected;
    }
    // The next item is the one at place `first`.
    void startAt(int first) {
        forgetHeld();
        located_ = true;
        last_ = first - 1;
        expected_ = first;
    }

    // Takes the next item. Appends to `out` the items whose place this made known, in order; an
    // item that fits nowhere (damaged, or cut by the jump) is dropped.
    void offer(uint64_t print, Item item, std::vector<Placed>& out) {
        const int count = sequence_.size();
        if (located_) {
            const int next = last_ + 1;
            if (next < count && sequence_.at(next) == print) {
                place(next, std::move(item), out);
                return;
            }
            located_ = false; // lost the thread: find out anew where the run stands
        }
        if (!held_.empty()) {
            const int offset = int(held_.size());
            std::vector<int> still;
            for (int c : candidates_)
                if (c + offset < count && sequence_.at(c + offset) == print)
                    still.push_back(c);
            if (still.empty())
                held_.clear(); // the held items were damaged ones that happened to match
            else
                candidates_.swap(still);
        }
        if (held_.empty()) {
            const std::vector<int>* matches = sequence_.placesOf(print);
            if (!matches)
                return;
            candidates_ = *matches;
        }
        held_.push_back(std::move(item));
        if (candidates_.size() == 1 || int(held_.size()) >= kMaxHeld)
            release(out);
    }

    // No item follows: the held ones go to their likeliest place.
    void finish(std::vector<Placed>& out) {
        if (!held_.empty())
            release(out);
        located_ = false;
    }

private:
    // Items held back while the run after a jump is still ambiguous.
    static constexpr int kMaxHeld = 32;

    void place(int at, Item item, std::vector<Placed>& out) {
        located_ = true;
        last_ = at;
        out.push_back({at, std::move(item)});
    }

    // Of several places the held run fits, the one nearest the jump's aim is the likeliest.
    void release(std::vector<Placed>& out) {
        const int first =
            *std::min_element(candidates_.begin(), candidates_.end(), [this](int a, int b) {
                return std::abs(a - expected_) < std::abs(b - expected_);
            });
        std::vector<Item> run;
        run.swap(held_);
        for (size_t i = 0; i < run.size(); ++i)
            place(first + int(i), std::move(run[i]), out);
        candidates_.clear();
    }

    void forgetHeld() {
        held_.clear();
        candidates_.clear();
    }

    const FingerprintSequence& sequence_;
    bool located_ = false;
    int last_ = -1;
    int expected_ = 0;
    std::vector<Item> held_;
    std::vector<int> candidates_;
};

} // namespace tavo
