#pragma once

#include "video/av_handles.h"

#include <cstddef>
#include <list>
#include <mutex>
#include <unordered_map>

// Decoded frames by presentation index. All videos of the program share one
// budget: the four panels of the multiple view hold together what one panel
// may, and the panel being stepped takes the frames idle panels used least
// recently. Each video may also have a smaller budget of its own. Panels decode
// on their own threads, so every cache works under the one lock.
class FrameCache {
public:
    explicit FrameCache(std::size_t budget) : budget_(budget) {}
    ~FrameCache();
    FrameCache(const FrameCache&) = delete;
    FrameCache& operator=(const FrameCache&) = delete;

    static void setProgramBudget(std::size_t budget);

    bool contains(int n) const;
    // A reference of the caller's own: another video may evict the entry meanwhile.
    FramePtr get(int n);
    void put(int n, const AVFrame* frame);
    // Frames from .. to - 1 that are cached become the most recently used.
    void touch(int from, int to);

    std::size_t bytes() const;
    std::size_t peak() const;

private:
    struct Entry {
        FrameCache* owner;
        int n;
        AVFrame* frame;
        std::size_t bytes;
    };
    using Use = std::list<Entry>::iterator;
    struct Pool;
    static Pool& pool();

    Use oldestOwn();
    static void evict(Use use);

    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::size_t peak_ = 0;
    std::unordered_map<int, Use> index_;
};
