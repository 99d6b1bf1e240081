#include "video/video_source.h"

#include "common/program_error.h"
#include "video/av_handles.h"
#include "video/frame_cache.h"

#include <QFileInfo>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <list>
#include <mutex>
#include <numeric>
#include <unordered_map>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

QString avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// The program keeps no log; a broken file is reported through ProgramError.
void quietLibraries() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// One frame of the file as the demuxer delivers it (decode order).
struct IndexedPacket {
    int64_t pts;
    int64_t dts;
    bool key;
    bool openGroup; // a key frame with frames after it in the file shown before it
};

// Whether an H.264 or HEVC key frame in start-code form opens a group whose
// frames all come after it. After any other key frame, frames that lean on the
// group before it follow in the file; a decoder starting there drops them, and
// without timestamps nothing tells how many were dropped. Length-prefixed
// frames cannot be told and count as closed.
bool opensClosedGroup(AVCodecID codec, const AVPacket* p) {
    for (int i = 0; i + 3 < p->size; ++i) {
        if (p->data[i] || p->data[i + 1] || p->data[i + 2] != 1)
            continue;
        const uint8_t header = p->data[i + 3];
        if (codec == AV_CODEC_ID_H264) {
            const int type = header & 0x1f;
            if (type == 1 || type == 5) // the first slice: instantaneous refresh or not
                return type == 5;
        } else {
            const int type = (header >> 1) & 0x3f;
            if (type <
                32) // the first slice: an instantaneous refresh, or its leading frames decode
                return type == 19 || type == 20;
        }
        i += 3;
    }
    return true;
}

AVPixelFormat withoutFullRangeAlias(AVPixelFormat format, bool& fullRange) {
    switch (format) {
    case AV_PIX_FMT_YUVJ420P:
        fullRange = true;
        return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P:
        fullRange = true;
        return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P:
        fullRange = true;
        return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P:
        fullRange = true;
        return AV_PIX_FMT_YUV440P;
    default:
        return format;
    }
}

} // namespace

struct VideoSource::Impl {
    QString path;
    FormatPtr format;
    CodecPtr codec;
    int stream = -1;
    AVRational timeBase{1, 1};
    double frameRate = 25;
    int rotation = 0;
    bool mirrored = false;
    double sampleAspect = 1;
    QSize storedSize; // read once: the demuxer may be reopened while decoding

    std::vector<IndexedPacket> packets;         // decode order
    std::vector<int> presOfDec, decOfPres;      // decode <-> presentation order
    std::vector<double> frameTimes;             // seconds, by presentation index
    std::unordered_map<int64_t, int> presOfPts; // timestamps that name one frame
    std::unordered_map<int64_t, int> decOfDts;  // empty where dts cannot be trusted

    FrameCache cache;
    PacketPtr packet{av_packet_alloc()};
    FramePtr frame{av_frame_alloc()};
    SwsPtr sws;
    bool swsFullRange = false;
    std::array<QImage, 4> pictures;

    // Where decoding stands: the next packet to read (decode index), a packet
    // read but not yet accepted by the decoder, the presentation index the next
    // decoded frame gets unless its timestamp says otherwise.
    bool positioned = false;
    bool draining = false;
    bool pendingPacket = false;
    int nextDec = 0;
    int nextOut = 0;
    int firstKept = 0;
    // Frames below this are decoded but not kept: readying frames for stepping back
    // passes through the start of their group without filling the cache with it.
    int keepFrom = 0;
    // The missing frame the last readying for stepping back started decoding for: a
    // second start for the same frame would mean that the cache cannot hold it.
    int restartedFor = -1;

    Impl(const QString& p, std::size_t budget) : path(p), cache(budget) {}

    [[noreturn]] void fail(const QString& what) const {
        throw ProgramError(ErrorNumber::GeneralFailure,
                           QString("Video file \"%1\": %2").arg(path, what));
    }

    // Opens the file anew; the members change only when all went well.
    void openFormat() {
        AVFormatContext* raw = nullptr;
        const QByteArray name = QFile::encodeName(path);
        int r = avformat_open_input(&raw, name.constData(), nullptr, nullptr);
        if (r < 0)
            fail("cannot be opened (" + avError(r) + ")");
        FormatPtr opened(raw);
        r = avformat_find_stream_info(raw, nullptr);
        if (r < 0)
            fail("cannot be read (" + avError(r) + ")");
        const int best = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (best < 0)
            fail("holds no video");
        for (unsigned i = 0; i < raw->nb_streams; ++i)
            raw->streams[i]->discard = int(i) == best ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
        format = std::move(opened);
        stream = best;
    }

