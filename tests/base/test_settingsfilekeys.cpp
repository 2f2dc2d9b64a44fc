#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <string>

#include "costratio.h"
#include "sanitizerbuild.h"
#include "settingsfilereader.h"
#include "tempdir.h"

namespace
{
using Reader = CSettingsFileReader;

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file a path of its own: QSettings keeps what it read of a path while its size and time stay.
class SettingsFileKeysTest : public testing::Test
{
protected:
    QString FileHolding(const QByteArray& bytes)
    {
        const QString path = QString::fromStdString(m_dir.File(std::to_string(++m_files) + ".ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }

    QStringList KeysThroughQSettings(const QByteArray& bytes)
    {
        QSettings settings(FileHolding(bytes), QSettings::IniFormat);
        return settings.allKeys();
    }

    // The settings' save on the file: QSettings writes it with a key changed, and the written file is
    // whole when its keys, as QSettings looks them up, are those QSettings held.
    bool SavedWhole(const QByteArray& bytes)
    {
        const QString path = FileHolding(bytes);
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue("Parameters/LoadFile", QString());
        settings.sync();
        return Reader::LookedUpKeys(Reader::Keys(ReadBytes(path))) ==
               Reader::LookedUpKeys(settings.allKeys());
    }

    CTempDir m_dir;
    int m_files = 0;
};

QStringList Sorted(QStringList keys)
{
    keys.sort();
    return keys;
}

// The keys as the settings' save compares them with QSettings' own: every spelling a hand or another
// tool may give a key or a section reads as QSettings reads it, empty parts between slashes and all.
TEST_F(SettingsFileKeysTest, EveryKeyIsNamedAsQSettingsNamesIt)
{
    const char* const files[] = {
        "//=1\n/=2\n=3\n[Parameters]\n//=1\n///=2\nDefaultCode=65476558\n",
        "[A]\nx=1\n[B]\ny=2\n[A]\nz=3\n[a]\nx=4\n",
        "[General]\ng=1\n[%General]\nh=2\n[%general]\ni=3\n[gEnErAl]\nj=4\n[%25General]\nk=5\n",
        "[A%2FB]\n%2F=1\nc\\d=2\n%U0041%41=3\n%zz%=4\n[ spaced ]\n  k  =5\n\tt\t=6\n",
        "[no bracket\nx=1\n[A]trailing]\ny=2\n[]\nz=3\n",
        "\"quoted key\"=1\nsemi;colon=2\nk=\"value\nover lines\"\nafter=3\n; comment=4\nno equals\n",
        "\xEF\xBB\xBF"
        "first=1\nsecond=2\n",
        "\xEF\xBB\xBF  first=1\n",
        "\xEF\xBB\xBF\nfirst=1\n",
        "\xEF\xBB\xBF;c\nfirst=1\n",
        "\xEF\xBB\xBF[A]\nfirst=1\n",
        "a\\=1\nb\\\\=2\nc\\\n=3\n",
        "\xE9t\xE9=1\n[\xC3\xA9]\nk=2\n",
        "r=1\rs=2\r\nt=3\n\ru=4",
    };
    for (const char* file : files)
    {
        SCOPED_TRACE(file);
        EXPECT_EQ(Sorted(Reader::Keys(file)), KeysThroughQSettings(file));
    }
    static const char kWithNul[] = "[A\0B]\nx=1\n[general\0x]\ny=2\nk\0ey=3\n";
    const QByteArray withNul(kWithNul, sizeof kWithNul - 1);
    EXPECT_EQ(Sorted(Reader::Keys(withNul)), KeysThroughQSettings(withNul));
    for (const QString& name : QDir(SETTINGS_CORPUS).entryList(QDir::Files))
    {
        SCOPED_TRACE(name.toStdString());
        int dropped = 0;
        // As the program hands files to QSettings.
        const QByteArray bytes =
            Reader::WithoutUnsafeValues(ReadBytes(QDir(SETTINGS_CORPUS).filePath(name)), &dropped);
        EXPECT_EQ(Sorted(Reader::Keys(bytes)), KeysThroughQSettings(bytes));
    }
}

// QSettings writes a key's part before its first slash as a section header and the rest as the key of
// a line. A rest that ends in an odd number of slashes gets a backslash that escapes the '=', and the
// line holds no key; any other spelling of "general" is written as "[%General]". A file holding such
// a key makes every save write a file without what QSettings holds: the load cuts those keys, and the
// save then holds every key. A key lost beside another of the same look-up refuses no save, and its
// neighbour stays.
TEST_F(SettingsFileKeysTest, KeysQSettingsWritesAsAnotherKeyAreUnsavableAndCuttingThemLetsTheSaveThrough)
{
    const struct
    {
        QByteArray file;
        QStringList unsavable;
        bool refused;  // the save of the file as it is
    } cases[] = {
        {"//=1\n[Parameters]\nDefaultCode=65476558\n", {"//"}, true},
        {"[General]\n//=1\n", {"//"}, true},
        {"/=1\n", {}, false},
        {"///=1\n", {}, false},
        {"[Parameters]\n//=1\n", {}, false},
        {"a%2F%2F=1\n", {"a//"}, true},
        {"[A]\nb%2F=1\n", {"A/b/"}, true},
        {"[A]\nb%2F%2F=1\n", {}, false},
        {"[A%2Fb]\n%2F=1\n", {}, false},
        {"[A%2Fb%2F]\nc=1\n", {}, false},
        {"[Parameters]\nDefaultCode=65476558\nDefaultCode%2F=5\n", {"Parameters/DefaultCode/"}, false},
        {"[%general]\nx=1\n", {"general/x"}, true},
        {"[General]\nGENERAL\\x=1\n", {"GENERAL/x"}, true},
        {"[%General]\nx=1\n", {}, false},
        {"[%25general]\nx=1\n", {}, false},
        {"\xEF\xBB\xBF//=1\n//=2\n", {QString::fromLatin1("\xEF\xBB\xBF//"), "//"}, true},
        {"[A]\nk=1\n[B]\nl=2\n", {}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file.constData());
        const QStringList unsavable = Reader::UnsavableKeys(c.file);
        EXPECT_EQ(Sorted(unsavable), Sorted(c.unsavable));
        EXPECT_EQ(SavedWhole(c.file), !c.refused);
        int dropped = 0;
        const QByteArray savable = Reader::WithoutKeys(c.file, unsavable, &dropped);
        EXPECT_EQ(dropped, c.unsavable.size());
        EXPECT_TRUE(Reader::UnsavableKeys(savable).isEmpty());
        EXPECT_TRUE(SavedWhole(savable));
    }
}

// The lines of the keys named go, wherever they stand and however they are spelled; every other byte
// stays, and a cut line leaves its line break. A key is named as Keys names it: a name that another key
// only looks up as cuts nothing of that key.
TEST(SettingsFileKeys, WithoutKeysCutsTheLinesOfTheKeysNamedAndKeepsEveryOtherByte)
{
    const struct
    {
        QByteArray file;
        QStringList keys;
        QByteArray kept;
        int dropped;
    } cases[] = {
        {"[A]\nx=1\ny=2\n[B]\nx=3\n", {"A/x"}, "[A]\n\ny=2\n[B]\nx=3\n", 1},
        {"[A]\nx=1\n[B]\ny=1\n[A]\nx=2\n", {"A/x", "B/y"}, "[A]\n\n[B]\n\n[A]\n\n", 3},
        {"x=1\n%78=2\n[General]\n  x =3 ; c\n[A]\nx=4\n", {"x"}, "\n\n[General]\n  ; c\n[A]\nx=4\n", 3},
        {"[A%2FB]\nc=1\n[A]\nB\\c=2\n", {"A/B/c"}, "[A%2FB]\n\n[A]\n\n", 2},
        {"[A]\nq=\"a\nb\"\nr=1\n", {"A/q"}, "[A]\n\nr=1\n", 1},
        {"a%2F%2F=1\na=2\n", {"a"}, "a%2F%2F=1\n\n", 1},
        {"a%2F%2F=1\na=2\n", {"a//"}, "\na=2\n", 1},
        // Before the first header QSettings reads from the file's first byte: a byte order mark with
        // no line break after it is part of the first key.
        {"\xEF\xBB\xBF//=1\n//=2\n", {QString::fromLatin1("\xEF\xBB\xBF//")}, "\xEF\xBB\xBF\n//=2\n", 1},
        {"\xEF\xBB\xBF//=1\n//=2\n", {"//"}, "\xEF\xBB\xBF//=1\n\n", 1},
        {"\xEF\xBB\xBF  x=1\n", {QString::fromLatin1("\xEF\xBB\xBF  x")}, "\xEF\xBB\xBF  \n", 1},
        {"\xEF\xBB\xBF\n//=1\n", {"//"}, "\xEF\xBB\xBF\n\n", 1},
        {"\xEF\xBB\xBF[A]\nx=1\n", {"A/x"}, "\xEF\xBB\xBF[A]\n\n", 1},
        {"[A]\nx=1\n", {"x", "A", "A/x/y"}, "[A]\nx=1\n", 0},
        {"[A]\nx=1\n", {}, "[A]\nx=1\n", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file.constData());
        int dropped = -1;
        const QByteArray kept = Reader::WithoutKeys(c.file, c.keys, &dropped);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(dropped, c.dropped);
        QStringList left;
        const QSet<QString> named(c.keys.cbegin(), c.keys.cend());
        for (const QString& key : Reader::Keys(c.file))
            if (!named.contains(key))
                left << key;
        EXPECT_EQ(Sorted(Reader::Keys(kept)), Sorted(left));
    }
}

// The load looks for unsavable keys in the whole settings file and cuts them. A path whose work grew
// with the keys times the lines (a list searched at every line) would hold every start of a large file.
// At n and 4n keys, half of them unsavable, the linear work took 4.7 to 5.2 times as long, a list
// searched at every line 28 to 36 times; the bound sits between.
TEST(SettingsFileKeysCost, UnsavableKeysAreFoundAndCutInTimeLinearInTheFile)
{
    const auto file = [](int keys)
    {
        QByteArray text = "[Parameters]\nDefaultCode=65476558\n[A]\n";
        for (int i = 0; i < keys; ++i)
            text += "key" + QByteArray::number(i) + (i % 2 == 0 ? "%2F" : "") + "=" + QByteArray::number(i) +
                    "\n";
        return text;
    };
    const int keys = kAddressSanitizer ? 3000 : 12000;
    const QByteArray smaller = file(keys);
    const QByteArray larger = file(4 * keys);
    const auto cut = [](const QByteArray& bytes)
    {
        int dropped = 0;
        Reader::WithoutKeys(bytes, Reader::UnsavableKeys(bytes), &dropped);
        return dropped;
    };
    ASSERT_EQ(cut(smaller), keys / 2);
    ASSERT_EQ(cut(larger), 2 * keys);
    const CostRatio growth = LeastThreadSecondsInTurns(
        3, [&] { cut(smaller); }, [&] { cut(larger); }, 4);
    EXPECT_TRUE(growth.SecondWithin(11)) << "keys at n and 4n: " << growth;
    RecordProperty("keys_smaller_us", static_cast<int>(growth.first * 1e6));
    RecordProperty("keys_larger_us", static_cast<int>(growth.second * 1e6));
}
}  // namespace
