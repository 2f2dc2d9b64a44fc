// The settings merge of a run (CSettingsMerge, as the run's copy calls it at every put) given three
// settings files: the input is the base (settings.ini when the run last read or put it), the run's own
// copy (ours) and settings.ini as found now (theirs), parted by NUL bytes. The run is the one that read
// the base at its start and has put nothing since: its copy is made as the start makes it (the values
// QSettings would decode trusting their counts and the keys it cannot look up as written left out, a
// damaged document taken out), and every key of the base its copy lacks was taken out on purpose.
//
// The check is the merge's rule: every unit (a key, the document's array, a user signal's block, the
// title list with its size) ours changed from the base is as ours has it; every other unit theirs
// changed is as theirs has it, but the two requests, which are ours, and the keys left out as
// unsettable; when theirs does not read whole, nothing of it comes in and the result is ours over the
// base. The result, written by QSettings as the run writes its copy, holds every key of the merge, and
// the start would neither judge it damaged nor find in it a key to drop.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

#include "settingsfilereader.h"
#include "settingsmerge.h"

namespace
{
using Reader = CSettingsFileReader;
using Values = CSettingsMerge::Values;

void Quiet(QtMsgType, const QMessageLogContext&, const QString&)
{
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// A file name not used before in a private folder: QSettings keeps what it read of a file by its path.
QString Scratch()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/fuzz_settingsmerge-XXXXXX"));
    static qint64 names = 0;
    Check(folder.isValid());
    return folder.filePath(QStringLiteral("file-%1.ini").arg(++names));
}

// The run's copy, as QSettings reads it.
Values ValuesOf(const QByteArray& file)
{
    const std::optional<Values> values = CSettingsMerge::Read(file, Scratch(), nullptr);
    Check(values.has_value());
    return *values;
}

// A settings.ini, as the run reads the base and the file found.
Values StoredValuesOf(const QByteArray& file)
{
    const std::optional<Values> values = CSettingsMerge::ReadStored(file, Scratch(), nullptr);
    Check(values.has_value());
    return *values;
}

// The keys of `values` in `unit`.
Values Unit(const Values& values, const QString& unit)
{
    Values found;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (CSettingsMerge::UnitOf(it.key()) == unit)
            found.insert(it.key(), it.value());
    return found;
}

QSet<QString> Units(const QList<const Values*>& all)
{
    QSet<QString> units;
    for (const Values* values : all)
        for (auto it = values->cbegin(); it != values->cend(); ++it)
            units.insert(CSettingsMerge::UnitOf(it.key()));
    return units;
}

// The merge written as the run writes its copy: a settings object setting every value.
QByteArray Written(const Values& values)
{
    const QString path = Scratch();
    {
        QFile file(path);
        Check(file.open(QIODevice::WriteOnly));
    }
    {
        QSettings settings(path, QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            settings.setValue(it.key(), it.value());
        settings.sync();
        Check(settings.status() == QSettings::NoError);
    }
    QFile file(path);
    Check(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    QFile::remove(path);
    return bytes;
}

// Merges in files up to this size: the merge reads each file through QSettings, and what matters to it
// is the keys, not the length of their values.
constexpr int kMaxPartBytes = 1 << 16;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = []
    {
        qInstallMessageHandler(Quiet);
        return true;
    }();
    Check(quiet);

    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const int first = input.indexOf('\0');
    const int second = first < 0 ? -1 : input.indexOf('\0', first + 1);
    if (second < 0)
        return 0;
    const QByteArray baseFile = input.left(first);
    QByteArray oursFile = input.mid(first + 1, second - first - 1);
    const QByteArray theirsFile = input.mid(second + 1);
    if (baseFile.size() > kMaxPartBytes || oursFile.size() > kMaxPartBytes ||
        theirsFile.size() > kMaxPartBytes)
        return 0;

    // The run's copy as its start makes it.
    oursFile = CSettingsMerge::Readable(oursFile, nullptr);
    if (Reader::Read(oursFile).verdict == Reader::Verdict::Damaged)
        oursFile = Reader::WithoutArray(oursFile);

    CSettingsMerge::SInput in;
    in.base = StoredValuesOf(baseFile);
    in.own = in.base;
    in.ours = ValuesOf(oursFile);
    for (auto it = in.base.cbegin(); it != in.base.cend(); ++it)
        if (!in.ours.contains(it.key()))
            in.removed.insert(it.key());
    const Values theirsRead = StoredValuesOf(theirsFile);
    const bool baseHeldDocument = Reader::ReadArray(baseFile).verdict == Reader::Verdict::Document;
    const bool whole = theirsFile == baseFile ||
                       CSettingsMerge::WhyNotWhole(theirsFile, theirsRead, baseHeldDocument).isEmpty();
    in.theirs = whole ? theirsRead : in.base;

    const CSettingsMerge::SResult result = CSettingsMerge::Merge(in);

    const QSet<QString> dropped(result.dropped.cbegin(), result.dropped.cend());
    for (const QString& unit : Units({&in.base, &in.ours, &in.theirs, &result.values}))
    {
        const Values got = Unit(result.values, unit);
        const Values ours = Unit(in.ours, unit);
        const Values base = Unit(in.base, unit);
        // The one-shot requests of a parameter file are the run's own to make.
        if (unit == QLatin1String("Parameters/LoadFile") || unit == QLatin1String("Parameters/SaveFile"))
        {
            Check(got == ours);
            continue;
        }
        // A unit left out as a layout of the document's array the start takes for damage is left out.
        if (!got.isEmpty() || !dropped.contains(unit))
        {
            const bool oursChanged = ours != base;
            Check(result.changed.contains(unit) == oursChanged);
            Check(got == (oursChanged ? ours : Unit(whole ? theirsRead : in.base, unit)));
        }
    }
    for (const QString& key : result.dropped)
        Check(!result.values.contains(key) && Reader::IsArrayName(key));

    // What the run's copy and then settings.ini hold.
    const QByteArray written = Written(result.values);
    Check(written.isEmpty() == result.values.isEmpty());
    Check(written.isEmpty() || written.endsWith('\n'));
    Check(Reader::LookedUpKeys(Reader::Keys(written)) == Reader::LookedUpKeys(result.values.keys()));
    Check(Reader::UnlookableKeys(written).isEmpty());
    int unsafe = 0;
    Reader::WithoutUnsafeValues(written, &unsafe);
    Check(unsafe == 0);
    Check(Reader::Read(written).verdict != Reader::Verdict::Damaged);
    return 0;
}
