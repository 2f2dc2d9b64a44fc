// The exit with nobody there to answer (the program ending on a stop signal), in-process: every prompt
// answers at once as closing its window would, the boxes, dialogs and menus open at that moment are
// closed unanswered, and the main window's close goes through: unsaved analyser memory is kept in a
// new file of the data folder, and what could not be saved is told in the program's messages.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>

#include "demowindow.h"
#include "devicethread.h"
#include "dockwindow.h"
#include "failingwrites.h"
#include "filesizelimit.h"
#include "globals.h"
#include "parameters.h"
#include "programentry.h"
#include "prompt.h"
#include "qtmessages.h"
#include "qtprompt.h"
#include "scriptedprompt.h"
#include "unattendedprompt.h"
#include "veltrano.h"

namespace
{
// Prompts unattended for as long as it lives.
class CUnattended
{
public:
    CUnattended() { SetPromptsUnattended(true); }
    ~CUnattended() { SetPromptsUnattended(false); }
    CUnattended(const CUnattended&) = delete;
    CUnattended& operator=(const CUnattended&) = delete;
};

// Prompts attended again when it ends, however the test ended.
class CAttendedAtEnd
{
public:
    CAttendedAtEnd() = default;
    ~CAttendedAtEnd() { SetPromptsUnattended(false); }
    CAttendedAtEnd(const CAttendedAtEnd&) = delete;
    CAttendedAtEnd& operator=(const CAttendedAtEnd&) = delete;
};

// From inside the modal loop about to start: prompts turn unattended, which must leave no modal window
// or menu open.
void GoUnattendedInside()
{
    QTimer::singleShot(0,
                       []
                       {
                           SetPromptsUnattended(true);
                           // Whatever was left open fails the test and is closed, so that it ends.
                           for (int n = 0; n < 10; ++n)
                           {
                               QWidget* left = QApplication::activePopupWidget();
                               if (left == nullptr)
                                   left = QApplication::activeModalWidget();
                               if (left == nullptr)
                                   return;
                               ADD_FAILURE() << "left open: " << left->metaObject()->className();
                               if (auto* dialog = qobject_cast<QDialog*>(left))
                                   dialog->reject();
                               else
                                   left->close();
                           }
                       });
}

TEST(UnattendedPromptTest, AMessageBoxAnswersWhatItsRealBoxAnswersWhenClosed)
{
    using B = QMessageBox;
    const QMessageBox::StandardButtons cases[] = {
        B::Ok,
        B::Yes | B::No,
        B::Yes | B::No | B::Cancel,
        B::Ok | B::Cancel,
        B::Retry | B::Close,
        B::Save | B::Discard | B::Cancel,
        B::Abort | B::Retry | B::Ignore,
        B::Retry | B::Ignore,
        B::Close | B::Abort,
        B::Yes | B::YesToAll | B::No | B::NoToAll,
        B::Yes,
        B::NoButton,
    };
    CScriptedPrompt nobody;  // no step: a prompt that reached it would fail the test
    CAttendedAtEnd attended;
    CQtPrompt qt;
    for (QMessageBox::StandardButtons buttons : cases)
    {
        SCOPED_TRACE(static_cast<int>(buttons));
        // The real box, shown and closed as going unattended closes it.
        GoUnattendedInside();
        const QMessageBox::StandardButton closed =
            qt.Message(nullptr, QMessageBox::Question, "title", "text", buttons, QMessageBox::NoButton);
        ASSERT_TRUE(PromptsUnattended());
        CQtMessages messages;
        const QMessageBox::StandardButton answered = Prompt().Message(
            nullptr, QMessageBox::Question, "title", "unread text", buttons, QMessageBox::NoButton);
        EXPECT_EQ(answered, closed);
        // What nobody read is in the messages.
        const std::vector<QString> warnings = messages.Warnings();
        EXPECT_NE(std::find(warnings.begin(), warnings.end(), "title: unread text"), warnings.end());
        EXPECT_EQ(CUnattendedPrompt::EscapeButton(buttons), closed);
        SetPromptsUnattended(false);
    }
    EXPECT_TRUE(nobody.Asked().empty());
}

TEST(UnattendedPromptTest, OpenDialogsAndMenusCloseUnansweredAndLaterPromptsAnswerAtOnce)
{
    CScriptedPrompt nobody;
    CAttendedAtEnd attended;
    CQtPrompt qt;
    QDialog own;
    std::optional<QString> chosen;
    std::optional<QAction*> picked;
    // The program's own dialog, a file dialog opened from it and a menu over that, each in its own
    // modal loop, when the signal comes.
    QTimer::singleShot(0,
                       [&]
                       {
                           QTimer::singleShot(0,
                                              [&]
                                              {
                                                  QMenu menu;
                                                  menu.addAction("item");
                                                  GoUnattendedInside();
                                                  picked = menu.exec(QPoint(10, 10));
                                              });
                           chosen = qt.GetOpenFileName(&own, "Load Parameters", QDir::homePath(), "*.ini");
                       });
    const int result = qt.Exec(own);
    EXPECT_EQ(result, QDialog::Rejected);
    ASSERT_TRUE(chosen.has_value() && picked.has_value());
    EXPECT_TRUE(chosen->isEmpty());
    EXPECT_EQ(*picked, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Asked now, each prompt answers as its window's close would, and none shows.
    EXPECT_EQ(Prompt().Question(nullptr, "t", "Save?"), QMessageBox::No);
    EXPECT_EQ(Prompt().Critical(nullptr, "t", "Failed", QMessageBox::Retry | QMessageBox::Close),
              QMessageBox::Close);
    EXPECT_TRUE(Prompt().GetOpenFileName(nullptr, "c", QString(), "*.ini").isEmpty());
    EXPECT_TRUE(Prompt().GetSaveFileName(nullptr, "c", QString(), "Files (*.ini)").isEmpty());
    EXPECT_TRUE(Prompt().GetExistingDirectory(nullptr, "c", QString()).isEmpty());
    bool ok = true;
    EXPECT_TRUE(Prompt().GetText(nullptr, "t", "l", QLineEdit::Normal, "x", &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Prompt().GetColor(Qt::red, nullptr, "t").isValid());
    QDialog later;
    bool rejected = false;
    QObject::connect(&later, &QDialog::rejected, [&] { rejected = true; });
    EXPECT_EQ(Prompt().Exec(later), QDialog::Rejected);
    EXPECT_TRUE(rejected) << "told as a Cancel would tell it";
    EXPECT_FALSE(later.isVisible());
    EXPECT_TRUE(nobody.Asked().empty());

    // Given back, the installed answerer answers again.
    SetPromptsUnattended(false);
    nobody.Answer(QMessageBox::Yes, "Save?");
    EXPECT_EQ(Prompt().Question(nullptr, "t", "Save?"), QMessageBox::Yes);
}

// The main window in demo mode with analyser memory downloaded and not saved, closed with nobody
// there to answer.
class UnattendedCloseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        window = StartDemoWindow();
        ASSERT_TRUE(g_DeviceThread.IsDemoMode());
        image = QByteArray(2 * 512, '\0');
        for (int i = 0; i < image.size(); ++i)
            image[i] = static_cast<char>(i * 13 + 1);
        // As a finished download leaves it.
        g_DeviceThread.m_MemoryImage = image;
        g_DeviceThread.m_nMemoryOrigin = 1;
        folder = QFileInfo(g_Parameters.StoredFilePath()).absolutePath();
    }
    void TearDown() override
    {
        window.reset();
        g_DeviceThread.m_nMemoryOrigin = 0;
        g_DeviceThread.m_MemoryImage = QByteArray(512, '\0');
    }

    QStringList KeptFiles() const { return QDir(folder).entryList({"memory-*.mem"}, QDir::Files); }

    std::unique_ptr<Veltrano> window;
    QByteArray image;
    QString folder;
};

TEST_F(UnattendedCloseTest, UnsavedMemoryIsKeptInANewFileOfTheDataFolderAndNamedInTheMessages)
{
    // A file of an earlier exit is not written over.
    ASSERT_TRUE(QDir().mkpath(folder));
    CScriptedPrompt nobody;
    CQtMessages messages;
    for (int exit = 0; exit < 2; ++exit)
    {
        SCOPED_TRACE(exit);
        g_DeviceThread.m_nMemoryOrigin = 1;
        {
            CUnattended unattended;
            ASSERT_TRUE(window->close()) << "the close is not refused";
        }
        const QStringList kept = KeptFiles();
        ASSERT_EQ(kept.size(), exit + 1);
        for (const QString& name : kept)
        {
            const QString path = QDir(folder).filePath(name);
            EXPECT_EQ(FileBytes(path), image) << name.toStdString();
            bool named = false;
            for (const QString& warning : messages.Warnings())
                named = named || warning.contains(path);
            EXPECT_TRUE(named) << name.toStdString();
        }
        EXPECT_EQ(g_DeviceThread.m_nMemoryOrigin, 2) << "kept";
        window->show();
    }
    EXPECT_TRUE(nobody.Asked().empty());
}

TEST_F(UnattendedCloseTest, OnAFullDiskTheCloseGoesOnAndEveryFailureIsInTheMessages)
{
    CScriptedPrompt nobody;
    CQtMessages messages;
    {
        CUnattended unattended;
        // Every file of the close fails to reach the disk, the settings as well as the memory.
        CFileSizeLimit full(64);
        ASSERT_TRUE(full.Active());
        ASSERT_TRUE(window->close()) << "the close is not refused";
    }
    EXPECT_TRUE(nobody.Asked().empty()) << "no box waits";
    EXPECT_TRUE(KeptFiles().isEmpty());
    bool memoryTold = false;
    bool settingsTold = false;
    for (const QString& warning : messages.Warnings())
    {
        memoryTold = memoryTold || warning.contains(folder + "/memory-");
        settingsTold = settingsTold || warning.contains("settings could not be saved");
    }
    EXPECT_TRUE(memoryTold);
    EXPECT_TRUE(settingsTold);
    EXPECT_EQ(g_DeviceThread.m_nMemoryOrigin, 1) << "still unsaved";
}

// The operator's own exit asks about the memory, and a stop signal comes while it asks: the box is
// closed unanswered (No, as closing it answers), the exit goes on, and the signal's close finds the
// window closed.
class CStopWhileAsked : public CScriptedPrompt
{
public:
    explicit CStopWhileAsked(QWidget* window) : m_window(window) {}
    QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        EndOnStopSignal(m_window);
        return CScriptedPrompt::Message(parent, icon, title, text, buttons, defaultButton);
    }

private:
    QWidget* m_window;
};