    AVStream* videoStream() const { return format->streams[stream]; }

    void openDecoder() {
        AVStream* st = videoStream();
        const AVCodec* decoder = avcodec_find_decoder(st->codecpar->codec_id);
        if (!decoder)
            fail("its video format cannot be decoded");
        codec.reset(avcodec_alloc_context3(decoder));
        if (!codec || avcodec_parameters_to_context(codec.get(), st->codecpar) < 0)
            fail("its decoder cannot be set up");
        codec->pkt_timebase = st->time_base;
        codec->thread_count = 0;
        codec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        const int r = avcodec_open2(codec.get(), decoder, nullptr);
        if (r < 0)
            fail("its decoder cannot be opened (" + avError(r) + ")");
    }

    void readStreamFacts() {
        AVStream* st = videoStream();
        timeBase = st->time_base;
        AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
        if (rate.num > 0 && rate.den > 0)
            frameRate = av_q2d(rate);
        size_t size = 0;
        if (const uint8_t* matrix = av_stream_get_side_data(st, AV_PKT_DATA_DISPLAYMATRIX, &size);
            matrix && size >= 9 * sizeof(int32_t)) {
            std::array<int32_t, 9> turn;
            std::memcpy(turn.data(), matrix, sizeof turn);
            // A mirrored picture (a front camera's) is the turn followed by a
            // left-right mirror; read as a turn alone it would stand on its head.
            mirrored = double(turn[0]) * turn[4] - double(turn[1]) * turn[3] < 0;
            if (mirrored)
                av_display_matrix_flip(turn.data(), 1, 0);
            const double angle = -av_display_rotation_get(turn.data());
            if (std::isfinite(angle)) {
                const int quarter = int(std::lround(angle / 90.0));
                rotation = ((quarter % 4) + 4) % 4 * 90;
            }
        }
        storedSize = QSize(st->codecpar->width, st->codecpar->height);
        AVRational sar = av_guess_sample_aspect_ratio(format.get(), st, nullptr);
        if (sar.num > 0 && sar.den > 0)
            sampleAspect = av_q2d(sar);
    }

    // Packets that stand for a frame; the same rule when indexing and decoding.
    bool isFramePacket(const AVPacket* p) const {
        return p->stream_index == stream && p->size > 0 && !(p->flags & AV_PKT_FLAG_DISCARD);
    }

    void buildIndex(const IndexProgress& progress) {
        // Frame numbers are ints; past this the index alone would take gigabytes.
        constexpr std::size_t kMaxFrames = 10'000'000;
        const AVCodecID codecId = videoStream()->codecpar->codec_id;
        const bool slices = codecId == AV_CODEC_ID_H264 || codecId == AV_CODEC_ID_HEVC;
        AVIOContext* io = format->pb;
        const int64_t size = io ? std::max<int64_t>(0, avio_size(io)) : 0;
        while (true) {
            if (progress && !progress(io ? std::max<int64_t>(0, avio_tell(io)) : 0, size))
                fail("opening was given up");
            const int r = av_read_frame(format.get(), packet.get());
            if (r < 0)
                break; // the end, or a broken tail: the frames read so far stand
            if (isFramePacket(packet.get())) {
                if (packets.size() == kMaxFrames)
                    fail("holds more frames than can be counted");
                const bool key = packet->flags & AV_PKT_FLAG_KEY;
                packets.push_back({packet->pts, packet->dts, key,
                                   key && slices && !opensClosedGroup(codecId, packet.get())});
            }
            av_packet_unref(packet.get());
        }
        if (packets.empty())
            fail("holds no video frames");
        orderFrames();
    }

