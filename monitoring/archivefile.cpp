#include "archivefile.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "isignalsarchive.h"
#include "wholefile.h"
#include "xmlnesting.h"

void (*CArchiveFile::s_pBeforeCommit)(QSaveFile& file) = nullptr;
bool (*CArchiveFile::s_pCopy)(const QString& from, const QString& to) = nullptr;

namespace
{
const QString kTop = QStringLiteral("SignalsArchive");
const QString kGroups = QStringLiteral("UserGroups");
const QString kGroup = QStringLiteral("UserGroup");
const QString kEntries = QStringLiteral("SignalEntries");
const QString kEntry = QStringLiteral("SignalEntry");
const QString kIndex = QStringLiteral("Index");
const QString kGroupIndex = QStringLiteral("GroupIndex");

void AddProblem(QString* error, const QString& text)
{
    if (!error)
        return;
    if (!error->isEmpty())
        error->append(QLatin1Char('\n'));
    error->append(text);
}

// What the loader did not take from a document: the first such item and how many there were. A save
// would drop them, so the load counts as partial.
struct Untaken
{
    QString first;
    int count = 0;

    void Add(const QString& what)
    {
        if (count++ == 0)
            first = what;
    }
};

// One group or entry element as read: its attributes by name. Every value is an attribute and the
// elements have no text. Each attribute the loader looks up counts as taken.
struct Element
{
    struct Attribute
    {
        QString name;
        QString value;
        mutable bool taken = false;
    };
    std::vector<Attribute> attributes;

