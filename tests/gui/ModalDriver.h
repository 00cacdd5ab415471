// Drives modal windows from inside their own event loop, so that a test never hangs on one.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Once a modal window of type T is open, runs act on it (from inside that window's event loop).
// If none appears within the deadline, the active modal window is closed so the test goes on
// and fails on its own checks.
template <typename T> void WhenModalOpens(std::function<void(T*)> act, int deadlineMs = 10000) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    int waited = 0;
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, waited, act = std::move(act), deadlineMs]() mutable {
                         QWidget* modal = QApplication::activeModalWidget();
                         if (auto* window = qobject_cast<T*>(modal)) {
                             timer->stop();
                             timer->deleteLater();
                             act(window);
                             return;
                         }
                         waited += timer->interval();
                         if (waited >= deadlineMs) {
                             timer->stop();
                             timer->deleteLater();
                             if (modal != nullptr) modal->close();
                         }
                     });
    timer->start();
}
