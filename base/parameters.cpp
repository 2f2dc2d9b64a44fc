#include "parameters.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QtDebug>

#include <sys/mman.h>
#include <unistd.h>

#include <optional>
#include <utility>

#include "domwriter.h"
#include "messagehold.h"
#include "messagesink.h"
#include "settingsfilereader.h"
#include "wholefile.h"
#include "xmlnesting.h"

namespace
{
template <int N>
constexpr QLatin1String Latin1(const char (&text)[N])
{
    return QLatin1String(text, N - 1);
}

// Constant-initialised, so they are ready whichever static object of the program reaches them first.
constexpr QLatin1String kRootName = CSettingsFileReader::kRootName;
constexpr QLatin1String kValueAttribute = Latin1("Value");
constexpr QLatin1String kArrayName = CSettingsFileReader::kArrayName;
constexpr QLatin1String kDefaultCodeKey = Latin1("Parameters/DefaultCode");
constexpr QLatin1String kLoadFileKey = Latin1("Parameters/LoadFile");
constexpr QLatin1String kSaveFileKey = Latin1("Parameters/SaveFile");

// A name the XML parser reads back as the same element name. The parser is the judge rather than a
// copy of the grammar: a name it refused would cost every setting at the next start.
bool IsElementName(const QString& name)
{
    if (name.isEmpty())
        return false;
    const QString text = QStringLiteral("<%1/>").arg(name);
    QDomDocument probe;
    if (!XmlNesting::WithinDepth(text, 1) || !probe.setContent(text))
        return false;
    return probe.documentElement().tagName() == name;
}

// The characters an XML 1.0 document may carry at all; the serialiser writes anything else as it is
// and the document would no longer parse.
bool IsXmlText(const QString& text)
{
    for (int i = 0; i < text.size(); ++i)
    {
        const ushort c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        {
            ++i;
            continue;
        }
        const bool allowed =
            c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD);
        if (!allowed)
            return false;
    }
    return true;
}

// Why a parameter file the next start would refuse is refused, in the file's own terms: what the check
// before the parser found, or the parser's own complaint and where. A document the parser takes but the
// program does not (another root, one that does not save as itself, an array laid out as QSettings never
// writes it) is refused as the parser's consumer refuses it.
QString DamageReason(const QByteArray& file)
{
    const CSettingsFileReader::Array array = CSettingsFileReader::ReadArray(file);
    if (array.verdict == CSettingsFileReader::Verdict::Document)
    {
        const XmlNesting::Finding finding = XmlNesting::Check(array.bytes, CSettingsFileReader::kDepth);
        if (finding != XmlNesting::Finding::None)
            return XmlNesting::Describe(finding);
        QDomDocument document;
        QString message;
        int line = 0;
        int column = 0;
        if (!document.setContent(array.bytes, false, &message, &line, &column))
            return QCoreApplication::translate("CParameters", "%1 at line %2, column %3")
                .arg(QCoreApplication::translate("QXml", message.toUtf8().constData()))
                .arg(line)
                .arg(column);
    }
    return QCoreApplication::translate("QXml", "error triggered by consumer");
}

bool WriteWhole(const QString& path, const QByteArray& bytes, QString* error)
{
    return WholeFile::Save(path, bytes, error);
}

// The settings file as a save put it in place, with the session's `document` as its array. A save of a
// document the session never changed leaves another run's document in the settings file, but a
// parameter file the operator asked for holds this session's parameters. Written as QSettings writes the
// array; the file as saved when that would not read back as the document.
QByteArray WithSessionDocument(const QByteArray& saved, const QByteArray& document)
{
    if (CSettingsFileReader::ReadArray(saved).bytes == document)
        return saved;
    QByteArray file = CSettingsFileReader::WithoutArray(saved);
    if (!file.isEmpty() && !file.endsWith('\n'))
        file += '\n';
    file += '[' + QByteArray(kArrayName.data(), kArrayName.size()) + "]\n";
    for (int i = 0; i < document.size(); ++i)
        file += QByteArray::number(i + 1) +
                "\\b=" + QByteArray::number(static_cast<signed char>(document[i])) + '\n';
    file += "size=" + QByteArray::number(document.size()) + '\n';
    const CSettingsFileReader::Array array = CSettingsFileReader::ReadArray(file);
    if (array.verdict != CSettingsFileReader::Verdict::Document || array.bytes != document)
        return saved;
    return file;
}
}  // namespace

