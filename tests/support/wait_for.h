#pragma once

#include <QElapsedTimer>
#include <QTest>
#include <functional>

// Runs the event loop until the condition holds; false when ms passed first.
inline bool waitFor(const std::function<bool()>& condition, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(5);
    }
    return true;
}
