#include "settingsmerge.h"

#include <QFile>
#include <QSettings>

#include "parameters.h"
#include "settingsfilereader.h"
#include "wholefile.h"

#include <algorithm>

namespace
{
const QString kArrayUnit = QStringLiteral("configuration_xml");
const QString kTitlesUnit = QStringLiteral("UserCombo");
const QString kTitlesSizeKey = QStringLiteral("UserComboSize");
const QString kLoadFileKey = QStringLiteral("Parameters/LoadFile");
const QString kSaveFileKey = QStringLiteral("Parameters/SaveFile");
const QString kDefaultCodeKey = QStringLiteral("Parameters/DefaultCode");

// The keys of `values` that belong to `unit`: only the key itself for a plain key ("a" is one unit and
// "a/b" another), every key under the name of a value written whole.
CSettingsMerge::Values UnitValues(const CSettingsMerge::Values& values, const QString& unit)
{
    CSettingsMerge::Values found;
    const auto take = [&](const QString& key)
    {
        const auto it = values.constFind(key);
        if (it != values.cend() && CSettingsMerge::UnitOf(key) == unit)
            found.insert(it.key(), it.value());
    };
    take(unit);
    if (unit == kTitlesUnit)
        take(kTitlesSizeKey);
    const QString prefix = unit + QLatin1Char('/');
    if (CSettingsMerge::UnitOf(prefix + CSettingsFileReader::kEntryKey) != unit)
        return found;
    for (auto it = values.lowerBound(prefix); it != values.cend() && it.key().startsWith(prefix); ++it)
        if (CSettingsMerge::UnitOf(it.key()) == unit)
            found.insert(it.key(), it.value());
    return found;
}

void AddUnits(const CSettingsMerge::Values& values, QSet<QString>& units)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        units.insert(CSettingsMerge::UnitOf(it.key()));
}

void Put(CSettingsMerge::Values& into, const CSettingsMerge::Values& unit)
{
    for (auto it = unit.cbegin(); it != unit.cend(); ++it)
        into.insert(it.key(), it.value());
}
}  // namespace

QString CSettingsMerge::UnitOf(const QString& key)
{
    if (key.startsWith(kArrayUnit + QLatin1Char('/')))
        return kArrayUnit;
    if (key == kTitlesSizeKey || key.startsWith(kTitlesUnit + QLatin1Char('/')))
        return kTitlesUnit;
    // "User_<n>/...": a user signal's block. No static object of its own: the settings' last save
    // runs as the program's statics end.
    const QLatin1String block("User_");
    const int slash = key.indexOf(QLatin1Char('/'));
    if (slash > block.size() && key.startsWith(block) &&
        std::all_of(key.cbegin() + block.size(), key.cbegin() + slash, [](QChar c) { return c.isDigit(); }))
        return key.left(slash);
    return key;
}

bool CSettingsMerge::IsRequest(const QString& key)
{
    return key == kLoadFileKey || key == kSaveFileKey;
}

CSettingsMerge::SResult CSettingsMerge::Merge(const SInput& input)
{
    QSet<QString> units;
    AddUnits(input.base, units);
    AddUnits(input.own, units);
    AddUnits(input.ours, units);
    AddUnits(input.theirs, units);

    SResult result;
    result.own = input.own;
    for (const QString& unit : units)
    {
        const Values raw = UnitValues(input.ours, unit);
        if (IsRequest(unit))
        {
            // A request is the run's own to make: another run's would load or overwrite a parameter
            // file this run never asked for.
            Put(result.values, raw);
            continue;
        }
        const Values base = UnitValues(input.base, unit);
        // The unit as the run holds it: what its copy lost under it, which it did not take out, stands
        // as the base has it. A value written whole is lost whole or not at all: the keys of a longer
        // one the base holds are no part of the run's.
        bool removedOnPurpose = false;
        bool lost = false;
        for (auto it = base.cbegin(); it != base.cend(); ++it)
        {
            if (raw.contains(it.key()))
                continue;
            if (input.removed.contains(it.key()))
                removedOnPurpose = true;
            else
                lost = true;
        }
        const bool writtenWhole = UnitOf(unit + QLatin1Char('/') + CSettingsFileReader::kEntryKey) == unit;
        Values ours = raw;
        if (lost && (!writtenWhole || (raw.isEmpty() && !removedOnPurpose)))
            ours = base;
        const Values own = UnitValues(input.own, unit);
        if (removedOnPurpose || (ours != base && ours != own))
        {
            Put(result.values, ours);
            result.changed.append(unit);
            for (auto it = own.cbegin(); it != own.cend(); ++it)
                result.own.remove(it.key());
            Put(result.own, ours);
            continue;
        }
        Put(result.values, UnitValues(input.theirs, unit));
    }

    // The array's keys in any other spelling, or a key of the array's name itself, make the whole
    // file a damaged one at the next start.
    for (auto it = result.values.begin(); it != result.values.end();)
    {
        if (CSettingsFileReader::IsArrayName(it.key()) && UnitOf(it.key()) != kArrayUnit)
        {
            result.dropped.append(it.key());
            it = result.values.erase(it);
        }
        else
        {
            ++it;
        }
    }
    return result;
}