CParameters::CParameters()
{
    // Before any application object exists: the data folder of the settings file is derived from these.
    QCoreApplication::setOrganizationName(QStringLiteral("Tarvolen"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("tarvolen.com"));
    QCoreApplication::setApplicationName(QStringLiteral("Delvane Veltrano"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.26"));
    Initialise();
}

CParameters::CParameters(const QString& filePath) : m_filePath(filePath)
{
    Initialise();
}

CParameters::~CParameters()
{
    try
    {
        // A copy the run could never make is not tried again once the application object is gone:
        // making it needs what ended with it, and the exit's save has tried and told.
        if (!m_noWorkingCopy || QCoreApplication::instance() != nullptr)
        {
            SaveSession();
            // Keys written since, or by a run that never loaded the document.
            SaveChangedKeys();
        }
    }
    catch (...)
    {
        // Nothing may leave a destructor; a save that failed has already been reported.
    }
    delete m_pKeyTimer;
    m_pLostSettings.reset();
    if (m_lostHandle >= 0)
        ::close(m_lostHandle);
}

void CParameters::Initialise()
{
    appendChild(createElement(kRootName));
    // QSettings keeps process-wide caches that are built on first use. Building them now, before this
    // object is complete, makes them outlive it, so the save in the destructor of a static instance
    // still finds them at process end.
    QSettings warmUp(QStringLiteral("/dev/null"), QSettings::IniFormat);
}

int CParameters::FindChild(const QDomNode& node, const QString& tag)
{
    const QDomNodeList children = node.childNodes();
    for (int i = 0; i < children.count(); ++i)
    {
        const QDomNode child = children.item(i);
        if (child.isElement() && child.toElement().tagName() == tag)
            return i;
    }
    return -1;
}

QDomElement CParameters::FindSectionElement(const QString& section) const
{
    const QDomElement root = documentElement();
    const int index = FindChild(root, section);
    return index < 0 ? QDomElement() : root.childNodes().item(index).toElement();
}

QDomElement CParameters::FindKeyElement(const QString& section, const QString& key) const
{
    const QDomElement sectionElement = FindSectionElement(section);
    if (sectionElement.isNull())
        return QDomElement();
    const int index = FindChild(sectionElement, key);
    return index < 0 ? QDomElement() : sectionElement.childNodes().item(index).toElement();
}

QString CParameters::GetString(const QString& section, const QString& key, const QString& defaultValue) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const QDomElement keyElement = FindKeyElement(section, key);
    return keyElement.isNull() ? defaultValue : keyElement.attribute(kValueAttribute);
}

int CParameters::GetInt(const QString& section, const QString& key, int defaultValue) const
{
    const QString text = GetString(section, key, QString());
    return text.isEmpty() ? defaultValue : text.toInt();
}

unsigned int CParameters::GetUInt(const QString& section, const QString& key, unsigned int defaultValue) const
{
    const QString text = GetString(section, key, QString());
    return text.isEmpty() ? defaultValue : text.toUInt();
}

double CParameters::GetDouble(const QString& section, const QString& key, double defaultValue) const
{
    const QString text = GetString(section, key, QString());
    return text.isEmpty() ? defaultValue : text.toDouble();
}

void CParameters::SetString(const QString& section, const QString& key, const QString& value)
{
    if (!IsXmlText(value))
    {
        qWarning().noquote() << "Settings: value of" << section + "/" + key
                             << "refused: it holds characters XML cannot store";
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    QDomElement root = documentElement();
    if (root.isNull())
    {
        root = createElement(kRootName);
        appendChild(root);
    }
    QDomElement sectionElement = FindSectionElement(section);
    if (sectionElement.isNull())
    {
        if (!IsElementName(section) || !IsElementName(key))
        {
            qWarning().noquote() << "Settings: refused" << section + "/" + key << "(not an XML name)";
            return;
        }
        sectionElement = createElement(section);
        root.appendChild(sectionElement);
    }
    QDomElement keyElement = FindKeyElement(section, key);
    if (keyElement.isNull())
    {
        if (!IsElementName(key))
        {
            qWarning().noquote() << "Settings: refused" << section + "/" + key << "(not an XML name)";
            return;
        }
        keyElement = createElement(key);
        sectionElement.appendChild(keyElement);
    }
    keyElement.setAttribute(kValueAttribute, value);
}

void CParameters::SetInt(const QString& section, const QString& key, int value)
{
    SetString(section, key, QString::number(value, 10));
}

void CParameters::SetUInt(const QString& section, const QString& key, unsigned int value)
{
    SetString(section, key, QString::number(value, 10));
}

void CParameters::SetDouble(const QString& section, const QString& key, double value)
{
    SetString(section, key, QString::number(value, 'f', 6));
}

bool CParameters::HasSection(const QString& section) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return !FindSectionElement(section).isNull();
}

bool CParameters::HasKey(const QString& section, const QString& key) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return !FindKeyElement(section, key).isNull();
}

QString CParameters::FilePath()
{
    std::lock_guard<std::recursive_mutex> lock(m_fileMutex);
    return WorkingPath();
}

QString CParameters::WorkingPath()
{
    if (m_noWorkingCopy)
        return m_lostPath;
    if (m_copy.IsMade())
    {
        // Every settings object is opened on the path from here: a copy taken away under the run is
        // restored before one reads it as empty.
        QString error;
        if (!m_copy.Restore(&error))
            qWarning().noquote() << "Settings: the copy could not be written anew:" << error;
    }
    else
    {
        QString error;
        const QByteArray stored = WholeFile::Read(StoredFilePath());
        if (!ReplaceWorkingCopy(stored, &error, &stored))
            LoseWorkingCopy(error);
    }
    return m_noWorkingCopy ? m_lostPath : m_copy.Path();
}

bool CParameters::ReplaceWorkingCopy(const QByteArray& bytes, QString* error, const QByteArray* stored)
{
    std::lock_guard<std::recursive_mutex> lock(m_fileMutex);
    if (m_noWorkingCopy)
        return false;
    if (m_copy.IsMade())
        return m_copy.Replace(bytes, error);
    if (!m_copy.Make(StoredFilePath(), bytes, stored ? *stored : WholeFile::Read(StoredFilePath()), error))
        return false;
    StartKeySaver();
    return true;
}

void CParameters::StartKeySaver()
{
    QCoreApplication* const application = QCoreApplication::instance();
    if (m_pKeyTimer || application == nullptr || QThread::currentThread() != application->thread())
        return;
    // Owned by the application object, which a static instance outlives.
    m_pKeyTimer = new QTimer(application);
    m_pKeyTimer->setInterval(1000);
    QObject::connect(m_pKeyTimer, &QTimer::timeout, [this] { SaveChangedKeys(); });
    m_pKeyTimer->start();
}

void CParameters::LoseWorkingCopy(const QString& error)
{
    qWarning().noquote() << "Settings: no copy of the settings:" << error;
    // Nowhere beside the stored file to keep a copy (its folder takes no file), and the stored file
    // must still not be opened by QSettings. The run reads the stored settings from a copy in memory,
    // named through /proc, where no file can be made beside it: QSettings, which locks a file beside
    // the one it writes, reads it and never writes it, so the run saves nothing.
    int dropped = 0;
    const QByteArray safe =
        CSettingsFileReader::WithoutUnsafeValues(WholeFile::Read(StoredFilePath()), &dropped);
    m_lostHandle = ::memfd_create("settings", MFD_CLOEXEC);
    if (m_lostHandle >= 0 &&
        ::write(m_lostHandle, safe.constData(), static_cast<size_t>(safe.size())) == safe.size())
    {
        m_lostPath = QStringLiteral("/proc/self/fd/%1").arg(m_lostHandle);
        // Held until the copy can be made: every settings object opened on the path shares this
        // reading, so what the session sets stays in it and reaches the copy then.
        m_pLostSettings = std::make_unique<QSettings>(m_lostPath, QSettings::IniFormat);
        for (const QString& key : m_pLostSettings->allKeys())
            m_lostRead.insert(key, m_pLostSettings->value(key));
    }
    else
    {
        // Not even that: a name below the program's own file, which is no folder, so no run can create
        // it and every read finds nothing; the run starts on the defaults, which must never replace
        // the stored settings.
        QString program = QCoreApplication::applicationFilePath();
        if (program.isEmpty())
            program = QStringLiteral("/proc/self/exe");  // no application object yet
        m_lostPath = program + QStringLiteral("/settings.ini");
        m_keepStoredFile = true;
    }
    m_noWorkingCopy = true;
    ReportNotSaved(error);
    // Tries to make the copy again every second.
    StartKeySaver();
}

bool CParameters::RecoverWorkingCopy(QString* error)
{
    if (!m_noWorkingCopy)
        return true;
    // Nothing of the stored settings was read, so nothing may replace them; or the program is ending
    // (see the destructor).
    if (!m_pLostSettings || QCoreApplication::instance() == nullptr)
        return false;
    const QString path = StoredFilePath();
    const QByteArray stored = WholeFile::Read(path);
    int dropped = 0;
    QByteArray bytes = CSettingsFileReader::WithoutUnsafeValues(stored, &dropped);
    if (dropped > 0 && m_copiedAside.isEmpty())
    {
        // The start's cleaning, which could not be written: the file as it was is kept aside first, as
        // the start keeps it, when there is room for that.
        m_copiedAside = WholeFile::CopyAside(path);
    }
    // A damaged document stays out of the copy: the session works on the defaults, which its saves
    // write in its place.
    if (m_lostDocumentDamaged)
        bytes = CSettingsFileReader::WithoutArray(bytes);
    if (!m_copy.Make(path, bytes, stored, error))
        return false;
    // The session's own values are what it read at its start, not what another run wrote meanwhile: an
    // unchanged document saved at the exit leaves that run's in place.
    m_copy.SetReadAtStart(m_lostRead);
    qWarning().noquote() << "Settings: the copy of the settings was made at last";
    m_noWorkingCopy = false;
    StartKeySaver();
    if (m_lostDocumentDamaged && !SetAsideDamagedFile())
        m_keepStoredFile = true;
    m_lostDocumentDamaged = false;

    // What the session wrote meanwhile: every key its reading holds otherwise than it read it.
    QSettings& copy = m_copy.Settings();
    for (const QString& key : m_pLostSettings->allKeys())
    {
        const QVariant value = m_pLostSettings->value(key);
        const auto read = m_lostRead.constFind(key);
        if (read == m_lostRead.cend() || read.value() != value)
            copy.setValue(key, value);
    }
    for (auto it = m_lostRead.cbegin(); it != m_lostRead.cend(); ++it)
        if (!m_pLostSettings->contains(it.key()))
            copy.remove(it.key());
    copy.sync();
    m_pLostSettings.reset();
    m_lostRead.clear();
    ::close(m_lostHandle);
    m_lostHandle = -1;
    m_lostPath.clear();
    return true;
}

QString CParameters::NotSavedText(const QString& storedPath, const QString& reason)
{
    QString text =
        QCoreApplication::translate(
            "CParameters", "The settings could not be saved to %1. The file there was left as it was.")
            .arg(storedPath);
    if (!reason.isEmpty())
        text += QLatin1Char(' ') + reason;
    return text;
}

void CParameters::ReportNotSaved(const QString& reason)
{
    // Told now: the key saver, which tries again every second, need not tell it again.
    m_keysFailureTold = true;
    Report(NotSavedText(StoredFilePath(), reason));
}

bool CParameters::SaveKeys(QStringList* failures)
{
    bool saved = false;
    HoldingStoredLock(
        [&]
        {
            std::lock_guard<std::recursive_mutex> lock(m_fileMutex);
            WorkingPath();
            QString error;
            if (!RecoverWorkingCopy(&error) || m_keepStoredFile)
            {
                if (failures)
                    failures->append(NotSavedText(StoredFilePath(), error));
                return;
            }
            if (TakeOverHolds())
            {
                if (failures)
                    failures->append(NotSavedForTakeOverText());
                return;
            }
            if (PutCopy(nullptr, &error))
            {
                saved = true;
                return;
            }
            qWarning().noquote() << "Settings:" << StoredFilePath() << "was not replaced:" << error;
            // The caller tells it; the key saver, which tries again every second, need not tell it again.
            m_keysFailureTold = true;
            if (failures)
                failures->append(NotSavedText(StoredFilePath(), error));
        });
    return saved;
}

bool CParameters::PutCopy(QByteArray* written, QString* error, const std::optional<QByteArray>& document,
                          bool* lockBusy)
{
    // The cleaned settings the start could not write go with this put; the file as it was is kept aside
    // first, as the start keeps it, when the start could not.
    if (m_storedLeftAlone && m_copiedAside.isEmpty())
        m_copiedAside = WholeFile::CopyAside(StoredFilePath());
    if (!m_copy.PutInPlace(written, error, true, document, lockBusy))
        return false;
    m_storedLeftAlone = false;
    return true;
}

bool CParameters::TakeOverHolds()
{
    if (!m_tookOver)
        return false;
    const QSettings settings(WorkingPath(), QSettings::IniFormat);
    if (settings.value(kLoadFileKey).toString().isEmpty() &&
        settings.value(kSaveFileKey).toString().isEmpty())
        return true;
    // The operator asked for a new load or save of a parameter file: the session's settings count again.
    m_tookOver = false;
    return false;
}

QString CParameters::NotSavedForTakeOverText() const
{
    return QCoreApplication::translate(
               "CParameters",
               "The settings of this session are not saved: the parameters loaded from "
               "%1 take effect at the next start.")
        .arg(m_tookOverFrom);
}

void CParameters::HoldingStoredLock(const std::function<void()>& call)
{
    std::lock_guard<std::recursive_mutex> holders(m_storedLockMutex);
    if (m_holdingStoredLock)
    {
        // Taken already, by this thread: a save inside the defaults or the load.
        call();
        return;
    }
    // The folder is made first at a first start, as the put would make it.
    QDir().mkpath(QFileInfo(StoredFilePath()).absolutePath());
    QLockFile lock(CSettingsCopy::StoredLockPath(StoredFilePath()));
    // Waited for before this object's locks are taken: the device loop reads settings at every fetch,
    // and another run holds the lock for as long as its put takes. A lock that could not be written at
    // all is waited for by no one: the puts find the reason themselves.
    const bool written = CSettingsCopy::WaitForStoredLock(lock) || lock.error() == QLockFile::LockFailedError;
    const auto use = [this, written](QLockFile* taken)
    {
        std::lock_guard<std::recursive_mutex> fileLock(m_fileMutex);
        if (written)
            m_copy.UseStoredLock(taken);
        m_holdingStoredLock = taken != nullptr;
    };
    use(&lock);
    const std::unique_ptr<QLockFile, std::function<void(QLockFile*)>> handBack(
        &lock, [&use](QLockFile*) { use(nullptr); });
    call();
}

void CParameters::SaveChangedKeys()
{
    std::lock_guard<std::recursive_mutex> lock(m_fileMutex);
    if (m_keepStoredFile)
        return;
    QString error;
    const bool madeNow = m_noWorkingCopy;
    // Told once, when the copy could not be made at first.
    if (!RecoverWorkingCopy(&error) || m_keepStoredFile)
        return;
    if (!m_copy.IsMade() || TakeOverHolds())
        return;
    if (!madeNow && !m_storedLeftAlone && !m_copy.NeedsPut())
        return;
    // Another run putting its own settings in place holds the lock for a moment: this one tries again at
    // the next turn rather than hold the window up. One stopped while it held the lock loses it once the
    // lock is stale.
    bool lockBusy = false;
    if (PutCopy(nullptr, &error, std::nullopt, &lockBusy) || lockBusy)
        return;
    qWarning().noquote() << "Settings:" << StoredFilePath() << "was not replaced:" << error;
    // Tried again every second; told once.
    if (std::exchange(m_keysFailureTold, true))
        return;
    // The box is shown from the event loop once this returns: the device loop may wait for a lock
    // the caller holds.
    kplatform::CMessageHold hold;
    kplatform::ShowMessage(QCoreApplication::applicationName().toStdString(),
                           NotSavedText(StoredFilePath(), error).toStdString(),
                           kplatform::MessageIcon::Warning);
}

void CParameters::AnswerLoadRequest()
{
    // Left set, the save at the session's end would try the file again and report the same refusal a
    // second time.
    QSettings settings(WorkingPath(), QSettings::IniFormat);
    settings.setValue(kLoadFileKey, QString());
}

QString CParameters::StoredFilePath() const
{
    if (!m_filePath.isEmpty())
        return m_filePath;
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/settings.ini");
}

bool CParameters::IsLoaded() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_loaded;
}

