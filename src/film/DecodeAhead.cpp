#include "film/DecodeAhead.h"

#include "film/PictureCache.h"
#include "film/PictureFinder.h"

#include <chrono>
#include <exception>

namespace tavo {
namespace {

// Requests that come faster than this (a dragged slider, a held key) start no work ahead: it
// would be thrown away by the next request, and would make that one wait.
constexpr std::chrono::milliseconds kSettle{5};

} // namespace

DecodeAhead::DecodeAhead(PictureFinder& finder, std::mutex& decoderLock, PictureCache& kept,
                         int pictureCount)
    : finder_(finder), decoderLock_(decoderLock), kept_(kept), pictureCount_(pictureCount),
      thread_([this] { run(); }) {}

DecodeAhead::~DecodeAhead() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    yield_ = true;
    wake_.notify_all();
    thread_.join();
}

void DecodeAhead::schedule(int shown, int direction, int count, int notBefore) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        task_ = {shown, direction, count, notBefore, generation_.load() + 1};
        generation_ = task_.generation;
    }
    failed_ = -1;
    wake_.notify_all();
}

std::unique_lock<std::mutex> DecodeAhead::takeDecoder() {
    // Outdated before the decoder is let go again, or a worker waiting for it would decode one
    // more picture of the old task before the next is asked for, and keep that one waiting.
    ++generation_;
    return borrowDecoder();
}

std::unique_lock<std::mutex> DecodeAhead::borrowDecoder() {
    yield_ = true;
    std::unique_lock<std::mutex> decoder(decoderLock_);
    yield_ = false;
    return decoder;
}

// Waits for a new task and lets requests settle: each newer one within the settling time
// restarts the wait. False when the worker is to end.
bool DecodeAhead::waitForTask(Task& task) {
    std::unique_lock<std::mutex> lock(mutex_);
    const uint64_t done = task.generation;
    wake_.wait(lock, [&] { return quit_ || task_.generation != done; });
    for (;;) {
        if (quit_)
            return false;
        task = task_;
        const bool newer = wake_.wait_for(
            lock, kSettle, [&] { return quit_ || task_.generation != task.generation; });
        if (!newer)
            return true;
    }
}

void DecodeAhead::run() {
    Task task;
    while (waitForTask(task)) {
        work(task);
        if (hook_)
            hook_(-1);
    }
}

void DecodeAhead::work(const Task& task) {
    for (int k = 1; k <= task.count; ++k) {
        const int picture = task.shown + k * task.direction;
        if (picture < 0 || picture >= pictureCount_)
            return;
        if ((task.direction > 0 && picture < task.notBefore) || kept_.contains(picture))
            continue;
        if (hook_)
            hook_(picture);
        std::unique_lock<std::mutex> decoder(decoderLock_);
        if (yield_ || generation_ != task.generation)
            return; // someone else needs the decoder, or wants other pictures
        try {
            if (finder_.find(picture, task.shown, &yield_).isNull()) {
                failed_ = picture;
                return;
            }
        } catch (const PictureFinder::Stopped&) {
            return;
        } catch (const std::exception&) {
            failed_ = picture;
            return;
        }
    }
}

} // namespace tavo
