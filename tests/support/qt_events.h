#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace sorvanta::testing {

// Lets events run until the condition holds; false when it still fails after the timeout.
template <class Condition> bool waitFor(Condition condition, int timeoutMs = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// Lets events run for a while, for checks that something does not happen.
inline void runEvents(int ms) {
    waitFor([] { return false; }, ms);
}

} // namespace sorvanta::testing