void CParameters::Load()
{
    HoldingStoredLock([this] { LoadDocument(); });
}

void CParameters::LoadFromHeldCopy()
{
    // The stored settings as the copy in memory holds them, when they are a document of this build's;
    // else the defaults. Nothing is saved until the copy can be made.
    const CSettingsFileReader::Result held = CSettingsFileReader::Read(WholeFile::Read(m_lostPath));
    {
        // Cleared as the load clears them (see LoadDocument); with the session's other writes, this
        // reaches the copy once it can be made.
        QSettings settings(m_lostPath, QSettings::IniFormat);
        settings.setValue(kLoadFileKey, QString());
        settings.setValue(kSaveFileKey, QString());
        if (held.verdict == CSettingsFileReader::Verdict::Document &&
            settings.value(kDefaultCodeKey).toInt() == kDefaultCode)
        {
            QDomDocument::operator=(held.document);
            return;
        }
    }
    m_lostDocumentDamaged = held.verdict == CSettingsFileReader::Verdict::Damaged;
    ClearSections();
    WriteDefaultValues();
}

void CParameters::LoadDocument()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::lock_guard<std::recursive_mutex> fileLock(m_fileMutex);
    m_loaded = true;
    m_tookOver = false;
    if (m_noWorkingCopy)
    {
        LoadFromHeldCopy();
        return;
    }
    // The copy as the run has it; or, before the run has one, the stored file, whose bytes then make
    // the copy below.
    const bool working = m_copy.IsMade();
    const QByteArray bytes = WholeFile::Read(working ? m_copy.Path() : StoredFilePath());
    const CSettingsFileReader::Result stored = CSettingsFileReader::Read(bytes);
    const bool read = stored.verdict == CSettingsFileReader::Verdict::Document;
    if (read)
        QDomDocument::operator=(stored.document);
    if (stored.verdict == CSettingsFileReader::Verdict::Damaged)
    {
        if (!SetAsideDamagedFile())
        {
            // The damaged file is the only copy of the operator's settings: this session works from the
            // defaults and leaves the file alone, unless the operator saves on purpose.
            ClearSections();
            WriteDefaultValues();
            m_keepStoredFile = true;
            return;
        }
        // The damaged document is kept aside now, and the defaults replace it below. Each settings
        // object opened on the file would read it whole again and write all of it back at its sync: a
        // damaged file of megabytes held the start for a minute. The copy holds its plain keys alone
        // from now on; when that cannot be written, the saves below report it.
        ReplaceWorkingCopy(CSettingsFileReader::WithoutArray(bytes), nullptr, working ? nullptr : &bytes);
    }
    else if (!working)
    {
        QString error;
        if (!ReplaceWorkingCopy(bytes, &error, &bytes))
        {
            LoseWorkingCopy(error);
            LoadFromHeldCopy();
            return;
        }
    }

    QSettings settings(WorkingPath(), QSettings::IniFormat);
    const int code = settings.value(kDefaultCodeKey).toInt();
    // The requests are cleared before the defaults are saved below: a parameter file taken over at
    // the last save may carry requests of its own, and carrying them out would overwrite the
    // operator's parameter file with the defaults.
    settings.setValue(kLoadFileKey, QString());
    settings.setValue(kSaveFileKey, QString());
    if (!read || code != kDefaultCode)
    {
        settings.setValue(kDefaultCodeKey, kDefaultCode);
        settings.sync();
        SetDefaults();
    }
}

