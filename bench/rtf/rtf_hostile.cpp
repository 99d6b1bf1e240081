// How the rich text reader and writer cope with hostile files: each shape of input
// at 0.25, 0.5 and 1 MB, the time to read it and to write it back, the peak memory
// of a process that does only that, and the growth from 0.25 to 1 MB (4 is linear).
//
//   rtf_hostile [--limit-s S]
//   rtf_hostile --seeds DIR     (writes each shape at 4 KB, the fuzz target's seeds)
//
// Each measurement runs in a child process of its own (this program with --measure
// SHAPE BYTES), so that peaks do not mix. A child gets 4 GB of address space and S
// seconds (default 60); one that runs out of either is reported as failed. Times are
// the fastest of three rounds; the growth of the time counts times under a millisecond
// as one. The last line per shape reads
//   SHAPE growth: time xT peak xP

#include "notepad/rtf/reader.h"
#include "notepad/rtf/writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <sys/resource.h>

namespace {

constexpr int kRounds = 3;
constexpr qsizetype kMegabyte = 1024 * 1024;

// head, then units until the file holds about `bytes`, then tail.
QByteArray repeat(const QByteArray& head, const std::function<QByteArray(int)>& unit,
                  const QByteArray& tail, qsizetype bytes) {
    QByteArray rtf = head;
    rtf.reserve(bytes + 256);
    for (int i = 0; rtf.size() + tail.size() < bytes; ++i)
        rtf += unit(i);
    return rtf + tail;
}

QByteArray number(int n) {
    return QByteArray::number(n);
}

QByteArray plain(qsizetype bytes) {
    return repeat(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 ",
        [](int i) {
            return "Words of a long plain text, paragraph " + number(i) +
                   ", with \\b bold\\b0  and \\i italic\\i0  words.\\par\n";
        },
        "}", bytes);
}

// Closing braces at the outer level, each followed somewhere by more document.
QByteArray braces(qsizetype bytes) {
    return "{\\rtf1 Text" + QByteArray(bytes - 20, '}') + "\\par More}";
}

// One long list, each item with a level below of its own.
QByteArray longList(qsizetype bytes) {
    QByteArray head = "{\\rtf1{\\*\\listtable{\\list";
    for (int level = 0; level < 9; ++level)
        head += "{\\listlevel\\levelnfc" + number(level % 5) + "{\\leveltext\\'02\\'0" +
                number(level) + ".;}}";
    head += "\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}";
    return repeat(
        head,
        [](int i) {
            return "{\\listtext " + number(i) + ".\\tab}\\pard\\ls1\\ilvl" + number(i % 2) +
                   " Item " + number(i) + "\\par\n";
        },
        "}", bytes);
}

// Tiny pictures that say they are 40 inches wide and high.
QByteArray hugePictures(qsizetype bytes) {
    return repeat(
        "{\\rtf1 ",
        [](int) { return QByteArray("{\\pict\\wmetafile8\\picwgoal60000\\pichgoal60000 01}"); },
        "\\par}", bytes);
}

// A colour table as long as the text, every colour used once.
QByteArray manyColours(qsizetype bytes) {
    const int colours = static_cast<int>(bytes / 36);
    QByteArray rtf = "{\\rtf1{\\colortbl;";
    for (int i = 1; i <= colours; ++i)
        rtf += "\\red" + number(i & 0xFF) + "\\green" + number((i >> 8) & 0xFF) + "\\blue" +
               number((i >> 16) & 0xFF) + ";";
    rtf += "}\n";
    for (int i = 1; rtf.size() < bytes - 10 && i <= colours; ++i)
        rtf += "{\\cf" + number(i) + " x}";
    return rtf + "\\par}";
}

// What the document keeps without showing: shapes within shapes around a picture, a
// field with a long instruction over many pieces of text, many unknown destinations and
// hidden text that comes and goes.
QByteArray keptParts(qsizetype bytes) {
    const qsizetype quarter = bytes / 4;
    QByteArray rtf = "{\\rtf1 ";
    const int depth = static_cast<int>(std::min<qsizetype>(3000, bytes / 300));
    for (int i = 0; i < depth; ++i)
        rtf += "{\\shp";
    rtf += "{\\pict\\wmetafile8 " + QByteArray(quarter - 12 * depth, '0') + "}";
    rtf += QByteArray(depth, '}');
    rtf += "{\\field{\\*\\fldinst " + QByteArray(quarter, 'x') + "}{\\fldrslt ";
    rtf = repeat(
        rtf, [](int) { return QByteArray("\\b a\\b0 b"); }, "}}", 3 * quarter);
    return repeat(
        rtf, [](int i) { return i % 2 ? QByteArray("{\\*\\x y}") : QByteArray("\\v h\\v0 s"); },
        "\\par}", bytes);
}

struct Shape {
    const char* name;
    QByteArray (*make)(qsizetype);
};

const Shape kShapes[] = {{"plain", plain},           {"braces", braces},       {"list", longList},
                         {"pictures", hugePictures}, {"colours", manyColours}, {"kept", keptParts}};

int measure(const char* name, qsizetype bytes) {
    const rlimit space{4LL << 30, 4LL << 30};
    setrlimit(RLIMIT_AS, &space);
    const auto shape = std::find_if(std::begin(kShapes), std::end(kShapes),
                                    [&](const Shape& s) { return std::strcmp(s.name, name) == 0; });
    if (shape == std::end(kShapes))
        return 2;
    const QByteArray rtf = shape->make(bytes);
    double read = std::numeric_limits<double>::max();
    double write = read;
    for (int round = 0; round < kRounds; ++round) {
        QTextDocument document;
        QElapsedTimer timer;
        timer.start();
        ReadRtf(rtf, document);
        read = std::min(read, timer.nsecsElapsed() / 1e9);
        timer.restart();
        const QByteArray written = WriteRtf(document);
        write = std::min(write, timer.nsecsElapsed() / 1e9);
        if (written.isEmpty())
            return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.4f %.4f %.1f\n", read, write, usage.ru_maxrss / 1024.0);
    return 0;
}

struct Result {
    double read = 0;
    double write = 0;
    double peakMb = 0;
};

std::optional<Result> runChild(const char* shape, qsizetype bytes, int limitSeconds) {
    QProcess child;
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--measure"), QString::fromLatin1(shape), QString::number(bytes)});
    if (!child.waitForFinished(limitSeconds * 1000)) {
        child.kill();
        child.waitForFinished();
        return std::nullopt;
    }
    Result result;
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 ||
        std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf %lf", &result.read,
                    &result.write, &result.peakMb) != 3)
        return std::nullopt;
    return result;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--measure") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication application(argc, argv);
        return measure(argv[2], std::atoll(argv[3]));
    }
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--seeds") == 0) {
        for (const Shape& shape : kShapes) {
            QFile file(QDir(QString::fromLocal8Bit(argv[2]))
                           .filePath(QStringLiteral("hostile-%1.rtf").arg(shape.name)));
            if (!file.open(QIODevice::WriteOnly) || file.write(shape.make(4096)) < 0)
                return 1;
        }
        return 0;
    }
    int limitSeconds = 60;
    if (argc == 3 && std::strcmp(argv[1], "--limit-s") == 0)
        limitSeconds = std::max(1, std::atoi(argv[2]));

    std::printf("%-9s %7s %8s %8s %8s\n", "shape", "size_mb", "read_s", "write_s", "peak_mb");
    for (const Shape& shape : kShapes) {
        std::optional<Result> first;
        std::optional<Result> last;
        for (const double megabytes : {0.25, 0.5, 1.0}) {
            const auto bytes = static_cast<qsizetype>(megabytes * kMegabyte);
            last = runChild(shape.name, bytes, limitSeconds);
            if (last)
                std::printf("%-9s %7.2f %8.4f %8.4f %8.1f\n", shape.name, megabytes, last->read,
                            last->write, last->peakMb);
            else
                std::printf("%-9s %7.2f failed: over %d s or 4 GB\n", shape.name, megabytes,
                            limitSeconds);
            std::fflush(stdout);
            if (megabytes == 0.25)
                first = last;
        }
        const auto time = [](const Result& r) { return std::max(1e-3, r.read + r.write); };
        if (first && last)
            std::printf("%s growth: time x%.1f peak x%.1f\n", shape.name,
                        time(*last) / time(*first), last->peakMb / first->peakMb);
    }
    return 0;
}
