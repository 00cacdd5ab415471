// The jobs tests run the bridge's UI side on the test's main thread, with a real Qt event loop.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>

#include "common/WaitFor.h"

// One QCoreApplication for the whole test program, made on the main thread at first use.
inline QCoreApplication& CoreApp() {
    static int argc = 1;
    static char name[] = "vidferry-tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* const app = new QCoreApplication(argc, argv);
    return *app;
}

// Waits for the condition while the event loop runs, as the program's UI thread would.
inline bool WaitServing(const std::function<bool()>& condition,
                        std::chrono::milliseconds deadline = std::chrono::seconds(30)) {
    return WaitFor(condition, deadline, [] {
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    });
}
