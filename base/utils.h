#pragma once

#include <QCoreApplication>
#include <QRect>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// Text formatting of measured values with a unit chosen from the magnitude, and the free space of a
// disk. No state but the free-space query in use; texts are translated in the context "CUtils".
class CUtils
{
    Q_DECLARE_TR_FUNCTIONS(CUtils)

public:
    // What FormatValue is given.
    enum Kind
    {
        KindLevel = 0,      // dBm, one decimal; the precision is not used
        KindTime = 1,       // seconds, shown as ns, us, ms or s
        KindFrequency = 2,  // MHz, shown as Hz, kHz or MHz (MHz always with five digits)
        KindVoltage = 3,    // volts, shown as nV, uV, mV or V
        KindClock = 4,      // milliseconds since the epoch, "h:mm:ss"
        KindClockMs = 5,    // the same, "hh:mm:ss.zzz"
        KindInteger = 6,    // truncated toward zero
        KindFixed = 7,      // fixed notation with the given decimals
    };

    // Kinds 1 to 3 and any unknown kind print `precision` significant digits, padded with zeros.
    static QString FormatValue(double value, int kind, int precision);

    // Fixed notation with `precision` decimals, independent of the locale; for axis labels.
    static QString FormatFixed(double value, int precision);

    // A length of time as "hh:mm:ss" with its total hours, so a day or more does not wrap around to a
    // short time ("25:00:00"); a negative length shows as zero.
    static QString FormatDuration(qint64 seconds);

    // A length of time in a QTime pattern whose one unquoted "d" stands for the whole days counted, not
    // a day of the month ("'left: 'd 'days' hh:mm:ss" gives "left: 40 days 23:59:59"); the rest of the
    // pattern formats what is left of the last day. A pattern without that "d" shows the time alone.
    static QString FormatCountedDays(const QString& pattern, quint64 seconds);

    // A typed number; text that is none, or that names no finite number ("nan", "inf"), is 0.
    static double TypedNumber(const QString& text);
    // A stored, read or measured number cut toward zero into low..high (infinities and huge values to
    // the nearer end); NaN gives `fallback`. Converting such a value to int unchecked is undefined.
    static int ClampedInt(double value, int low, int high, int fallback);

    // A value as a number field shows it: six significant digits.
    static QString FieldText(double value);
    // What a number field that was given `shown` (as FieldText) holds now: `shown` itself, exactly, while
    // its text is the one written, so a field the operator did not touch does not round its value;
    // otherwise the text as QString::toDouble reads it (0 for text that is no number).
    static double FieldValue(const QString& text, double shown);

    // A stored window rectangle, given by its edges (QRect's, right = left + width - 1), when it lies
    // within the available desktop; otherwise `fallback`, shrunk to the desktop and moved onto it. A
    // rectangle larger than any screen would cost its window a backing store of gigabytes, or end in
    // the painter.
    static QRect FitOnDesktop(qint64 left, qint64 top, qint64 right, qint64 bottom, const QRect& fallback);
    // The part of the desktop windows may cover (the primary screen less its panels).
    static QRect AvailableDesktop();

    // What a volume reports: all its free bytes, and those this user may write (fewer where blocks are
    // reserved for the superuser or a quota applies).
    struct DiskSpace
    {
        quint64 freeBytes = 0;
        quint64 availableBytes = 0;
    };

    // The bytes this program can still write on the volume that holds the path; 0 when the volume
    // cannot be queried.
    static quint64 GetDiskFreeSpace(const QString& path);
    // Free bytes a recording leaves on its disk: it stops before it would go below.
    static constexpr quint64 kRecordingFreeSpaceFloor = 1000000;
    // The free bytes of the folder that holds a file's path (everything up to and including its last
    // '/' or '\\'); a folder that cannot be asked has none. A bare file name names no folder and is
    // never short of space.
    static quint64 FolderFreeSpace(const QString& path);

    // What GetDiskFreeSpace asks: no value when the volume cannot be queried. Tests put a disk of their
    // own choosing in place of the real one; an empty function brings the real query back.
    using DiskFreeSpaceQuery = std::function<std::optional<DiskSpace>(const QString& path)>;
    static void SetDiskFreeSpaceQuery(DiskFreeSpaceQuery query);
};