    void orderFrames() {
        const int count = int(packets.size());
        const bool allPts = std::all_of(packets.begin(), packets.end(),
                                        [](const auto& p) { return p.pts != AV_NOPTS_VALUE; });
        std::vector<int> order(count); // decode indices in presentation order
        if (allPts) {
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(),
                             [&](int a, int b) { return packets[a].pts < packets[b].pts; });
        } else {
            // Streams that time only some frames (MPEG program streams, AVI) hold a
            // reference frame back until the next one arrives; frames stamped
            // with pts == dts are shown at once.
            order.clear();
            int held = -1;
            for (int i = 0; i < count; ++i) {
                const auto& p = packets[i];
                const bool reference = p.pts == AV_NOPTS_VALUE || p.pts != p.dts;
                if (!reference) {
                    order.push_back(i);
                    continue;
                }
                if (held >= 0)
                    order.push_back(held);
                held = i;
            }
            if (held >= 0)
                order.push_back(held);
            // Decoding must not start where the count of the frames shown
            // would go wrong.
            for (auto& p : packets)
                p.key = p.key && !p.openGroup;
        }
        decOfPres = order;
        presOfDec.assign(count, 0);
        for (int n = 0; n < count; ++n)
            presOfDec[order[n]] = n;

        std::unordered_map<int64_t, int> seen;
        for (int n = 0; n < count; ++n) {
            const int64_t pts = packets[order[n]].pts;
            if (pts == AV_NOPTS_VALUE)
                continue;
            if (!seen.emplace(pts, n).second)
                seen[pts] = -1;
        }
        for (const auto& [pts, n] : seen)
            if (n >= 0)
                presOfPts.emplace(pts, n);

        // Program and transport streams carry timestamps only now and then and
        // the demuxer guesses the others, so there a dts names no packet.
        if (!(format->iformat->flags & AVFMT_TS_DISCONT)) {
            bool increasing = true;
            for (int i = 0; i < count && increasing; ++i)
                increasing = packets[i].dts != AV_NOPTS_VALUE &&
                             (i == 0 || packets[i].dts > packets[i - 1].dts);
            if (increasing)
                for (int i = 0; i < count; ++i)
                    decOfDts.emplace(packets[i].dts, i);
        }

