// Hands arbitrary bytes to the settings file reader as the bytes of "settings.ini" (an operator can hand
// over any file as a parameter file), in memory as the loader hands them over, and checks what the
// reader promises: it never fails; its two steps agree; only a document under the root "Veltrano" is
// taken, from an array no longer than the file can hold; and what it took, saved as the program saves it
// (the serialised document as the array QSettings writes, beside other sections, with either line end),
// reads back as the same document, whose serialisation does not change any more.
//
// The keys as the settings' save checks them: the reader names every key of the file as QSettings names
// it, and once the keys QSettings cannot write back as themselves are cut (as the load cuts them), what
// QSettings writes for the file holds every key QSettings holds. QSettings gets the file as the program
// gives it over, without the values it would decode trusting their counts, in a private folder.
//
// What else needs files is the loader's and tested in tests/base: a damaged file kept aside byte for
// byte, the defaults code, the save through QSettings and the reload.

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

#include "domwriter.h"
#include "settingsfilereader.h"

namespace
{
using Reader = CSettingsFileReader;

void Quiet(QtMsgType, const QMessageLogContext&, const QString&)
{
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The file QSettings writes for a document: the entries of the array ordered by their key text
// ("1\b", "10\b", "100\b", ..., "2\b", ...), each byte as a signed number, then the size.
QByteArray StoredFile(const QByteArray& document, const QByteArray& lineEnd)
{
    QMap<QByteArray, QByteArray> lines;
    for (int i = 0; i < document.size(); ++i)
        lines.insert(QByteArray::number(i + 1) + "\\" + QByteArray(Reader::kEntryKey.data()),
                     QByteArray::number(static_cast<signed char>(document[i])));
    QByteArray text = "[Global]" + lineEnd + "Language=en_US" + lineEnd + lineEnd + "[Parameters]" + lineEnd +
                      "DefaultCode=65476558" + lineEnd + "LoadFile=" + lineEnd + "SaveFile=" + lineEnd +
                      lineEnd + "[" + QByteArray(Reader::kArrayName.data()) + "]" + lineEnd;
    for (auto line = lines.cbegin(); line != lines.cend(); ++line)
        text += line.key() + "=" + line.value() + lineEnd;
    return text + "size=" + QByteArray::number(document.size()) + lineEnd;
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file QSettings is opened on, holding `bytes`. QSettings keeps what it read of a path for as long
// as the file keeps its size and time, so each file gets a time of its own: one path serves every
// input, and QSettings keeps no more for it than one file's keys.
QString FileHolding(const QString& name, const QByteArray& bytes)
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/fuzz_settings-XXXXXX"));
    static qint64 files = 0;
    Check(folder.isValid());
    const QString path = folder.filePath(name);
    QFile file(path);
    Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
          file.flush());
    Check(file.setFileTime(QDateTime::fromSecsSinceEpoch(++files), QFileDevice::FileModificationTime));
    return path;
}

// The keys are checked in files up to a megabyte, seven times what the program writes. The generated
// inputs, megabytes of array entries that are there for the document's parser, would take these checks
// more than a minute and a gigabyte for keys that are all the array's.
constexpr int kKeyCheckBytes = 1 << 20;

void CheckKeysAsQSettings(const QByteArray& file)
{
    const QString path = FileHolding(QStringLiteral("read.ini"), file);
    QStringList expected;
    {
        QSettings settings(path, QSettings::IniFormat);
        expected = settings.allKeys();
    }
    QFile::remove(path);
    QStringList keys = Reader::Keys(file);
    keys.sort();
    Check(keys == expected);
}

// The file without its unsavable keys: every other key stays, and none is left to cut.
QByteArray Savable(const QByteArray& file)
{
    const QStringList unsavable = Reader::UnsavableKeys(file);
    int dropped = 0;
    const QByteArray kept = Reader::WithoutKeys(file, unsavable, &dropped);
    Check(dropped >= unsavable.size() && kept.size() <= file.size() && (dropped > 0 || kept == file));
    const QSet<QString> cut(unsavable.cbegin(), unsavable.cend());
    QStringList expected;
    for (const QString& key : Reader::Keys(file))
        if (!cut.contains(key))
            expected.append(key);
    expected.sort();
    QStringList keys = Reader::Keys(kept);
    keys.sort();
    Check(keys == expected);
    Check(Reader::UnsavableKeys(kept).isEmpty());
    return kept;
}

// The settings' save: QSettings writes the file with a key changed, and the written file is whole when
// it holds the keys QSettings holds.
void CheckSave(const QByteArray& file)
{
    const QString path = FileHolding(QStringLiteral("saved.ini"), file);
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Parameters/LoadFile"), QString());
        settings.sync();
        Check(Reader::LookedUpKeys(Reader::Keys(ReadBytes(path))) ==
              Reader::LookedUpKeys(settings.allKeys()));
    }
    QFile::remove(path);
}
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
    // The start-up check cuts lines and adds nothing.
    int dropped = 0;
    const QByteArray safe = Reader::WithoutUnsafeValues(input, &dropped);
    Check(dropped >= 0 && safe.size() <= input.size() && (dropped > 0 || safe == input));
    if (safe.size() <= kKeyCheckBytes)
    {
        CheckKeysAsQSettings(safe);
        CheckSave(Savable(safe));
    }
    const Reader::Array array = Reader::ReadArray(input);
    const Reader::Result result = Reader::Read(input);

    if (array.verdict != Reader::Verdict::Document)
    {
        Check(array.bytes.isEmpty());
        Check(result.verdict == array.verdict && result.document.isNull());
        return 0;
    }
    Check(!array.bytes.isEmpty() && array.bytes.size() <= input.size() / Reader::kMinBytesPerEntry);
    Check(result.verdict != Reader::Verdict::Empty);
    if (result.verdict == Reader::Verdict::Damaged)
    {
        Check(result.document.isNull());
        return 0;
    }

    Check(result.document.documentElement().tagName() == Reader::kRootName);
    const QByteArray document = DomWriter::ToByteArray(result.document, 1);
    for (const QByteArray& lineEnd : {QByteArray("\n"), QByteArray("\r\n")})
    {
        const Reader::Result reloaded = Reader::Read(StoredFile(document, lineEnd));
        Check(reloaded.verdict == Reader::Verdict::Document);
        Check(DomWriter::ToByteArray(reloaded.document, 1) == document);
    }
    return 0;
}