    const QString* Find(const QString& name) const
    {
        for (const Attribute& attribute : attributes)
        {
            if (attribute.name == name)
            {
                attribute.taken = true;
                return &attribute.value;
            }
        }
        return nullptr;
    }
    // A missing attribute reads as empty.
    QString Value(const QString& name) const
    {
        const QString* value = Find(name);
        return value ? *value : QString();
    }
    std::wstring Text(const QString& name) const { return Value(name).toStdWString(); }
    // A missing attribute reads as 0; anything else must be a decimal int.
    bool Int(const QString& name, int* value) const
    {
        *value = 0;
        const QString* text = Find(name);
        if (!text)
            return true;
        bool ok = false;
        *value = text->toInt(&ok);
        return ok;
    }
    // Names the attributes of a taken element ("group 4") that the loader never looked up.
    void AddUntaken(const QString& kind, int id, Untaken* untaken) const
    {
        for (const Attribute& attribute : attributes)
        {
            if (!attribute.taken)
                untaken->Add(QStringLiteral("%1 %2: attribute \"%3\"").arg(kind).arg(id).arg(attribute.name));
        }
    }
};

// What the loader takes from the document: the top element's name and the elements of its lists, and
// what it found beside them in an archive document.
struct Contents
{
    QString top;
    std::vector<Element> groups;
    std::vector<Element> entries;
    Untaken untaken;
};

// Reads the whole document before anything goes into the archive, so that a file broken near its end
// loads nothing. The stream reader does not recurse per level of nesting, as a DOM parse does: however
// deep a damaged file nests, it cannot overflow the stack and end the program at start (the markup
// check has bounded the depth before, as the reader keeps each open level). Elements are matched
// by their names as written (no namespaces), the lists by name, their elements whatever their names. Any
// other content under an archive's top element (elements, attributes of the top element and the lists,
// text, comments, processing instructions) is noted as untaken, an unknown element once with all it holds.
// An archive never has a document type: its entities would multiply text without bound, so the read
// stops at the declaration, before any of them is used.
bool Parse(const QByteArray& text, Contents* document, QString* error)
{
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    int unknownDepth = 0;                  // the depth of the unknown element being passed over, if any
    std::vector<Element>* list = nullptr;  // the list being read, if any
    // Only an archive's content counts: another document is not read at all.
    const auto untaken = [&](const QString& what)
    {
        if (document->top == kTop && unknownDepth == 0)
            document->untaken.Add(QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(what));
    };
    const auto untakenAttributes = [&]()
    {
        for (const QXmlStreamAttribute& attribute : reader.attributes())
            untaken(QStringLiteral("attribute \"%1\" of <%2>")
                        .arg(attribute.qualifiedName().toString(), reader.qualifiedName().toString()));
    };
    while (!reader.atEnd())
    {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD)
        {
            reader.raiseError(XmlNesting::Describe(XmlNesting::Finding::DocumentType));
            break;
        }
        if (token == QXmlStreamReader::EndElement)
        {
            if (depth == unknownDepth)
                unknownDepth = 0;
            --depth;
            continue;
        }
        if (depth > 0)
        {
            if (token == QXmlStreamReader::Characters && !reader.isWhitespace())
                untaken(QStringLiteral("text"));
            else if (token == QXmlStreamReader::Comment)
                untaken(QStringLiteral("a comment"));
            else if (token == QXmlStreamReader::ProcessingInstruction)
                untaken(QStringLiteral("a processing instruction"));
            else if (token == QXmlStreamReader::EntityReference)
                untaken(QStringLiteral("an entity reference"));
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        if (depth == 1)
        {
            document->top = reader.qualifiedName().toString();
            untakenAttributes();
        }
        else if (depth == 2)
        {
            const QStringRef name = reader.qualifiedName();
            list = document->top != kTop ? nullptr
                   : name == kGroups     ? &document->groups
                   : name == kEntries    ? &document->entries
                                         : nullptr;
            if (list)
                untakenAttributes();
        }
        if (depth == 3 && list && unknownDepth == 0)
        {
            // The elements of a list name their attributes alike, mostly in the same order: a name
            // the previous element has is shared with it rather than copied once per element.
            const std::vector<Element::Attribute>* previous =
                list->empty() ? nullptr : &list->back().attributes;
            Element element;
            const QXmlStreamAttributes attributes = reader.attributes();
            element.attributes.reserve(static_cast<size_t>(attributes.size()));
            for (const QXmlStreamAttribute& attribute : attributes)
            {
                const QStringRef name = attribute.qualifiedName();
                const size_t i = element.attributes.size();
                const bool same = previous && i < previous->size() && (*previous)[i].name == name;
                element.attributes.push_back(
                    {same ? (*previous)[i].name : name.toString(), attribute.value().toString()});
            }
            list->push_back(std::move(element));
        }
        else if (depth > 1 && !(depth == 2 && list))
        {
            untaken(QStringLiteral("<%1>").arg(reader.qualifiedName().toString()));
            if (unknownDepth == 0)
                unknownDepth = depth;
        }
    }
    if (reader.hasError())
    {
        *error = QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
        return false;
    }
    return true;
}

struct Item
{
    int id;
    const Element* element;
};

// The elements of a list in the order the archive takes them: it accepts ids only rising, and a
// hand-edited file may hold them in any order. An id of -1 asks the archive for the next free one, so
// those come last and take no id a numbered element holds. An element whose id is not a number is
// skipped, reported and listed in *refused when given: read as 0 it would take another element's id.
std::vector<Item> Items(const std::vector<Element>& list, const QString& what, QString* error, bool* partial,
                        std::vector<const Element*>* refused)
{
    std::vector<Item> out;
    out.reserve(list.size());
    for (const Element& element : list)
    {
        int id = 0;
        if (element.Int(kIndex, &id))
        {
            out.push_back({id, &element});
            continue;
        }
        *partial = true;
        if (refused)
            refused->push_back(&element);
        AddProblem(error,
                   QStringLiteral("%1 \"%2\": Index is not a number").arg(what, element.Value(kIndex)));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Item& a, const Item& b)
                     { return std::make_pair(a.id == -1, a.id) < std::make_pair(b.id == -1, b.id); });
    return out;
}

