#pragma once

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <vector>

// Figures the benchmarks share.

// The most memory the process has held so far (VmHWM), in KiB; 0 where unknown.
inline long PeakResidentKib() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// The value below which the fraction p of the values lie.
inline double Percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * values.size()))];
}