bool CParameters::SetAsideDamagedFile()
{
    // The start-up check kept the file as it was already: one copy of it is enough. When that check
    // could not rewrite the stored file, the working copy is not the operator's file, and the stored
    // one stays as it is.
    QString target = m_copiedAside;
    if (target.isEmpty() && !m_storedLeftAlone)
        target = WholeFile::CopyAside(StoredFilePath());
    if (!target.isEmpty())
    {
        Report(QCoreApplication::translate("CParameters",
                                           "The settings could not be read and were reset to the defaults. "
                                           "The damaged file was kept as %1.")
                   .arg(target));
        return true;
    }
    Report(QCoreApplication::translate(
               "CParameters",
               "The settings could not be read and the defaults are used. The damaged file %1 could not be "
               "copied aside, so it is left as it is and this session's settings are not saved.")
               .arg(StoredFilePath()));
    return false;
}

void CParameters::CheckStoredFile()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::lock_guard<std::recursive_mutex> fileLock(m_fileMutex);
    if (m_noWorkingCopy)
        return;
    const QString path = StoredFilePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        // No settings yet: the copy starts empty, and the key saver runs from the start.
        WorkingPath();
        return;
    }
    const QByteArray stored = file.readAll();
    file.close();
    int dropped = 0;
    const QByteArray safe = CSettingsFileReader::WithoutUnsafeValues(stored, &dropped);
    QString error;
    if (dropped == 0)
    {
        // A file cut short is copied aside now, as it is, before the run changes its copy (the
        // language is stored before the settings are read). Load reports the copy with the damage it
        // finds.
        if (CSettingsFileReader::ReadArray(stored).verdict == CSettingsFileReader::Verdict::Damaged)
            m_copiedAside = WholeFile::CopyAside(path);
        if (!m_copy.IsMade() && !ReplaceWorkingCopy(stored, &error, &stored))
            LoseWorkingCopy(error);
        return;
    }

    // Without a copy the values could still be recovered by hand from the file; with the file left as
    // it is the program could not start at all. The start wins, and the message says which happened.
    m_copiedAside = WholeFile::CopyAside(path);
    if (!ReplaceWorkingCopy(safe, &error, &stored))
    {
        LoseWorkingCopy(error);
        return;
    }
    if (!m_copy.WriteStored(safe, &error))
    {
        // The start never depends on rewriting the file: the run reads and writes the cleaned settings
        // in its copy, and the stored file stays as it was for the next start to try again.
        qWarning().noquote() << "Settings: the cleaned settings were not written:" << error;
        m_storedLeftAlone = true;
        ReportNotSaved(error);
        return;
    }
    if (!m_copiedAside.isEmpty())
        Report(QCoreApplication::translate("CParameters",
                                           "Some settings could not be read and their defaults are used. "
                                           "The settings file as it was is kept as %1.")
                   .arg(m_copiedAside));
    else
        Report(QCoreApplication::translate("CParameters",
                                           "Some settings could not be read and their defaults are used. "
                                           "The settings file %1 could not be copied aside.")
                   .arg(path));
}

