#pragma once

#include <QDomDocument>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "settingscopy.h"

class QLockFile;
class QSettings;

// The program's settings: one XML document held in memory for the life of the process and kept in
// "settings.ini" in the application's data folder. Windows and the device thread read and write it by
// section and key:
//
//   <Veltrano>
//    <MainWindow>
//     <Width Value="1024"/>
//    </MainWindow>
//   </Veltrano>
//
// Every value is text; the reader's accessor decides its type. On disk the serialised document is the
// INI array "configuration_xml", one signed byte per entry "b", beside plain INI keys that other code
// reads and writes through QSettings on the same file (FilePath()). The array is written through
// QSettings and read back from the file's bytes by CSettingsFileReader.
//
// Nothing of the run opens the stored file with QSettings: QSettings renames a file whose last write
// failed (a full disk) over the one it replaces and calls the sync done. The run reads and writes a
// copy of its own beside the stored file (FilePath(), CSettingsCopy), and the copy is put in place as
// the stored file only once it reads back whole, through the save step of every whole file, so a save
// that fails leaves the stored file byte for byte as it was. The copy reaches the stored file soon
// after it changes: at an explicit save of the operator's (SaveKeys), within a second of any other
// change of a plain key (SaveChangedKeys, on a timer), and at every save of the document.
//
// Every operation on the document takes an internal lock: the device thread reads settings while the
// GUI thread may be writing them. The copy has a lock of its own, so no write of a plain key ever
// holds the document's lock, which the device loop takes at every fetch, while it waits for a disk. Nor
// does a save wait for another run's put while it holds either lock: it waits for the stored file's lock
// first. The QDomDocument base is public for the few callers that walk the tree themselves; they bypass
// the lock and must only do so on the GUI thread.
class CParameters : public QDomDocument
{
public:
    // Files written by a build with another code are replaced by the defaults at load.
    static constexpr int kDefaultCode = 65476558;

    // The program's one instance: "settings.ini" in the writable application-local data folder. Sets
    // the organisation and application names that this folder is derived from; reads nothing.
    CParameters();
    // An instance on a settings file of the caller's choosing (tests, tools).
    explicit CParameters(const QString& filePath);
    // The save at process end (SaveSession), a fallback for the one the main window makes at close.
    ~CParameters();

    CParameters(const CParameters&) = delete;
    CParameters& operator=(const CParameters&) = delete;

    // Index among all child nodes of `node` of the first element child whose tag is `tag`; -1 if none.
    static int FindChild(const QDomNode& node, const QString& tag);

    // The default when the section or the key does not exist; "" when the key has no value.
    QString GetString(const QString& section, const QString& key, const QString& defaultValue) const;
    // The default when the value is missing or empty; 0 when the text is not a number.
    int GetInt(const QString& section, const QString& key, int defaultValue) const;
    unsigned int GetUInt(const QString& section, const QString& key, unsigned int defaultValue) const;
    double GetDouble(const QString& section, const QString& key, double defaultValue) const;

    // Creates the section and the key, each appended last, when missing. A section or key name that is
    // not a valid XML name, or a value with characters XML cannot carry, is refused with a warning on
    // standard error: storing it would make the whole document unreadable at the next start.
    void SetString(const QString& section, const QString& key, const QString& value);
    void SetInt(const QString& section, const QString& key, int value);
    void SetUInt(const QString& section, const QString& key, unsigned int value);
    // Fixed notation with six decimals (0.03 is stored as "0.030000"); other readers rely on it.
    void SetDouble(const QString& section, const QString& key, double value);

    bool HasSection(const QString& section) const;
    bool HasKey(const QString& section, const QString& key) const;

    // Makes the settings file safe for QSettings before anything opens it, and makes the run's copy of
    // it: a value QSettings would decode from QDataStream form
    // (CSettingsFileReader::WithoutUnsafeValues) can end the program inside QSettings, at every start.
    // Such values are dropped (their keys read as absent, so their defaults apply) and every other key
    // is kept; the file as it was is first copied aside as "settings.ini.bad-<time>", and the operator
    // is told once. When the cleaned file cannot be written (a full disk, a folder that cannot be
    // written), the stored file is left as it was and the operator is told once that the settings could
    // not be saved: every save of the run tries again to write it, with the run's own changes.
    // Called at the start of the program, once a QCoreApplication exists.
    void CheckStoredFile();

