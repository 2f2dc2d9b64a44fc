#include "knownfreqregionfile.h"

#include <QDomDocument>
#include <QLocale>

#include <cmath>

#include "domwriter.h"
#include "wholefile.h"
#include "xmlchildcount.h"
#include "xmlnesting.h"

namespace
{
// The root and its ranges.
constexpr int kDepth = 2;

// The DOM nodes a file may hold per range: the program writes a range as its element and eight
// attributes, and twice that leaves room for a note or a line of text beside each range of a file kept
// by hand. Comments, instructions and entity references past that cost the DOM hundreds of bytes each
// for a few bytes of file, and refuse the file whole as too many ranges do.
constexpr int kNodesPerRange = 18;

double NumberAttribute(const QDomElement& element, const QString& name)
{
    bool ok = false;
    const double value = element.attribute(name).toDouble(&ok);
    return ok ? value : 0.0;
}

int IntAttribute(const QDomElement& element, const QString& name)
{
    bool ok = false;
    const int value = element.attribute(name).toInt(&ok, 10);
    return ok ? value : 0;
}

QString Exact(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}
}  // namespace

namespace KnownFreqRegionFile
{
bool Parse(const QByteArray& data, std::vector<KNOWN_FREQ_RANGE>* ranges, int* refused)
{
    ranges->clear();
    if (refused)
        *refused = 0;
    // Too many ranges, or nodes, are refused from the markup before the DOM is built (once the markup
    // check has refused what would cost any reader more than the text's length), and the ranges counted
    // again in what it built.
    QDomDocument document;
    if (!XmlNesting::WithinDepth(data, kDepth) || XmlChildCount::MoreThan(data, kMaxRanges, kNodesPerRange) ||
        !document.setContent(data))
        return false;
    const QDomElement root = document.documentElement();
    if (root.isNull() || XmlChildCount::MoreThan(root, kMaxRanges))
        return false;
    for (QDomElement element = root.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement())
    {
        KNOWN_FREQ_RANGE range;
        range.Name = element.attribute(QStringLiteral("Name")).toStdWString();
        range.StartFreq = NumberAttribute(element, QStringLiteral("StartFreq"));
        range.EndFreq = NumberAttribute(element, QStringLiteral("EndFreq"));
        range.Band = NumberAttribute(element, QStringLiteral("Band"));
        range.Step = NumberAttribute(element, QStringLiteral("Step"));
        range.StartChannel = IntAttribute(element, QStringLiteral("StartChannel"));
        range.EndChannel = IntAttribute(element, QStringLiteral("EndChannel"));
        range.Averaging = IntAttribute(element, QStringLiteral("Averaging"));
        // The detector would build channels over such a range without end.
        if (!std::isfinite(range.StartFreq) || !std::isfinite(range.EndFreq) || !std::isfinite(range.Band) ||
            !std::isfinite(range.Step) || !(range.StartFreq <= range.EndFreq))
        {
            if (refused)
                ++*refused;
            continue;
        }
        ranges->push_back(std::move(range));
    }
    if (ChannelCount(*ranges) > kMaxChannels)
    {
        ranges->clear();
        return false;
    }
    return true;
}

int64_t ChannelCount(const std::vector<KNOWN_FREQ_RANGE>& ranges, int64_t most)
{
    int64_t channels = 0;
    for (const KNOWN_FREQ_RANGE& range : ranges)
    {
        // Counting a raster costs as much as building it: a file past the bound is not counted whole.
        if (channels > most)
            break;
        channels += KnownFreqChannelCount(range);
    }
    return channels;
}

QByteArray Serialize(const std::vector<KNOWN_FREQ_RANGE>& ranges)
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("KnownFreqRanges"));
    document.appendChild(root);
    for (const KNOWN_FREQ_RANGE& range : ranges)
    {
        QDomElement element = document.createElement(QStringLiteral("Range"));
        element.setAttribute(QStringLiteral("Name"), QString::fromStdWString(range.Name));
        element.setAttribute(QStringLiteral("StartFreq"), Exact(range.StartFreq));
        element.setAttribute(QStringLiteral("EndFreq"), Exact(range.EndFreq));
        element.setAttribute(QStringLiteral("Band"), Exact(range.Band));
        element.setAttribute(QStringLiteral("Step"), Exact(range.Step));
        element.setAttribute(QStringLiteral("StartChannel"), QString::number(range.StartChannel));
        element.setAttribute(QStringLiteral("EndChannel"), QString::number(range.EndChannel));
        element.setAttribute(QStringLiteral("Averaging"), QString::number(range.Averaging));
        root.appendChild(element);
    }
    return DomWriter::ToByteArray(document, 1);
}

void (*s_pBeforeCommit)(QSaveFile& file) = nullptr;

bool Save(const QString& path, const std::vector<KNOWN_FREQ_RANGE>& ranges, QString* error)
{
    return WholeFile::Save(path, Serialize(ranges), error, s_pBeforeCommit);
}
}  // namespace KnownFreqRegionFile
