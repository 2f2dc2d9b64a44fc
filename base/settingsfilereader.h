#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QLatin1String>
#include <QStringList>

// Reads the settings document out of the bytes of a "settings.ini" file, in memory: no file and no
// settings object. The file is an INI file written by QSettings; the document is its array
// "configuration_xml", one signed byte per entry "b" (keys "configuration_xml/<n>/b", n from 1), with the
// entry count under "configuration_xml/size".
//
// The INI text is taken apart with QSettings' own rules (lines, quotes, comments, section headers, key and
// value escapes), so every file QSettings wrote reads as QSettings reads it, byte for byte. A file whose
// array is laid out in a way QSettings never writes (entries outside their one section, keys that only
// differ in case or slashes from the array's keys, values in QDataStream form, which QSettings decodes
// trusting the counts in them) is judged damaged rather than guessed at: the loader then keeps a copy
// of it aside, byte for byte.
class CSettingsFileReader
{
public:
    static constexpr QLatin1String kRootName{"Veltrano", 8};
    static constexpr QLatin1String kArrayName{"configuration_xml", 17};
    static constexpr QLatin1String kEntryKey{"b", 1};
    // Each array entry takes at least "1\b=0" and a line end in the file, so a stored size above the
    // file's length cannot be genuine; it is not worth allocating.
    static constexpr int kMinBytesPerEntry = 6;
    // The root, its sections and their keys: anything deeper is no settings document, and the DOM
    // parser would recurse as deep as the text goes.
    static constexpr int kDepth = 3;

    enum class Verdict
    {
        Empty,     // no array: no entry, and a size that reads 0 or none: the defaults take over
        Damaged,   // an array that cannot be ours, or one cut short: the file is kept aside
        Document,  // an array holding a document under the root kRootName that saves as itself
    };

    struct Array
    {
        Verdict verdict = Verdict::Empty;
        QByteArray bytes;  // the array's bytes when the verdict is Document, not yet parsed
    };

    struct Result
    {
        Verdict verdict = Verdict::Empty;
        QDomDocument document;  // null unless the verdict is Document
    };

    // The stored array: Document means a size in range with every entry up to it, and their bytes;
    // whether they parse is Read's business. Entries beyond the size (left by an older, longer
    // document) are not read. Entries with a size that reads as 0 (none, or one cut to nothing), or
    // fewer entries than the size, are an array cut short: Damaged.
    static Array ReadArray(const QByteArray& file);
    // The stored document; Damaged also when the array does not parse as XML, has another root, or
    // holds a document whose serialisation (DomWriter::ToByteArray with indent 1, as the program saves
    // it) does not read back as the same serialisation.
    static Result Read(const QByteArray& file);

    // The file without the lines whose value QSettings would decode from QDataStream form
    // ("@Variant(...)", "@DateTime(...)", alone or in a list), in any section: decoding trusts the counts
    // in them, so one damaged value ends the program at the first QSettings that opens the file. Every
    // other byte is kept; a cut line leaves its line break. `dropped` counts the lines cut.
    static QByteArray WithoutUnsafeValues(const QByteArray& file, int* dropped);

    // Every key the file holds, as QSettings names it once it has read the file ("Section/key", a key
    // of [General] without its section), each once, in no particular order. A file QSettings wrote
    // holds every key QSettings held for it.
    static QStringList Keys(const QByteArray& file);
    // A key as QSettings looks it up: no empty parts between slashes, none at either end.
    static QString LookedUpKey(const QString& key);
    // The keys as QSettings looks them up, sorted, each once: two readings of a file hold the same
    // settings when these agree.
    static QStringList LookedUpKeys(const QStringList& keys);
    // The keys of the file (as Keys names them) that QSettings, once it has read the file, writes in a
    // form it reads back as another key or as none. It writes a key's part before its first slash as a
    // section header and the rest as the key of a line: a rest that ends in an odd number of slashes
    // ("//" of [General], "a/b/") gets a backslash that escapes the line's '=', and a section spelled
    // "general" in any case but "General" is written as "[%General]". Unless another key of the file
    // looks up the same, what QSettings writes then lacks a key it holds, and the settings' save takes
    // every file it writes for one cut short.
    static QStringList UnsavableKeys(const QByteArray& file);
    // The file without the lines of the keys named in `keys`, in any section, wherever they stand and
    // however they are spelled. Names are matched as Keys gives them: "a" does not name the key "a//",
    // which QSettings looks up as "a". Every other byte is kept, and a cut line leaves its line break.
    // `dropped` counts the lines cut.
    static QByteArray WithoutKeys(const QByteArray& file, const QStringList& keys, int* dropped);
    // The keys of the file (as Keys names them) that no settings object can look up as they are
    // written: an empty one ("=1", " =1"), one with an empty part ("/=1", "=0" under a section, "a//b"),
    // and the UnsavableKeys. QSettings reads them under another name, or under none it can set again;
    // a file QSettings wrote holds none of them.
    static QStringList UnlookableKeys(const QByteArray& file);
    // True for a key or section name that is, or lies under, the array "configuration_xml" once empty
    // parts are dropped and case is ignored: ReadArray judges every such name but the array's own
    // keys a damaged layout.
    static bool IsArrayName(const QString& name);

    // The file without the array: its lines, and the lines ReadArray would judge a damaged layout of it,
    // in any section, header lines included. Every other line is kept as it is, so the plain keys beside
    // the document read as before; the array then reads as Empty.
    static QByteArray WithoutArray(const QByteArray& file);
};