QString CSettingsMerge::WhyNotWhole(const QByteArray& file, const Values& values, bool baseHeldDocument)
{
    // Every line QSettings writes ends with a line break, and every file of the program holds keys.
    if (!file.endsWith('\n'))
        return QStringLiteral("it does not end with a line break");
    if (CSettingsFileReader::Keys(file).isEmpty())
        return QStringLiteral("it holds no setting");
    int dropped = 0;
    CSettingsFileReader::WithoutUnsafeValues(file, &dropped);
    if (dropped > 0)
        return QStringLiteral("it holds values that cannot be read safely");
    if (!CSettingsFileReader::UnsavableKeys(file).isEmpty())
        return QStringLiteral("it holds keys that cannot be written back");
    // The document and the code go together into every file a run of this build saves; the plain keys
    // before the array are all a file cut at a line break ahead of it still holds.
    switch (CSettingsFileReader::Read(file).verdict)
    {
        case CSettingsFileReader::Verdict::Damaged:
            return QStringLiteral("its document is damaged");
        case CSettingsFileReader::Verdict::Empty:
            return baseHeldDocument ? QStringLiteral("it holds no document") : QString();
        case CSettingsFileReader::Verdict::Document:
            break;
    }
    const auto code = values.constFind(kDefaultCodeKey);
    if (code == values.cend() || code.value().toString() != QString::number(CParameters::kDefaultCode))
        return QStringLiteral("it was written by another build");
    return QString();
}

QByteArray CSettingsMerge::Readable(const QByteArray& file, QStringList* dropped)
{
    int unsafe = 0;
    const QByteArray safe = CSettingsFileReader::WithoutUnsafeValues(file, &unsafe);
    const QStringList unlookable = CSettingsFileReader::UnlookableKeys(safe);
    if (dropped)
        *dropped = unlookable;
    if (unlookable.isEmpty())
        return safe;
    int lines = 0;
    return CSettingsFileReader::WithoutKeys(safe, unlookable, &lines);
}

std::optional<CSettingsMerge::Values> CSettingsMerge::Read(const QByteArray& file, const QString& scratch,
                                                           QString* error, QStringList* dropped)
{
    Values values;
    const QByteArray readable = Readable(file, dropped);
    if (readable.trimmed().isEmpty())
        return values;
    {
        QFile out(scratch);
        if (!out.open(QIODevice::WriteOnly) || !WholeFile::Write(out, readable, error) || !out.flush())
        {
            if (error && error->isEmpty())
                *error = out.errorString();
            out.close();
            QFile::remove(scratch);
            return std::nullopt;
        }
    }
    {
        const QSettings settings(scratch, QSettings::IniFormat);
        for (const QString& key : settings.allKeys())
            values.insert(CSettingsFileReader::LookedUpKey(key), settings.value(key));
    }
    QFile::remove(scratch);
    return values;
}

std::optional<CSettingsMerge::Values> CSettingsMerge::ReadStored(const QByteArray& file,
                                                                 const QString& scratch, QString* error,
                                                                 QStringList* dropped)
{
    std::optional<Values> values = Read(CSettingsFileReader::WithoutArray(file), scratch, error, dropped);
    if (!values)
        return values;
    const CSettingsFileReader::Array array = CSettingsFileReader::ReadArray(file);
    if (array.verdict != CSettingsFileReader::Verdict::Document)
        return values;
    const QString entry = kArrayUnit + QStringLiteral("/%1/") + CSettingsFileReader::kEntryKey;
    for (int i = 0; i < array.bytes.size(); ++i)
        values->insert(entry.arg(i + 1), QString::number(static_cast<signed char>(array.bytes[i])));
    values->insert(kArrayUnit + QStringLiteral("/size"), QString::number(array.bytes.size()));
    return values;
}