        frameTimes.resize(count);
        for (int n = 0; n < count; ++n)
            frameTimes[n] =
                allPts ? double(packets[order[n]].pts - packets[order[0]].pts) * av_q2d(timeBase)
                       : n / frameRate;
    }

    // The key frame to start decoding from for frame n: the last one, in decode
    // order, that is neither read after n nor shown after it.
    int keyFor(int n) const {
        const int dec = decOfPres[n];
        for (int k = dec; k >= 0; --k)
            if (packets[k].key && presOfDec[k] <= n)
                return k;
        return 0;
    }

    // Which decode index a packet just read is, when its timestamps say so.
    int identify(const AVPacket* p) const {
        if (!decOfDts.empty() && p->dts != AV_NOPTS_VALUE) {
            auto it = decOfDts.find(p->dts);
            return it == decOfDts.end() ? -1 : it->second;
        }
        if (p->pts != AV_NOPTS_VALUE) {
            auto it = presOfPts.find(p->pts);
            return it == presOfPts.end() ? -1 : decOfPres[it->second];
        }
        return -1;
    }

    bool readFramePacket() {
        while (true) {
            if (av_read_frame(format.get(), packet.get()) < 0)
                return false;
            if (isFramePacket(packet.get()))
                return true;
            av_packet_unref(packet.get());
        }
    }

    // Reads on from a seek until the packet with decode index key is the
    // pending packet. False when the seek landed after it or cannot be placed.
    bool syncTo(int key) {
        constexpr int kLimit = 2000;
        int dec = -1;
        for (int read = 0; read < kLimit; ++read) {
            if (!readFramePacket())
                return false;
            const int named = identify(packet.get());
            if (dec < 0) {
                dec = named;
                if (dec < 0) {
                    av_packet_unref(packet.get());
                    continue;
                }
            } else if (named >= 0 && named != dec) {
                av_packet_unref(packet.get());
                return false;
            }
            if (dec > key) {
                av_packet_unref(packet.get());
                return false;
            }
            if (dec == key)
                return true;
            av_packet_unref(packet.get());
            ++dec;
        }
        return false;
    }

    // Starts reading the file anew and counts packets up to key: slow for long
    // files but exact whatever the container.
    void rewindTo(int key) {
        format.reset();
        openFormat();
        for (int dec = 0;; ++dec) {
            if (!readFramePacket())
                fail(QString("frame %1 cannot be found again").arg(presOfDec[key]));
            if (dec == key)
                return;
            av_packet_unref(packet.get());
        }
    }

    void seekTo(int key) {
        avcodec_flush_buffers(codec.get());
        av_packet_unref(packet.get());
        pendingPacket = false;
        draining = false;
        positioned = false;
        if (!format) // an earlier reopening failed
            openFormat();
        const int64_t target = packets[key].dts;
        bool placed = false;
        if (target != AV_NOPTS_VALUE && (!decOfDts.empty() || !presOfPts.empty())) {
            // Timestamp seeks in some containers land late: each retry aims further back.
            const int64_t second = std::max<int64_t>(1, av_rescale_q(1, {1, 1}, timeBase));
            for (int64_t back : {int64_t(0), second, 10 * second}) {
                if (av_seek_frame(format.get(), stream, target - back, AVSEEK_FLAG_BACKWARD) < 0)
                    break;
                if ((placed = syncTo(key)))
                    break;
            }
        }
        if (!placed)
            rewindTo(key);
        pendingPacket = true;
        positioned = true;
        nextDec = key + 1;
        nextOut = firstKept = presOfDec[key];
    }

    int presentationOf(const AVFrame* f) {
        if (f->pts != AV_NOPTS_VALUE) {
            auto it = presOfPts.find(f->pts);
            if (it != presOfPts.end()) {
                nextOut = it->second + 1;
                return it->second;
            }
        }
        return nextOut++;
    }

    // Decoding on through a few frames costs less than a seek, which flushes
    // the decoder and, in some containers, reads the file again from its start.
    static constexpr int kSeekCostInFrames = 12;

    // Whether frame n comes by decoding on from where the decoder stands.
    bool reachedAhead(int n) const {
        return positioned && n >= nextOut && keyFor(n) < nextDec + kSeekCostInFrames;
    }

    // Feeds the decoder until frame n comes out and returns it; the frames on
    // the way go into the cache.
    FramePtr decodeUntil(int n) {
        const int key = keyFor(n);
        const bool ahead = reachedAhead(n);
        if (!ahead)
            seekTo(key);
        while (true) {
            int r;
            while ((r = avcodec_receive_frame(codec.get(), frame.get())) == 0) {
                const int pres = presentationOf(frame.get());
                if (pres >= std::max(firstKept, keepFrom) && pres < int(packets.size()))
                    cache.put(pres, frame.get());
                FramePtr wanted(pres == n ? av_frame_clone(frame.get()) : nullptr);
                av_frame_unref(frame.get());
                if (pres == n) {
                    if (!wanted)
                        throw std::bad_alloc();
                    return wanted;
                }
            }
            // Draining, the decoder hands out what it holds and then reports the end.
            if (r != AVERROR(EAGAIN) || draining) {
                positioned = false;
                fail(QString("frame %1 cannot be decoded").arg(n));
            }
            if (!pendingPacket) {
                if (readFramePacket()) {
                    pendingPacket = true;
                    ++nextDec;
                } else {
                    avcodec_send_packet(codec.get(), nullptr);
                    draining = true;
                    continue;
                }
            }
            r = avcodec_send_packet(codec.get(), packet.get());
            if (r == AVERROR(EAGAIN))
                continue;
            av_packet_unref(packet.get());
            pendingPacket = false;
            // A damaged packet is skipped; the frames after it may still decode.
        }
    }

    // A picture to convert into. Fresh memory costs page faults on every frame,
    // so pictures nobody holds any more are written over again.
    QImage& pictureBuffer(QSize size) {
        for (QImage& picture : pictures)
            if (picture.size() == size && picture.isDetached())
                return picture;
        std::rotate(pictures.begin(), pictures.begin() + 1, pictures.end());
        QImage& fresh = pictures.back();
        fresh = QImage(size, QImage::Format_RGB32);
        if (fresh.isNull())
            throw std::bad_alloc();
        return fresh;
    }

    QImage convert(const AVFrame* f) {
        bool fullRange = f->color_range == AVCOL_RANGE_JPEG;
        const AVPixelFormat source = withoutFullRangeAlias(AVPixelFormat(f->format), fullRange);
        SwsContext* before = sws.get();
        sws.reset(sws_getCachedContext(sws.release(), f->width, f->height, source, f->width,
                                       f->height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr,
                                       nullptr));
        if (!sws)
            fail("its pictures cannot be converted");
        // Setting the colour details rebuilds the conversion tables: only on a change.
        if (sws.get() != before || fullRange != swsFullRange) {
            const int* coefficients = sws_getCoefficients(SWS_CS_DEFAULT);
            sws_setColorspaceDetails(sws.get(), coefficients, fullRange ? 1 : 0, coefficients, 1, 0,
                                     1 << 16, 1 << 16);
            swsFullRange = fullRange;
        }
        QImage& target = pictureBuffer(QSize(f->width, f->height));
        uint8_t* planes[4] = {target.bits(), nullptr, nullptr, nullptr};
        int strides[4] = {int(target.bytesPerLine()), 0, 0, 0};
        sws_scale(sws.get(), f->data, f->linesize, 0, f->height, planes, strides);
        if (rotation == 0 && !mirrored)
            return target;
        QTransform upright;
        if (mirrored)
            upright.scale(-1, 1);
        return target.transformed(upright.rotate(rotation));
    }
};

