#pragma once

// What the settings tests share: settings files written and read as bytes or through QSettings, and a
// folder of its own for every test.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QVariant>

#include "tempdir.h"

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A settings file as the program writes it, spelled out by hand: 1-based entries, one signed byte each.
inline QByteArray StoredFileText(const QByteArray& document, int code,
                                 const QByteArray& extraLines = QByteArray())
{
    QByteArray text = "[Parameters]\nDefaultCode=" + QByteArray::number(code) + "\n" + extraLines + "\n";
    text += "[configuration_xml]\n";
    for (int i = 0; i < document.size(); ++i)
        text += QByteArray::number(i + 1) +
                "\\b=" + QByteArray::number(static_cast<signed char>(document[i])) + "\n";
    text += "size=" + QByteArray::number(document.size()) + "\n";
    return text;
}

inline QVariant IniValue(const QString& path, const QString& key)
{
    return QSettings(path, QSettings::IniFormat).value(key);
}

inline void SetIniValue(const QString& path, const QString& key, const QVariant& value)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
    ASSERT_EQ(settings.status(), QSettings::NoError);
}

class ParametersTest : public testing::Test
{
protected:
    // Every file of a test lives in a folder of its own: QSettings caches files per path and process.
    QString Path(const QString& name = "settings.ini") const
    {
        return QString::fromStdString(m_dir.Path()) + "/" + name;
    }

    CTempDir m_dir;
};
