#pragma once

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <mutex>
#include <vector>

// The Qt messages (qDebug, qWarning, ...) written while it lives, from any thread, in order; each still
// reaches the handler that was installed before, so a failing test shows them as usual.
class CQtMessages
{
public:
    struct Message
    {
        QtMsgType type;
        QString text;
    };

    // A capture made inside another takes the messages while it lives, then hands them back to it.
    CQtMessages() : m_outer(s_current)
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&Handle);
    }
    ~CQtMessages()
    {
        qInstallMessageHandler(m_previous);
        s_current = m_outer;
    }
    CQtMessages(const CQtMessages&) = delete;
    CQtMessages& operator=(const CQtMessages&) = delete;

    // The debug lines alone.
    std::vector<QString> DebugLines() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<QString> lines;
        for (const Message& m : m_messages)
            if (m.type == QtDebugMsg)
                lines.push_back(m.text);
        return lines;
    }
    // The warnings and worse.
    std::vector<QString> Warnings() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<QString> lines;
        for (const Message& m : m_messages)
            if (m.type != QtDebugMsg && m.type != QtInfoMsg)
                lines.push_back(m.text);
        return lines;
    }
    bool HasDebugLine(const QString& text) const
    {
        const std::vector<QString> lines = DebugLines();
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    void Clear()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_messages.clear();
    }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (s_current == nullptr)
            return;
        {
            const std::lock_guard<std::mutex> lock(s_current->m_mutex);
            s_current->m_messages.push_back({type, text});
        }
        if (s_current->m_previous)
            s_current->m_previous(type, context, text);
    }

    mutable std::mutex m_mutex;
    std::vector<Message> m_messages;
    QtMessageHandler m_previous = nullptr;
    CQtMessages* const m_outer;
    static inline CQtMessages* s_current = nullptr;
};
