#pragma once
// Answers a modal window from inside the event loop that shows it, the one
// way every GUI test does so.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace labelon::testing {

// Closes a modal window that a fault left up, so that the run goes on.
inline void CloseStuckModal(QWidget& modal, const char* why)
{
    ADD_FAILURE() << why << ": " << modal.metaObject()->className() << " \""
                  << modal.windowTitle().toStdString() << "\"";
    if (auto* dialog = qobject_cast<QDialog*>(&modal))
        dialog->reject();
    else
        modal.close();
}

// Runs open(), which may bring up a modal window, and hands the first modal
// window of type T to answer. Returns whether such a window came. A window
// the answer leaves open, or a modal window that is not a T, is closed with a
// test failure once the deadline passes; the run never hangs on one.
template <typename T = QWidget>
bool AnswerNextModal(const std::function<void()>& open, const std::function<void(T&)>& answer,
    std::chrono::milliseconds deadline = std::chrono::seconds(20))
{
    bool answered = false;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!answered && modal) {
            if (auto* wanted = qobject_cast<T*>(modal)) {
                answered = true;
                answer(*wanted);
                clock.restart();
                return;
            }
        }
        if (modal && clock.hasExpired(deadline.count())) {
            CloseStuckModal(*modal, answered ? "still open after the answer" : "unexpected modal");
            clock.restart();
        }
    });
    poll.start();
    open();
    return answered;
}

} // namespace labelon::testing