TEST_F(UnattendedCloseTest, AStopWhileTheOperatorsExitAsksKeepsTheMemoryAndClosesOnce)
{
    CAttendedAtEnd attendedAtEnd;
    // A tool window docked and open at the exit is open again at the next start.
    CQDockWindow* docked = nullptr;
    for (CQDockWindow* dock : window->findChildren<CQDockWindow*>())
        if (dock->GetSettingsName() == QLatin1String("OptionsWindowToolBox"))
            docked = dock;
    ASSERT_NE(docked, nullptr);
    docked->show();
    ASSERT_TRUE(docked->isVisible());
    ASSERT_FALSE(docked->isFloating());

    CStopWhileAsked prompt(window.get());
    prompt.Answer(QMessageBox::No, "The changed memory data has NOT been saved");
    ASSERT_TRUE(window->close());
    // The signal's close, posted meanwhile, runs from the program's event loop and ends it (which
    // also leaves later event loops of this process free to run).
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { ADD_FAILURE() << "the run did not end"; });
    QObject::connect(&guard, &QTimer::timeout, qApp, &QCoreApplication::quit);
    guard.start(10000);
    QCoreApplication::exec();
    guard.stop();

    EXPECT_EQ(KeptFiles().size(), 1) << "the memory the closed box did not save is kept";
    EXPECT_EQ(g_Parameters.GetInt(docked->GetSettingsName(), "Visible", -1), 1);
    EXPECT_EQ(prompt.Asked().size(), 1u);
}

TEST_F(UnattendedCloseTest, WithSomeoneThereTheQuestionIsStillAsked)
{
    // The operator's exit is as it was: No leaves the data unsaved and the window closes, nothing kept.
    CScriptedPrompt prompt;
    prompt.Answer(QMessageBox::No, "The changed memory data has NOT been saved");
    ASSERT_TRUE(window->close());
    EXPECT_TRUE(KeptFiles().isEmpty());
}
}  // namespace
