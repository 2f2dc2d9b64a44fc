#pragma once

// A range spectrum as a pane file or an archive image holds it, read back byte by byte as the file lays it
// out (tag, windows, index-axis flag, levels, converter offset), so that a test tells where the file puts
// its points without the program's own reader.

#include <QDataStream>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

struct SavedSpectrum
{
    QString tag;
    double xMin = 0.0;
    double xMax = 0.0;
    double xFrom = 0.0;
    double xTo = 0.0;
    bool indexAxis = false;
    std::vector<double> levels;
    double offsetMHz = 0.0;
    bool read = false;

    // The shown frequency of point i: spread over the window on the index axis, over the data span
    // otherwise, from the first point on, plus the stored offset.
    double PointMHz(size_t i) const
    {
        const double from = indexAxis ? xFrom : xMin;
        const double to = indexAxis ? xTo : xMax;
        return from + static_cast<double>(i) * (to - from) / static_cast<double>(levels.size()) + offsetMHz;
    }

    // The shown frequency of the strongest point; NaN without levels.
    double StrongestMHz() const
    {
        if (levels.empty())
            return std::nan("");
        return PointMHz(static_cast<size_t>(std::max_element(levels.begin(), levels.end()) - levels.begin()));
    }

    // The highest level of the points shown further than marginMHz from mhz; -inf for none.
    double HighestAwayFrom(double mhz, double marginMHz) const
    {
        double highest = -std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < levels.size(); ++i)
            if (std::abs(PointMHz(i) - mhz) > marginMHz)
                highest = std::max(highest, levels[i]);
        return highest;
    }
};

inline SavedSpectrum ReadSavedSpectrum(const QString& path)
{
    SavedSpectrum saved;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return saved;
    QDataStream stream(&file);
    stream.setVersion(QDataStream::Qt_5_12);
    double y[2] = {};
    qint32 count = 0;
    stream >> saved.tag >> saved.xMin >> saved.xMax >> saved.xFrom >> saved.xTo >> y[0] >> y[1] >>
        saved.indexAxis >> count;
    if (stream.status() != QDataStream::Ok || count < 0)
        return saved;
    saved.levels.resize(static_cast<size_t>(count));
    for (double& level : saved.levels)
        stream >> level;
    if (!stream.atEnd())
        stream >> saved.offsetMHz;
    saved.read = stream.status() == QDataStream::Ok;
    return saved;
}
