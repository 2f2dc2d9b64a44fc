// The program's own run (RunProgram), in a child process of the settings tests, driven line by line
// on standard input through the operator's windows, so that a test can kill it, start a second one
// beside it, or take its folders away from it at any step:
//   demo              File > "Demo Mode", answered Yes in its real box
//   tune <MHz>        the band receiver tuned there, as a click on the range pane tunes it
//   add <title>       the generator window's "Add" of a user signal of that title
//   signals           prints "signals: <title>|<title>..." as the generator window lists them
//   tick <row>        a tick in the Ranges window's row (its first column), as a click puts it there
//   ticks             prints "ticks: <row> <row>..." of the rows the Ranges window shows ticked
//   tuned             prints "tuned: <MHz>", the band receiver's tune
//   select <k>        the generator window's user signal k chosen in its list (0: "NOT SELECTED")
//   step <n>          the generator window's step slider moved to n, and the window's settings written
//                     as its close writes them (its step, its working block, the titles)
//   save              an explicit save of the settings, as the generator's "Add" makes one; prints
//                     "saved: yes", or "saved: no <failure>"
//   exit              File > "Exit"
// Standard output, one line each, flushed: "ready" once the main window is shown, "done <command>"
// after each command, "box: <text>" for every message box but the demo question (answered as its
// default button does, so a box never holds the run), "error: <what>" when a step could not be taken.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSocketNotifier>
#include <QTimer>
#include <QTreeWidget>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "devicethread.h"
#include "globals.h"
#include "knownfreqranges2window.h"
#include "parameters.h"
#include "programentry.h"
#include "rangeview.h"
#include "zantigo.h"

namespace
{
void Say(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

// Every box of the run is told and closed as its default button closes it, from the event loop.
class CBoxReporter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (event->type() == QEvent::Show && box != nullptr)
        {
            // The demo question is the one box every run answers.
            if (!box->text().contains(QStringLiteral("DEMO mode")))
                Say(QStringLiteral("box: ") + box->text().simplified());
            QTimer::singleShot(0, box,
                               [box]
                               {
                                   if (box->text().contains(QStringLiteral("DEMO mode")))
                                       box->button(QMessageBox::Yes)->click();
                                   else if (box->defaultButton() != nullptr)
                                       box->defaultButton()->click();
                                   else
                                       box->reject();
                               });
        }
        return QObject::eventFilter(watched, event);
    }
};

void ReportBoxes()
{
    QCoreApplication::instance()->installEventFilter(new CBoxReporter(QCoreApplication::instance()));
}
Q_COREAPP_STARTUP_FUNCTION(ReportBoxes)

double TuneMHz()
{
    return g_Parameters.GetDouble(QStringLiteral("Device"),
                                  g_DeviceThread.GetChannelPrefix() + QStringLiteral("DdcFreq"), 0.0);
}

QTreeWidget* RangesTree(QWidget* window)
{
    auto* ranges = window->findChild<CKnownFreqRanges2Window*>();
    if (ranges == nullptr)
        return nullptr;
    if (!ranges->isVisible())
        ranges->show();
    return ranges->findChild<QTreeWidget*>(QStringLiteral("m_pTreeWidget"));
}