    // Reads the document from the settings file. A missing or empty document, or one written with
    // another defaults code, is replaced by the defaults (and saved); a stored document that does not
    // parse, or would not read back the same once saved (CSettingsFileReader), is first copied aside as
    // "settings.ini.bad-<time>" and reported (when that copy fails, the defaults are used without touching
    // the file, which the destructor then leaves alone). Clears the pending parameter-file requests
    // ("Parameters/LoadFile", "Parameters/SaveFile") before anything is saved.
    void Load();

    // Writes the document to the settings file, or, when a parameter file is waiting to be loaded
    // ("Parameters/LoadFile"), replaces the settings file by a copy of it with the requests it carries
    // cleared; then copies the settings file to a waiting "Parameters/SaveFile". Once a parameter file
    // was taken over, no later save of the session changes the settings file (the document's, the plain
    // keys', the windows' at close) until the operator asks for a new save or load. The copy is written
    // first, with the plain keys other code wrote to it and "Parameters/DefaultCode"; the stored file is
    // replaced by it once it reads back whole (the document as written, every key QSettings holds for it,
    // every key the stored file held). Every file is replaced whole or not at all, so a failure leaves the
    // previous file intact; failures are reported, with the system's reason, through the message sink, or,
    // when `failures` is given, added to it for the caller to show. True when all of it succeeded.
    bool Save(QStringList* failures = nullptr);

    // The save of the session's settings, at close and at process end. Only a document that was
    // loaded is saved: one that never was holds nothing of the operator's and would replace the stored
    // settings with an empty document. Nor when the load found a damaged file that it could not copy
    // aside. True when it saved, or had nothing to save.
    bool SaveSession(QStringList* failures = nullptr);
    // Puts the document in its factory state (only the root and the default values) and saves it.
    void SetDefaults();

    // The settings file the run works on, shared with the code that keeps plain INI keys beside the
    // document: the run's copy beside the stored file, made from it at the first use (or from the
    // cleaned file, see CheckStoredFile) and removed with this object. Code that writes it opens a
    // QSettings on it for each change; its plain keys reach the stored file within a second. When not
    // even the copy can be written (the stored file's folder takes no file), a copy in memory that
    // QSettings reads and cannot write: the run works on the stored settings, the operator is told once,
    // and every save tries to make the copy again, with what the session set meanwhile.
    QString FilePath();
    // Puts the plain keys written to FilePath() in place now: an explicit save of the operator's,
    // before its handler returns. False, with the failure (naming the file and the system's reason)
    // in *failures, for the caller to show each time; after a parameter file was taken over, with the
    // note that the session's settings are not saved.
    bool SaveKeys(QStringList* failures);
    // Puts the copy in place when it changed since it was last put (a plain key written), or when
    // the last put failed, or when the start could not write the cleaned settings; makes the copy the
    // start could not make. Runs every second on a timer of the thread that first used the copy, once
    // an application object exists; a failure is told once per run.
    void SaveChangedKeys();
    // The stored settings file in the application's data folder (or the one given), which a save puts
    // in place; its folder holds the program's other data files.
    QString StoredFilePath() const;
    // True once Load has run on this instance.
    bool IsLoaded() const;

private:
    void Initialise();
    bool SaveLocked();
    void LoadDocument();
    // The document as the copy in memory holds it (LoseWorkingCopy), when it is one of this build's;
    // else the defaults.
    void LoadFromHeldCopy();
    // Runs `call` holding the stored file's lock against other runs' puts, taken before any lock of
    // this object, so that waiting for it never holds the document's lock (see CSettingsCopy).
    void HoldingStoredLock(const std::function<void()>& call);
    // The copy the start could not make, made now from the stored file and the keys the session wrote
    // meanwhile. True when the run has its copy; false, with the reason in *error when there is one.
    bool RecoverWorkingCopy(QString* error);
    // Puts the copy in place as the stored file (CSettingsCopy::PutInPlace), also the cleaned settings
    // the start could not write.
    bool PutCopy(QByteArray* written, QString* error,
                 const std::optional<QByteArray>& document = std::nullopt, bool* lockBusy = nullptr);
    // A parameter file was taken over and the operator has asked for no new load or save since: nothing
    // of the session may reach the settings file.
    bool TakeOverHolds();
    QString NotSavedForTakeOverText() const;
    // The copy's path, made from the stored file when the run has none yet.
    QString WorkingPath();
    // Makes `bytes` the run's copy (a cleaned or damaged file); the keys it lacks are taken out on
    // purpose. `stored`, when given, is what the stored file holds, already read. False, with the
    // reason in *error, when the file could not be written; the earlier copy then stays.
    bool ReplaceWorkingCopy(const QByteArray& bytes, QString* error = nullptr,
                            const QByteArray* stored = nullptr);
    // Not even a copy could be written: the run reads the stored settings from a copy in memory that
    // nothing writes, and saves nothing until a save can make the copy (RecoverWorkingCopy); the
    // operator is told.
    void LoseWorkingCopy(const QString& error);
    // Starts SaveChangedKeys' timer, once, where there is an event loop for it.
    void StartKeySaver();
    // "The settings could not be saved", naming the stored file, and the reason when there is one.
    void ReportNotSaved(const QString& reason = QString());
    static QString NotSavedText(const QString& storedPath, const QString& reason);
    // Clears "Parameters/LoadFile": the request was carried out or refused.
    void AnswerLoadRequest();
    // A failure the operator must hear of: to the message sink, or to the list of the save in progress.
    void Report(const QString& text);
    // Removes every section, leaving the empty root.
    void ClearSections();
    // The default values of every window and of the device.
    void WriteDefaultValues();