void CParameters::SetDefaults()
{
    HoldingStoredLock(
        [this]
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            kplatform::CMessageHold hold;
            ClearSections();
            {
                // A plain key beside the document; the translator reads it at the next start.
                QSettings settings(FilePath(), QSettings::IniFormat);
                settings.setValue(QStringLiteral("Global/Language"), QLocale::system().name());
            }
            // The document's values are written in defaultsettings.cpp.
            WriteDefaultValues();
            Save();
        });
}

void CParameters::ClearSections()
{
    QDomElement root = documentElement();
    if (root.isNull())
    {
        appendChild(createElement(kRootName));
        return;
    }
    while (root.hasChildNodes())
        root.removeChild(root.firstChild());
}

bool CParameters::SaveSession(QStringList* failures)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_loaded || m_keepStoredFile)
            return true;
    }
    return Save(failures);
}

void CParameters::Report(const QString& text)
{
    // One save tells each failure once: a take-over that could not be written and the session's own
    // save after it may fail alike.
    if (m_pReported != nullptr)
    {
        if (m_pReported->contains(text))
            return;
        m_pReported->append(text);
    }
    qWarning().noquote() << text;
    if (m_pFailures != nullptr)
    {
        m_pFailures->append(text);
        return;
    }
    // Every caller holds the settings lock, which the device loop may wait for while it holds the data
    // lock: the box is shown from the event loop once the call has returned.
    kplatform::CMessageHold hold;
    kplatform::ShowMessage(QCoreApplication::applicationName().toStdString(), text.toStdString(),
                           kplatform::MessageIcon::Warning);
}

