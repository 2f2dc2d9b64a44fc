#pragma once

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// How a run's settings and a settings file another run (or a hand) wrote meanwhile come together, as
// plain values: no file is written here but the one QSettings reads a file's bytes from.
//
// The merge is three-way, per unit. A unit is one key, or one of the values the program writes whole:
// the settings document (the array "configuration_xml"), each user signal's block ("User_N") and the
// user signals' title list with its size ("UserComboSize", "UserCombo"). A unit is the run's change
// only when the run holds it otherwise than both the base (the stored file when the run last read or
// put it) and the run's own last value of it (what it read at its start or last put of its own, never
// a value that came from another run), or when the run took one of its keys out on purpose: a window
// writing back at close what it read changes nothing. The run's changes stay; every other unit is as
// the stored file has it now, keys the run's copy lost included. The one-shot requests of a parameter
// file ("Parameters/LoadFile", "Parameters/SaveFile") are the run's own only.
class CSettingsMerge
{
public:
    using Values = QMap<QString, QVariant>;

    struct SInput
    {
        Values base;            // the stored file when the run last read or put it
        Values own;             // the run's own last value of each key
        Values ours;            // the run's copy now
        Values theirs;          // the stored file now: the base when it is the same or does not read whole
        QSet<QString> removed;  // keys of the base the run took out on purpose
    };

    struct SResult
    {
        Values values;        // what the stored file is to hold
        Values own;           // the run's own values once `values` is put in place
        QStringList changed;  // the units the run changed, each once
        QStringList dropped;  // keys left out: a layout of the document's array it never has
    };

    static SResult Merge(const SInput& input);

    // The unit `key` (as QSettings looks it up) goes with: the key itself, or the name of the value
    // written whole that it belongs to.
    static QString UnitOf(const QString& key);
    static bool IsRequest(const QString& key);

    // Why a stored file found changed under the run does not read whole, so that it took nothing out
    // of the run's settings (cut short, even at a line break; emptied to blanks; damaged; written by
    // another build); empty when it reads whole. `values` are what Read gave for it; `baseHeldDocument`
    // tells whether the file the run last read or wrote held a document.
    static QString WhyNotWhole(const QByteArray& file, const Values& values, bool baseHeldDocument);

    // The file as a settings object may read it: without the values QSettings would decode trusting
    // their counts and without the keys it cannot look up as written (each named in *dropped).
    static QByteArray Readable(const QByteArray& file, QStringList* dropped);
    // The keys and values QSettings reads from Readable(`file`), by the key as QSettings looks it up,
    // read through a file written at `scratch` (a name not used before: QSettings keeps what it read of
    // a file by its path) and removed after. Nothing, with the reason in *error, when that file could
    // not be written.
    static std::optional<Values> Read(const QByteArray& file, const QString& scratch, QString* error,
                                      QStringList* dropped = nullptr);
    // As Read, for a settings file as stored: its document's array is taken from its bytes
    // (CSettingsFileReader::ReadArray: the entries up to its size, as the program writes them; none for
    // a damaged array) rather than through QSettings, which would read and write a file of megabytes
    // for each document.
    static std::optional<Values> ReadStored(const QByteArray& file, const QString& scratch, QString* error,
                                            QStringList* dropped = nullptr);
};
