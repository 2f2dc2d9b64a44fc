#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QLatin1Char>
#include <QString>

// A plain reading of the file at `path`: read, decoded and every character looked at. A reader's cost
// against a few such readings, both taken on the same machine in the same run, holds alike on a fast
// machine and on a slow or busy one, where a fixed figure passes on the one and fails on the other.
inline void ReadFilePlainly(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString decoded = QString::fromUtf8(file.readAll());
    volatile int marks = decoded.count(QLatin1Char('<'));
    static_cast<void>(marks);
}
