#pragma once

#include <QChar>
#include <QObject>
#include <QString>
#include <QWindow>

// What the window system is asked, in order: each putting on the screen (+) and taking off it (-) of
// the windows followed, each named by a letter ("M+D+D-" : the main window, then a dock, put on the
// screen, then the dock taken off it).
struct CScreenLog : QObject
{
    QString log;

    void Follow(QWindow* window, QChar name)
    {
        connect(window, &QWindow::visibleChanged, this,
                [this, name](bool on) { log += QString(name) + (on ? QLatin1Char('+') : QLatin1Char('-')); });
    }
};