// Counts one more use of each named file with the archive, which then deletes none of them while it lives.
// Best effort: a use the archive cannot count leaves that file as it was.
void KeepInUse(ISignalsArchive& archive, std::initializer_list<std::wstring> names)
{
    for (const std::wstring& name : names)
    {
        try
        {
            archive.AddRecording(name);
        }
        catch (const std::exception&)
        {
        }
    }
}

// XML cannot hold control characters other than tab, line feed and carriage return, lone surrogates,
// U+FFFE or U+FFFF; the stream writer would give up mid-document. They reach the archive from a
// hand-edited file (as character references) or a pasted comment, and are saved as U+FFFD.
QString Writable(const QString& text)
{
    QString out = text;
    for (int i = 0; i < out.size(); ++i)
    {
        const ushort c = out.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < out.size() && QChar::isLowSurrogate(out.at(i + 1).unicode()))
        {
            ++i;
            continue;
        }
        if ((c < 0x20 && c != 0x9 && c != 0xA && c != 0xD) || QChar::isSurrogate(c) || c == 0xFFFE ||
            c == 0xFFFF)
            out[i] = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

void WriteText(QXmlStreamWriter& writer, const QString& name, const std::wstring& value)
{
    writer.writeAttribute(name, Writable(QString::fromStdWString(value)));
}

void WriteInt(QXmlStreamWriter& writer, const QString& name, qlonglong value)
{
    writer.writeAttribute(name, QString::number(value));
}

// Measured values are kept exactly: 17 significant digits read back to the same double.
void WriteDouble(QXmlStreamWriter& writer, const QString& name, double value)
{
    writer.writeAttribute(name, QString::number(value, 'g', 17));
}

// The document as the program has always written it: no declaration, one space per level, every value
// an attribute, attributes in a fixed order. Throws what the archive throws (a recording it does not
// list).
QByteArray ArchiveText(ISignalsArchive& archive)
{
    std::vector<ARCHIVE_SIGNAL_ENTRY> entries;
    archive.GetSignalsOfGroup(entries, -1);

    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    writer.writeStartElement(kTop);
    writer.writeStartElement(kGroups);
    for (const ARCHIVE_GROUP& group : archive.GetUserGroups())
    {
        writer.writeEmptyElement(kGroup);
        WriteInt(writer, kIndex, group.id);
        WriteText(writer, QStringLiteral("Name"), group.name);
    }
    writer.writeEndElement();
    writer.writeStartElement(kEntries);
    for (const ARCHIVE_SIGNAL_ENTRY& entry : entries)
    {
        writer.writeEmptyElement(kEntry);
        WriteInt(writer, kIndex, entry.Index);
        WriteInt(writer, kGroupIndex, entry.GroupIndex);
        WriteInt(writer, QStringLiteral("Timestamp"), static_cast<qlonglong>(entry.Timestamp));
        WriteDouble(writer, QStringLiteral("FreqBegin"), entry.FreqBegin);
        WriteDouble(writer, QStringLiteral("FreqEnd"), entry.FreqEnd);
        WriteDouble(writer, QStringLiteral("FreqPeak"), entry.FreqPeak);
        WriteDouble(writer, QStringLiteral("Level"), entry.Level);
        WriteDouble(writer, QStringLiteral("Excess"), entry.Excess);
        WriteText(writer, QStringLiteral("Comment"), entry.Comment);
        WriteText(writer, QStringLiteral("RangeImageFile"), entry.RangeImageFile);
        WriteText(writer, QStringLiteral("DdcImageFile"), entry.DdcImageFile);
        WriteText(writer, QStringLiteral("DemodImageFile"), entry.DemodImageFile);
        WriteText(writer, QStringLiteral("SignalRecordingFile"),
                  entry.SignalRecordingNo == -1 ? std::wstring()
                                                : archive.FindRecordingNo(entry.SignalRecordingNo));
        WriteText(writer, QStringLiteral("SoundRecordingFile"), entry.SoundRecordingFile);
        WriteInt(writer, QStringLiteral("Channel"), entry.Channel);
        WriteInt(writer, QStringLiteral("Source"), entry.Source);
    }
    writer.writeEndElement();
    writer.writeEndElement();
    if (writer.hasError())
        throw std::runtime_error("the archive text could not be formed");
    // The writer's formatting opens with a line break and ends without one.
    if (bytes.startsWith('\n'))
        bytes.remove(0, 1);
    bytes.append('\n');
    return bytes;
}

std::filesystem::path FsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Keeps the file at `path` as it is now under the name `keep`: a hard link, so no bytes are copied and
// the old file stays whole when the save replaces the name; a copy where the file system has no links.
// The save file replaces the target of a symbolic link, so that target is what is kept.
bool KeepCurrent(const QString& path, const QString& keep)
{
    QFile::remove(keep);  // left behind by an interrupted save
    const QString current = QFileInfo(path).canonicalFilePath();
    if (current.isEmpty())
        return false;
    std::error_code error;
    std::filesystem::create_hard_link(FsPath(current), FsPath(keep), error);
    return !error || QFile::copy(current, keep);
}

// An archive that keeps only what decides whether a file loads whole: the ids of its groups and
// entries, under the archive's rules for them (ids only rise, a user group's above every group's, an
// entry needs a group). A file is tried on it, starting from what the real archive holds, before
// anything of it goes into the real one, which cannot give back what it took.
class CTrialArchive : public ISignalsArchive
{
public:
    explicit CTrialArchive(ISignalsArchive& archive)
        : m_predefined(archive.GetPredefinedGroups()), m_user(archive.GetUserGroups())
    {
        archive.GetSignalsOfGroup(m_entries, -1);
    }

    int AddUserGroup(int id, const std::wstring& name) override
    {
        const bool anyGroup = !m_user.empty() || !m_predefined.empty();
        const int lastGroup = !m_user.empty() ? m_user.back().id : anyGroup ? m_predefined.back().id : -1;
        if (id == -1)
        {
            int last = lastGroup;
            for (const ARCHIVE_SIGNAL_ENTRY& entry : m_entries)
                last = std::max(last, entry.GroupIndex);
            if (last == std::numeric_limits<int>::max())
                throw std::runtime_error("non-unique id");
            id = last + 1;
        }
        else if (anyGroup && id <= lastGroup)
        {
            throw std::runtime_error("non-unique id");
        }
        m_user.push_back({id, name});
        return id;
    }
    int AddSignal(ARCHIVE_SIGNAL_ENTRY entry) override
    {
        if (entry.Index == -1 && !m_entries.empty())
        {
            // As the archive: no id lies above one of the largest int.
            if (m_entries.back().Index == std::numeric_limits<int>::max())
                throw std::runtime_error("non-unique id");
            entry.Index = m_entries.back().Index + 1;
        }
        else if (entry.Index == -1)
        {
            entry.Index = 0;
        }
        else if (!m_entries.empty() && entry.Index <= m_entries.back().Index)
        {
            throw std::runtime_error("non-unique id");
        }
        if (entry.GroupIndex == -1)
            throw std::runtime_error("no group index");
        m_entries.push_back({});
        m_entries.back().Index = entry.Index;
        m_entries.back().GroupIndex = entry.GroupIndex;
        return entry.Index;
    }
    void GetSignalsOfGroup(std::vector<ARCHIVE_SIGNAL_ENTRY>& out, int groupId) override
    {
        if (groupId == -1)
            out.clear();
        for (const ARCHIVE_SIGNAL_ENTRY& entry : m_entries)
        {
            if (groupId == -1 || entry.GroupIndex == groupId)
                out.push_back(entry);
        }
    }
    int AddRecording(const std::wstring& path) override { return path.empty() ? -1 : 0; }
    const std::vector<ARCHIVE_GROUP>& GetPredefinedGroups() override { return m_predefined; }
    const std::vector<ARCHIVE_GROUP>& GetUserGroups() override { return m_user; }

    // A load asks nothing else of an archive.
    void SetFolder(const std::wstring&) override { Unused(); }
    const std::wstring& GetFolder() override { Unused(); }
    int AddPredefinedGroup(int, const std::wstring&) override { Unused(); }
    void RenameUserGroup(const ARCHIVE_GROUP&) override { Unused(); }
    int RemoveUserGroup(int) override { Unused(); }
    const ARCHIVE_GROUP& GetPredefinedGroup(int) override { Unused(); }
    const ARCHIVE_GROUP& GetUserGroup(int) override { Unused(); }
    const ARCHIVE_GROUP& GetGroup(int) override { Unused(); }
    void SetSignalComment(int, const std::wstring&) override { Unused(); }
    void SetSignalGroup(int, int) override { Unused(); }
    void DeleteSignal(int) override { Unused(); }
    const ARCHIVE_SIGNAL_ENTRY& GetSignal(int) override { Unused(); }
    const std::wstring& FindRecordingNo(int) override { Unused(); }
    void DeleteSignals(const std::vector<int>&) override { Unused(); }

private:
    [[noreturn]] static void Unused() { throw std::logic_error("not kept by a trial archive"); }

    std::vector<ARCHIVE_GROUP> m_predefined;
    std::vector<ARCHIVE_GROUP> m_user;
    std::vector<ARCHIVE_SIGNAL_ENTRY> m_entries;  // ids and groups only
};

bool SameBytes(const QString& a, const QString& b)
{
    QFile first(a);
    QFile second(b);
    return first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly) &&
           first.size() == second.size() && first.readAll() == second.readAll();
}
}  // namespace

