#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace tavo {

class PictureCache;
class PictureFinder;

// Decodes the pictures that are likely to be asked for next on a worker thread, into the kept
// pictures, so that the next step in the same direction is served from memory.
//
// The decoder has one owner at a time: whoever holds the decoder lock. The worker takes it for
// one picture's work at a time; a request that needs the decoder makes the worker let go after
// the picture it is decoding (takeDecoder()) and goes on from where the decoder stands, so no
// picture is decoded twice.
class DecodeAhead {
public:
    DecodeAhead(PictureFinder& finder, std::mutex& decoderLock, PictureCache& kept,
                int pictureCount);
    ~DecodeAhead();
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // After picture `shown`: decode up to `count` pictures beyond it in `direction` (+1 or -1)
    // that are not kept yet, none before `notBefore` when going forward. Replaces what was
    // asked for before; the worker starts once requests have settled for a moment.
    void schedule(int shown, int direction, int count, int notBefore);
    // Makes the worker let go of the decoder after the picture it is decoding, and returns the
    // decoder's lock, held. The task asked for so far is outdated from now on: the one who
    // takes the decoder asks for the next.
    std::unique_lock<std::mutex> takeDecoder();
    // The same for a moment's use: afterwards the worker goes on with its task.
    std::unique_lock<std::mutex> borrowDecoder();
    // The last picture the worker could not decode, or -1.
    int failedPicture() const { return failed_.load(); }

    // For tests that order the worker's steps: called on the worker with the picture it is
    // about to take the decoder for, and with -1 when it has done or given up a task. Set it
    // before the first schedule().
    void setWorkerHook(std::function<void(int picture)> hook) { hook_ = std::move(hook); }

private:
    struct Task {
        int shown = 0;
        int direction = 1;
        int count = 0;
        int notBefore = 0;
        uint64_t generation = 0;
    };
    void run();
    bool waitForTask(Task& task);
    void work(const Task& task);

    PictureFinder& finder_;
    std::mutex& decoderLock_;
    PictureCache& kept_;
    const int pictureCount_;

    std::mutex mutex_; // guards task_ and quit_
    std::condition_variable wake_;
    Task task_;
    bool quit_ = false;
    std::atomic<uint64_t> generation_{0};
    std::atomic<bool> yield_{false};
    std::atomic<int> failed_{-1};
    std::function<void(int)> hook_;
    std::thread thread_;
};

} // namespace tavo
