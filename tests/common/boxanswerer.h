#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <utility>

// For as long as it lives, answers every message box that opens, from inside the box's modal loop
// (a timer of the GUI thread finds it): runs `inside` first, then presses its Ok. Records each box's
// text.
class CBoxAnswerer
{
public:
    explicit CBoxAnswerer(std::function<void()> inside) : m_inside(std::move(inside))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Answer(); });
        m_timer.start();
    }

    const QStringList& Texts() const { return m_texts; }

private:
    void Answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == m_answering)
            return;
        m_answering = box;
        m_texts << box->text();
        m_inside();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
        m_answering = nullptr;
    }

    std::function<void()> m_inside;
    QTimer m_timer;
    QMessageBox* m_answering = nullptr;
    QStringList m_texts;
};