CArchiveFile::LoadResult CArchiveFile::Load(ISignalsArchive& archive, const QString& path, QString* error)
{
    QFile file(path);
    if (!file.exists())
        return LoadResult::Missing;
    if (!file.open(QIODevice::ReadOnly))
    {
        AddProblem(error, file.errorString());
        return LoadResult::Unreadable;
    }
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
    {
        AddProblem(error, file.errorString());
        return LoadResult::Unreadable;
    }
    // Judged before the reader sees the text: an element of tens of thousands of attributes would hold
    // the reader for minutes, comparing each with every earlier one, and millions of levels would make
    // it hold gigabytes.
    const XmlNesting::Finding finding = XmlNesting::CheckMarkup(text, kMaxDepth);
    if (finding != XmlNesting::Finding::None)
    {
        AddProblem(error, XmlNesting::Describe(finding));
        return LoadResult::Unreadable;
    }
    Contents document;
    QString parseError;
    if (!Parse(text, &document, &parseError))
    {
        AddProblem(error, parseError);
        return LoadResult::Unreadable;
    }
    // Another program's document is no archive, however its lists are named: taking nothing from it
    // and holding the saves keeps it from being replaced by an empty archive.
    if (document.top != kTop)
    {
        AddProblem(error, QStringLiteral("not a signals archive: <%1>").arg(document.top));
        return LoadResult::Unreadable;
    }

    bool partial = false;
    std::vector<const Element*> refused;  // entries not taken, whose files stay in use
    const auto addGroup = [&](const Item& item)
    {
        try
        {
            archive.AddUserGroup(item.id, item.element->Text(QStringLiteral("Name")));
            item.element->AddUntaken(QStringLiteral("group"), item.id, &document.untaken);
        }
        catch (const std::exception& ex)
        {
            partial = true;
            AddProblem(error, QStringLiteral("group %1: %2").arg(item.id).arg(QString::fromUtf8(ex.what())));
        }
    };
    // Groups whose id the archive assigns are added after the entries, so that it gives them an id that
    // no entry names: otherwise they would take over the entries of a group the file does not list.
    const std::vector<Item> groups =
        Items(document.groups, QStringLiteral("group"), error, &partial, nullptr);
    const auto assigned =
        std::find_if(groups.begin(), groups.end(), [](const Item& item) { return item.id == -1; });
    std::for_each(groups.begin(), assigned, addGroup);

    // The last entry id the archive holds, which every further one must exceed.
    std::vector<ARCHIVE_SIGNAL_ENTRY> present;
    archive.GetSignalsOfGroup(present, -1);
    bool anyEntry = !present.empty();
    int lastId = anyEntry ? present.back().Index : 0;
    present.clear();

    for (const Item& item : Items(document.entries, QStringLiteral("entry"), error, &partial, &refused))
    {
        const Element& e = *item.element;
        ARCHIVE_SIGNAL_ENTRY entry;
        entry.Index = item.id;
        QString refusal;
        // A group that is not a number, read as 0, would move the entry to "New Signals".
        if (!e.Int(kGroupIndex, &entry.GroupIndex))
            refusal = QStringLiteral("GroupIndex \"%1\" is not a number").arg(e.Value(kGroupIndex));
        else if (entry.GroupIndex == -1)
            refusal = QStringLiteral("no group index");
        else if (entry.Index != -1 && anyEntry && entry.Index <= lastId)
            refusal = QStringLiteral("non-unique id");
        if (!refusal.isEmpty())
        {
            partial = true;
            refused.push_back(&e);
            AddProblem(error, QStringLiteral("entry %1: %2").arg(entry.Index).arg(refusal));
            continue;
        }
        try
        {
            // Its values are taken in here too: one too large to hold refuses this entry as the
            // archive's refusal does, and the entries after it still load, rather than ending the load
            // with none of the files of what did not load kept in use.
            entry.Timestamp = e.Value(QStringLiteral("Timestamp")).toLongLong();
            entry.FreqBegin = e.Value(QStringLiteral("FreqBegin")).toDouble();
            entry.FreqEnd = e.Value(QStringLiteral("FreqEnd")).toDouble();
            entry.FreqPeak = e.Value(QStringLiteral("FreqPeak")).toDouble();
            entry.Level = e.Value(QStringLiteral("Level")).toDouble();
            entry.Excess = e.Value(QStringLiteral("Excess")).toDouble();
            entry.Comment = e.Text(QStringLiteral("Comment"));
            entry.RangeImageFile = e.Text(QStringLiteral("RangeImageFile"));
            entry.DdcImageFile = e.Text(QStringLiteral("DdcImageFile"));
            entry.DemodImageFile = e.Text(QStringLiteral("DemodImageFile"));
            entry.SoundRecordingFile = e.Text(QStringLiteral("SoundRecordingFile"));
            entry.Channel = e.Value(QStringLiteral("Channel")).toInt();
            entry.Source = e.Value(QStringLiteral("Source")).toInt();
            entry.SignalRecordingNo = archive.AddRecording(e.Text(QStringLiteral("SignalRecordingFile")));
            lastId = archive.AddSignal(std::move(entry));
            anyEntry = true;
            e.AddUntaken(QStringLiteral("entry"), lastId, &document.untaken);
        }
        catch (const std::exception& ex)
        {
            // Its recording may be counted twice then: a use that is never given back either way.
            partial = true;
            refused.push_back(&e);
            AddProblem(error, QStringLiteral("entry %1: %2").arg(item.id).arg(QString::fromUtf8(ex.what())));
        }
    }
    // What a refused entry names stays in use for as long as the archive lives: the copy of the file set
    // aside still names it, and deleting a loaded entry that shares a file must not take it.
    for (const Element* e : refused)
        KeepInUse(archive,
                  {e->Text(QStringLiteral("RangeImageFile")), e->Text(QStringLiteral("DdcImageFile")),
                   e->Text(QStringLiteral("DemodImageFile")), e->Text(QStringLiteral("SignalRecordingFile")),
                   e->Text(QStringLiteral("SoundRecordingFile"))});

    std::for_each(assigned, groups.end(), addGroup);

    if (document.untaken.count > 0)
    {
        partial = true;
        AddProblem(error, document.untaken.count == 1
                              ? QStringLiteral("%1 was not read").arg(document.untaken.first)
                              : QStringLiteral("%1 and %2 more were not read")
                                    .arg(document.untaken.first)
                                    .arg(document.untaken.count - 1));
    }
    return partial ? LoadResult::Partial : LoadResult::Complete;
}