    bool SetAsideDamagedFile();
    bool WriteDocument();
    bool TakeOverParameterFile(const QString& source);
    bool CopyToParameterFile(const QString& target);

    QDomElement FindSectionElement(const QString& section) const;
    QDomElement FindKeyElement(const QString& section, const QString& key) const;

    mutable std::recursive_mutex m_mutex;
    // Held for every use of the copy, after m_mutex where both are taken; never the other way round.
    mutable std::recursive_mutex m_fileMutex;
    QString m_filePath;  // empty: the application's data folder, looked up at each use
    CSettingsCopy m_copy;
    QPointer<QTimer> m_pKeyTimer;
    bool m_keysFailureTold = false;  // a failed put of plain keys is told once per run
    // Not even a copy could be written: the run reads the stored settings from a copy in memory
    // (m_lostPath, open as m_lostHandle) that no one can write, and saves nothing until a save can make
    // the copy. Its reading (m_pLostSettings) is held for as long, so what the session's settings
    // objects set and cannot write stays in it; m_lostRead is what it read, to tell those keys.
    bool m_noWorkingCopy = false;
    QString m_lostPath;
    int m_lostHandle = -1;
    std::unique_ptr<QSettings> m_pLostSettings;
    QMap<QString, QVariant> m_lostRead;
    bool m_lostDocumentDamaged = false;  // the copy in memory held a damaged document: the defaults are used
    // The start-up check could not rewrite the stored file: the run saves to its copy only.
    bool m_storedLeftAlone = false;
    QByteArray m_savedFile;  // the settings file as the last save wrote it, for a parameter-file copy
    bool m_loaded = false;
    bool m_keepStoredFile = false;  // a damaged file could not be copied aside, or nothing could be read
    QString m_copiedAside;          // where CheckStoredFile kept the file as it was, this run
    bool m_tookOver = false;        // the settings file is a parameter file loaded by this session
    QString m_tookOverFrom;         // the parameter file it was loaded from
    // Serialises the holders of the stored file's lock; taken before m_mutex and m_fileMutex.
    std::recursive_mutex m_storedLockMutex;
    bool m_holdingStoredLock = false;    // within HoldingStoredLock
    QStringList* m_pFailures = nullptr;  // where the save in progress collects its failures
    QStringList* m_pReported = nullptr;  // what the save in progress has told
};

// The settings of the program, created before main and saved after it returns.
extern CParameters g_Parameters;
