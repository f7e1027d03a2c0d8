#pragma once

// Answers the modal dialog that the code under test is about to open: polls for it from the
// dialog's own event loop, then lets act answer it once.

#include <QApplication>
#include <QTimer>

#include <functional>

template <class Dialog> void answerNextModal(const std::function<void(Dialog*)>& act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}