VideoSource::VideoSource(const QString& path, std::size_t cacheBudget,
                         const IndexProgress& progress)
    : d(std::make_unique<Impl>(path, cacheBudget)) {
    quietLibraries();
    if (!QFileInfo(path).isFile())
        throw ProgramError(ErrorNumber::FileNotFound,
                           QString("Video file \"%1\" not found").arg(path));
    d->openFormat();
    d->openDecoder();
    d->readStreamFacts();
    d->buildIndex(progress);
}

VideoSource::~VideoSource() = default;

const QString& VideoSource::Path() const {
    return d->path;
}

int VideoSource::FrameCount() const {
    return int(d->packets.size());
}

double VideoSource::FrameRate() const {
    return d->frameRate;
}

double VideoSource::FrameTime(int n) const {
    return d->frameTimes.at(std::size_t(n));
}

int VideoSource::Rotation() const {
    return d->rotation;
}

QSize VideoSource::FrameSize() const {
    return d->rotation % 180 ? d->storedSize.transposed() : d->storedSize;
}

double VideoSource::DisplayAspect() const {
    const QSize size = FrameSize();
    if (size.isEmpty())
        return 4.0 / 3.0;
    const double aspect = d->rotation % 180 ? 1.0 / d->sampleAspect : d->sampleAspect;
    return aspect * size.width() / size.height();
}

void VideoSource::requireFrame(int n) const {
    if (n < 0 || n >= FrameCount())
        throw ProgramError(
            ErrorNumber::SubscriptOutOfRange,
            QString("Frame %1 is outside the video's %2 frames").arg(n).arg(FrameCount()));
}

QImage VideoSource::Frame(int n) {
    requireFrame(n);
    FramePtr frame = d->cache.get(n);
    if (!frame)
        frame = d->decodeUntil(n);
    return d->convert(frame.get());
}

void VideoSource::Prepare(int n) {
    requireFrame(n);
    if (!d->cache.contains(n))
        d->decodeUntil(n);
}

bool VideoSource::PrepareBefore(int n) {
    if (n <= 0 || n >= FrameCount())
        return false;
    const int low = std::max(0, n - kBackHorizon);
    // The frames about to be shown stay the newest in the cache, ahead of those
    // already stepped over.
    d->cache.touch(low, n);
    int missing = n - 1;
    while (missing >= low && d->cache.contains(missing))
        --missing;
    // Enough is ready until the user has stepped over half the horizon.
    if (missing < low || missing < n - 1 - kBackHorizon / 2)
        return false;
    // One frame further: on from where the decoder stands, or the key frame of the
    // highest missing frame; from there up, every frame down to low is kept.
    const bool ahead = d->reachedAhead(missing);
    if (!ahead && std::exchange(d->restartedFor, missing) == missing)
        return false;
    const int next = ahead ? d->nextOut : d->presOfDec[d->keyFor(missing)];
    d->keepFrom = low;
    try {
        d->decodeUntil(next);
    } catch (...) {
        d->keepFrom = 0;
        throw;
    }
    d->keepFrom = 0;
    return true;
}

void VideoSource::SetProgramCacheBudget(std::size_t bytes) {
    FrameCache::setProgramBudget(bytes);
}

bool VideoSource::IsCached(int n) const {
    return d->cache.contains(n);
}

std::size_t VideoSource::CacheBytes() const {
    return d->cache.bytes();
}

std::size_t VideoSource::PeakCacheBytes() const {
    return d->cache.peak();
}
