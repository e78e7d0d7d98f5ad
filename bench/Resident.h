#pragma once
// The benchmark process's resident memory, for what a walk adds to it at its highest (Linux).

#include <QFile>
#include <QIODevice>

namespace bench {

// A field of /proc/self/status in megabytes: "VmRSS" now, "VmHWM" the peak since resetPeak.
inline double statusMb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Starts a new peak at the present resident size.
inline void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// Runs work and returns how far the resident memory rose above its size before, at the peak.
template <typename Work>
double peakGrowthMb(Work&& work) {
    resetPeak();
    const double before = statusMb("VmRSS");
    work();
    return statusMb("VmHWM") - before;
}

}  // namespace bench