bool CParameters::Save(QStringList* failures)
{
    bool saved = false;
    HoldingStoredLock(
        [&]
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            std::lock_guard<std::recursive_mutex> fileLock(m_fileMutex);
            kplatform::CMessageHold hold;
            // The caller shows what failed itself; restored however this save ends.
            QStringList* const previous = std::exchange(m_pFailures, failures);
            QStringList reported;
            QStringList* const previousReported = std::exchange(m_pReported, &reported);
            saved = SaveLocked();
            m_pReported = previousReported;
            m_pFailures = previous;
        });
    return saved;
}

bool CParameters::SaveLocked()
{
    QString error;
    const bool madeNow = m_noWorkingCopy;
    if (!RecoverWorkingCopy(&error))
    {
        ReportNotSaved(error);
        return false;
    }
    // The copy made now found a damaged file that could not be copied aside: it stays as it is.
    if (madeNow && m_keepStoredFile)
        return true;
    const QString path = WorkingPath();
    if (m_noWorkingCopy)
        return false;  // told as the copy could not be made

    bool requestFailed = false;
    const QString loadFile = QSettings(path, QSettings::IniFormat).value(kLoadFileKey).toString();
    if (!loadFile.isEmpty())
    {
        // The document in memory is dropped: the parameter file takes effect at the next start.
        if (TakeOverParameterFile(loadFile))
        {
            m_tookOver = true;
            m_tookOverFrom = loadFile;
            return true;
        }
        // Then at least this session's settings are kept.
        requestFailed = true;
    }

    const QString saveFile = QSettings(WorkingPath(), QSettings::IniFormat).value(kSaveFileKey).toString();
    // The settings file is the parameter file the operator loaded; it waits for the next start, and
    // only a new request of this session replaces it.
    if (m_tookOver && saveFile.isEmpty())
        return true;

    if (!WriteDocument())
        return false;
    m_tookOver = false;

    if (!saveFile.isEmpty() && !CopyToParameterFile(saveFile))
        requestFailed = true;
    return !requestFailed;
}