CArchiveFile::LoadResult CArchiveFile::LoadWhole(ISignalsArchive& archive, const QString& path,
                                                 QString* error)
{
    try
    {
        CTrialArchive trial(archive);
        const LoadResult tried = Load(trial, path, error);
        if (tried == LoadResult::Partial)
            return LoadResult::Unreadable;
        if (tried != LoadResult::Complete)
            return tried;
    }
    catch (const std::exception& ex)
    {
        AddProblem(error, QString::fromUtf8(ex.what()));
        return LoadResult::Unreadable;
    }
    try
    {
        const LoadResult result = Load(archive, path, error);
        return result == LoadResult::Complete ? result : LoadResult::Partial;
    }
    catch (const std::exception& ex)
    {
        AddProblem(error, QString::fromUtf8(ex.what()));
        return LoadResult::Partial;
    }
}

bool CArchiveFile::Save(ISignalsArchive& archive, const QString& path, QString* error, Backup backup)
{
    QByteArray bytes;
    try
    {
        bytes = ArchiveText(archive);
    }
    catch (const std::exception& ex)
    {
        AddProblem(error, QString::fromUtf8(ex.what()));
        return false;
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
    {
        AddProblem(error, file.errorString());
        return false;
    }
    QString written;
    if (!WholeFile::Write(file, bytes, &written))
    {
        AddProblem(error, written);
        return false;
    }
    if (s_pBeforeCommit)
        s_pBeforeCommit(file);
    // The file being replaced stays as "<path>.bak": taken aside under a temporary name before the
    // commit (afterwards it is gone), and put in place only once the new file is. A file that was not
    // read never takes the place of the backup, which may be the last good copy.
    const QString backupPath = path + QStringLiteral(".bak");
    const QString pending = backupPath + QStringLiteral("-new");
    const bool replacing = backup == Backup::FromReplaced && QFileInfo::exists(path);
    const bool kept = replacing && KeepCurrent(path, pending);
    if (replacing && !kept)
        qWarning() << "The signals archive being replaced could not be kept as" << backupPath;
    QString reason;
    if (!WholeFile::Commit(file, &reason))
    {
        if (kept)
            QFile::remove(pending);
        AddProblem(error, reason);
        return false;
    }
    if (kept)
    {
        std::error_code renameError;
        std::filesystem::rename(FsPath(pending), FsPath(backupPath), renameError);
        if (renameError)
        {
            QFile::remove(pending);
            qWarning() << "The previous signals archive could not be kept as" << backupPath << ":"
                       << QString::fromStdString(renameError.message());
        }
    }
    return true;
}

QString CArchiveFile::SetAside(const QString& path)
{
    // While the save is held the file stays as it was, and every start reads it again: a copy of the
    // same bytes kept at any earlier start is the copy.
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    for (const QString& kept : folder.entryList({info.fileName() + QStringLiteral(".bad-*")}, QDir::Files))
    {
        if (SameBytes(path, folder.filePath(kept)))
            return folder.filePath(kept);
    }
    const QString name = path + QStringLiteral(".bad-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString copy = name;
    for (int n = 2; QFileInfo::exists(copy); ++n)
    {
        if (n > 99)
            return QString();
        copy = name + QStringLiteral("-%1").arg(n);
    }
    if (!(s_pCopy ? s_pCopy(path, copy) : QFile::copy(path, copy)))
        return QString();
    return copy;
}
