/*
 * Turns a list of monitoring tasks into an XML document and writes it to disk. ToBytes builds one
 * Task element per task and turns each field into an attribute string through the local Flag and
 * Number helpers. Save passes those bytes, with the optional before-commit hook, to
 * WholeFile::Save.
 */
#include "monitoringtasksfile.h"

#include <QDomDocument>
#include <QDomElement>

#include "domwriter.h"
#include "wholefile.h"

// This is null unless a test sets it. Save passes it to WholeFile::Save on every call, so a hook
// left set applies to every later save as well.
void (*CMonitoringTasksFile::s_pBeforeCommit)(QSaveFile& file) = nullptr;

namespace
{
// Booleans become "1" or "0", not Qt's true/false text.
QString Flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString Number(double value)
{
    // 'g' with precision 6 keeps six significant digits, so 2400000000.0 becomes "2.4e+09" while
    // 433.92 stays "433.92".
    return QString::number(value, 'g', 6);
}
}  // namespace

QByteArray CMonitoringTasksFile::ToBytes(const std::vector<MONITORING_TASK>& tasks, const QString& rootName)
{
    QDomDocument document;
    QDomElement root = document.createElement(rootName);
    for (const MONITORING_TASK& task : tasks)
    {
        QDomElement element = document.createElement(QStringLiteral("Task"));
        element.setAttribute(QStringLiteral("Enabled"), Flag(task.Enabled));
        element.setAttribute(QStringLiteral("Name"), QString::fromStdWString(task.Name));
        element.setAttribute(QStringLiteral("ThresholdMode"), QString::number(task.ThresholdMode));
        element.setAttribute(QStringLiteral("SetAverMode"), Flag(task.SetAverMode));
        element.setAttribute(QStringLiteral("SetWindow"), Flag(task.SetWindow));
        element.setAttribute(QStringLiteral("AbsThreshold"), Number(task.AbsThreshold));
        element.setAttribute(QStringLiteral("AverCoef"), QString::number(task.AverCoef));
        element.setAttribute(QStringLiteral("AverThreshold"), Number(task.AverThreshold));
        element.setAttribute(QStringLiteral("UseHysteresis"), Flag(task.UseHysteresis));
        element.setAttribute(QStringLiteral("HysteresisValue"), Number(task.HysteresisValue));
        // The count comes before the numbered pairs. With two ranges the element gets StartFreq0,
        // EndFreq0, StartFreq1 and EndFreq1. With no ranges RangesCount is 0 and no frequency
        // attributes appear.
        element.setAttribute(QStringLiteral("RangesCount"), QString::number(task.Ranges.size()));
        for (size_t k = 0; k < task.Ranges.size(); ++k)
        {
            element.setAttribute(QStringLiteral("StartFreq%1").arg(k), Number(task.Ranges[k].StartFreq));
            element.setAttribute(QStringLiteral("EndFreq%1").arg(k), Number(task.Ranges[k].EndFreq));
        }
        element.setAttribute(QStringLiteral("AverMode"), QString::number(task.AverMode));
        element.setAttribute(QStringLiteral("Channel"), QString::number(task.Channel));
        element.setAttribute(QStringLiteral("WaitCycles"), QString::number(task.WaitCycles));
        element.setAttribute(QStringLiteral("Window"), QString::number(task.Window));
        element.setAttribute(QStringLiteral("RecordSignal"), Flag(task.RecordSignal));
        element.setAttribute(QStringLiteral("SignalFileName"), QString::fromStdWString(task.SignalFileName));
        element.setAttribute(QStringLiteral("DoMerge"), Flag(task.DoMerge));
        root.appendChild(element);
    }
    // The root is attached after the loop, so an empty task list gives a document with a single
    // empty root element.
    document.appendChild(root);
    return DomWriter::ToByteArray(document, 1);
}

bool CMonitoringTasksFile::Save(const QString& path, const std::vector<MONITORING_TASK>& tasks,
                                QString* error, const QString& root)
{
    return WholeFile::Save(path, ToBytes(tasks, root), error, s_pBeforeCommit);
}
