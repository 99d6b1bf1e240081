/*
 * Keeps clones of decoded frames in one list shared by every cache, most recently used first, and
 * each cache maps its frame numbers to its own nodes there. put charges a clone's buffer sizes to
 * the cache and to the pool, then evicts from the list's tail, whatever video owns it, until the
 * program budget holds, and then the cache's own oldest entries until its own budget holds. Every
 * public method takes the pool's mutex.
 */
#include "video/frame_cache.h"

#include "video/video_source.h"

#include <algorithm>

struct FrameCache::Pool {
    std::mutex mutex;
    std::list<Entry> lru; // every video's frames, most recently used first
    std::size_t bytes = 0;
    std::size_t budget = VideoSource::kDefaultCacheBudget;
};

// Never destroyed: a cache may outlive the end of main in a static.
FrameCache::Pool& FrameCache::pool() {
    static Pool* shared = new Pool;
    return *shared;
}

FrameCache::~FrameCache() {
    std::lock_guard lock(pool().mutex);
    while (!index_.empty())
        evict(index_.begin()->second);
}

void FrameCache::setProgramBudget(std::size_t budget) {
    std::lock_guard lock(pool().mutex);
    pool().budget = budget;
}

bool FrameCache::contains(int n) const {
    std::lock_guard lock(pool().mutex);
    return index_.count(n) != 0;
}

FramePtr FrameCache::get(int n) {
    std::lock_guard lock(pool().mutex);
    auto it = index_.find(n);
    if (it == index_.end())
        return nullptr;
    Pool& shared = pool();
    // splice moves the node without invalidating iterators, so index_ stays valid.
    shared.lru.splice(shared.lru.begin(), shared.lru, it->second);
    return FramePtr(av_frame_clone(it->second->frame));
}

void FrameCache::put(int n, const AVFrame* frame) {
    AVFrame* copy = av_frame_clone(frame);
    if (!copy)
        return;
    std::size_t bytes = 0;
    for (AVBufferRef* buf : copy->buf)
        if (buf)
            bytes += buf->size;
    std::lock_guard lock(pool().mutex);
    Pool& shared = pool();
    // A frame already cached keeps its entry and its place in the order; the new clone is freed.
    if (index_.count(n)) {
        av_frame_free(&copy);
        return;
    }
    shared.lru.push_front({this, n, copy, bytes});
    index_.emplace(n, shared.lru.begin());
    bytes_ += bytes;
    shared.bytes += bytes;
    // The newest frame always stays, however small the budget.
    while (shared.bytes > shared.budget && shared.lru.size() > 1)
        evict(std::prev(shared.lru.end()));
    while (bytes_ > budget_ && index_.size() > 1)
        evict(oldestOwn());
    peak_ = std::max(peak_, bytes_);
}

void FrameCache::touch(int from, int to) {
    std::lock_guard lock(pool().mutex);
    Pool& shared = pool();
    // Lowest first, so that the frame right below the one on show ends up newest.
    for (int n = from; n < to; ++n) {
        const auto it = index_.find(n);
        if (it != index_.end())
            shared.lru.splice(shared.lru.begin(), shared.lru, it->second);
    }
}

std::size_t FrameCache::bytes() const {
    std::lock_guard lock(pool().mutex);
    return bytes_;
}

std::size_t FrameCache::peak() const {
    std::lock_guard lock(pool().mutex);
    return peak_;
}

FrameCache::Use FrameCache::oldestOwn() {
    auto it = pool().lru.end();
    // Needs this cache to own an entry; index_.size() > 1 in put assures it.
    while ((--it)->owner != this) {
    }
    return it;
}

void FrameCache::evict(Use use) {
    FrameCache* owner = use->owner;
    owner->index_.erase(use->n);
    owner->bytes_ -= use->bytes;
    pool().bytes -= use->bytes;
    av_frame_free(&use->frame);
    pool().lru.erase(use);
}