void Run(QWidget* window, const QString& line)
{
    const QString command = line.section(QLatin1Char(' '), 0, 0);
    const QString argument = line.section(QLatin1Char(' '), 1);
    if (command == QLatin1String("demo"))
    {
        window->findChild<QAction*>(QStringLiteral("m_pFileDemoModeAction"))->trigger();
        if (!g_DeviceThread.IsDemoMode())
            Say(QStringLiteral("error: not in demo mode"));
    }
    else if (command == QLatin1String("tune"))
    {
        auto* view = window->findChild<CRangeView*>(QStringLiteral("m_pRangeGraphView"));
        emit view->changeDdcFreq(argument.toDouble());
    }
    else if (command == QLatin1String("tuned"))
    {
        Say(QStringLiteral("tuned: %1").arg(TuneMHz(), 0, 'f', 6));
    }
    else if (command == QLatin1String("save"))
    {
        QStringList failures;
        if (g_Parameters.SaveKeys(&failures))
            Say(QStringLiteral("saved: yes"));
        else
            Say(QStringLiteral("saved: no ") + failures.join(QLatin1Char(' ')).simplified());
    }
    else if (command == QLatin1String("add") || command == QLatin1String("signals") ||
             command == QLatin1String("select") || command == QLatin1String("step"))
    {
        auto* generator = window->findChild<Zantigo*>();
        auto* combo = generator->findChild<QComboBox*>(QStringLiteral("m_pUserCombo"));
        if (command == QLatin1String("select"))
        {
            combo->setCurrentIndex(argument.toInt());
        }
        else if (command == QLatin1String("step"))
        {
            generator->findChild<QSlider*>(QStringLiteral("m_pFreqStepSlider"))->setValue(argument.toInt());
            generator->SaveSettings(0);
        }
        else if (command == QLatin1String("add"))
        {
            generator->findChild<QLineEdit*>(QStringLiteral("m_pUserTitleEdit"))->setText(argument);
            generator->findChild<QPushButton*>(QStringLiteral("m_pUserAddButton"))->click();
        }
        else
        {
            QStringList titles;
            for (int i = 1; i < combo->count(); ++i)
                titles << combo->itemText(i);
            Say(QStringLiteral("signals: ") + titles.join(QLatin1Char('|')));
        }
    }
    else if (command == QLatin1String("tick") || command == QLatin1String("ticks"))
    {
        QTreeWidget* tree = RangesTree(window);
        if (tree == nullptr)
        {
            Say(QStringLiteral("error: no Ranges window"));
        }
        else if (command == QLatin1String("tick"))
        {
            QTreeWidgetItem* row = tree->topLevelItem(argument.toInt());
            if (row == nullptr)
            {
                Say(QStringLiteral("error: no row ") + argument);
            }
            else
            {
                // What a click on the row's check box does: the box turns, then the tree tells the click.
                row->setCheckState(0, Qt::Checked);
                emit tree->itemClicked(row, 0);
            }
        }
        else
        {
            QStringList rows;
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                if (tree->topLevelItem(i)->checkState(0) == Qt::Checked)
                    rows << QString::number(i);
            Say(QStringLiteral("ticks: ") + rows.join(QLatin1Char(' ')));
        }
    }
    else if (command == QLatin1String("exit"))
    {
        Say(QStringLiteral("done exit"));
        window->findChild<QAction*>(QStringLiteral("m_pFileExitAction"))->trigger();
        return;
    }
    else
    {
        Say(QStringLiteral("error: unknown command ") + command);
    }
    Say(QStringLiteral("done ") + command);
}

// Commands come in whole lines; a partial line waits for the rest.
class CCommandReader : public QObject
{
public:
    explicit CCommandReader(QWidget* window) : QObject(window), m_window(window)
    {
        auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, notifier] { Read(notifier); });
    }

private:
    void Read(QSocketNotifier* notifier)
    {
        char bytes[4096];
        const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof(bytes));
        if (count <= 0)
        {
            notifier->setEnabled(false);
            return;
        }
        m_pending.append(bytes, static_cast<int>(count));
        int end = 0;
        while ((end = m_pending.indexOf('\n')) >= 0)
        {
            const QString line = QString::fromUtf8(m_pending.left(end)).trimmed();
            m_pending.remove(0, end + 1);
            if (!line.isEmpty())
                Run(m_window, line);
        }
    }

    QWidget* m_window;
    QByteArray m_pending;
};
}  // namespace

int main(int argc, char* argv[])
{
    setenv("KELTHAR_SDR_URI", "ip:127.0.0.1:1", 1);
    setenv("KELTHAR_MESSAGES", "stderr", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return RunProgram(argc, argv,
                      [](QWidget* window)
                      {
                          new CCommandReader(window);
                          Say(QStringLiteral("ready"));
                      });
}