bool CParameters::WriteDocument()
{
    const QByteArray bytes = DomWriter::ToByteArray(*this, 1);
    {
        QSettings settings(WorkingPath(), QSettings::IniFormat);
        settings.setAtomicSyncRequired(true);
        // Entries of a longer earlier document would stay behind the new size otherwise.
        settings.remove(kArrayName);
        settings.beginWriteArray(kArrayName, bytes.size());
        for (int i = 0; i < bytes.size(); ++i)
        {
            settings.setArrayIndex(i);
            settings.setValue(CSettingsFileReader::kEntryKey,
                              static_cast<int>(static_cast<signed char>(bytes[i])));
        }
        settings.endArray();
        // The code goes with every document, so no document ever meets a file without it.
        settings.setValue(kDefaultCodeKey, kDefaultCode);
        settings.sync();
    }
    QByteArray file;
    QString error;
    if (!PutCopy(&file, &error, bytes))
    {
        qWarning().noquote() << "Settings:" << StoredFilePath() << "was not replaced:" << error;
        ReportNotSaved(error);
        return false;
    }
    m_savedFile = file;
    return true;
}

bool CParameters::TakeOverParameterFile(const QString& source)
{
    QFile in(source);
    QString error;
    if (in.open(QIODevice::ReadOnly))
    {
        // Values QSettings cannot decode safely would end this session at the next plain key read.
        int dropped = 0;
        const QByteArray bytes = CSettingsFileReader::WithoutUnsafeValues(in.readAll(), &dropped);
        // A document the next start would refuse as damaged (or could not even parse safely) would
        // only cost this session's settings: the file is refused as the parser refuses a document.
        const bool damaged = in.error() == QFileDevice::NoError && CSettingsFileReader::Read(bytes).verdict ==
                                                                       CSettingsFileReader::Verdict::Damaged;
        if (damaged)
        {
            error = DamageReason(bytes);
        }
        else if (in.error() == QFileDevice::NoError)
        {
            // Requests that came inside the file were the saving session's, not the operator's now:
            // acting on one would overwrite a parameter file, or the file just taken over. The copy the
            // session had stays until the parameter file is in place: when it cannot be, the session's
            // own settings are saved from it instead.
            bool whole = true;
            if (m_storedLeftAlone && m_copiedAside.isEmpty())
                m_copiedAside = WholeFile::CopyAside(StoredFilePath());
            if (m_copy.TakeOver(bytes, {kLoadFileKey, kSaveFileKey}, true, &error, &whole))
            {
                m_storedLeftAlone = false;
                return true;
            }
            // A copy cut short gives no reason of its own; what is true is that the stored file was
            // left as it was.
            if (!whole)
                ReportNotSaved();
            if (error.isEmpty())
            {
                AnswerLoadRequest();
                return false;
            }
        }
        if (error.isEmpty())
            error = in.errorString();
    }
    else
    {
        error = in.errorString();
    }
    AnswerLoadRequest();
    Report(QCoreApplication::translate(
               "CParameters",
               "The parameter file %1 could not be loaded: %2. The current settings were saved instead.")
               .arg(source, error));
    return false;
}

bool CParameters::CopyToParameterFile(const QString& target)
{
    QString error;
    if (WriteWhole(target, WithSessionDocument(m_savedFile, DomWriter::ToByteArray(*this, 1)), &error))
        return true;
    Report(QCoreApplication::translate("CParameters", "The parameters could not be saved to %1: %2.")
               .arg(target, error));
    return false;
}
