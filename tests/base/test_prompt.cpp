#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "prompt.h"
#include "qtprompt.h"
#include "scriptedprompt.h"
#include "tempdir.h"

namespace
{
// Runs `act` on the modal window that the next prompt opens, from inside its modal loop; a prompt that
// opened no modal window fails the test instead of blocking it.
void OnNextModal(std::function<void(QWidget*)> act)
{
    QTimer::singleShot(0,
                       [act = std::move(act)]
                       {
                           QWidget* modal = QApplication::activeModalWidget();
                           if (!modal)
                           {
                               ADD_FAILURE() << "no modal window is open";
                               return;
                           }
                           act(modal);
                       });
}

TEST(QtPrompt, MessageBoxesCarryTheirIconTitleTextAndButtonsAndReturnThePressedOne)
{
    const struct
    {
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton press;
    } cases[] = {
        {QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
        {QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
        {QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok},
        {QMessageBox::Critical, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel},
        {QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok},
    };
    CQtPrompt prompt;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.icon);
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons shownButtons;
        QString shownTitle, shownText;
        OnNextModal(
            [&](QWidget* modal)
            {
                auto* box = qobject_cast<QMessageBox*>(modal);
                ASSERT_NE(box, nullptr);
                shownIcon = box->icon();
                shownButtons = box->standardButtons();
                shownTitle = box->windowTitle();
                shownText = box->text();
                box->button(c.press)->click();
            });
        EXPECT_EQ(prompt.Message(nullptr, c.icon, "Delvane Veltrano", "Continue?", c.buttons,
                                 QMessageBox::NoButton),
                  c.press);
        EXPECT_EQ(shownIcon, c.icon);
        EXPECT_EQ(shownButtons, c.buttons);
        EXPECT_EQ(shownTitle, "Delvane Veltrano");
        EXPECT_EQ(shownText, "Continue?");
    }
}

TEST(QtPrompt, InputColourAndProgramDialogsReturnWhatTheOperatorEntered)
{
    CQtPrompt prompt;

    OnNextModal(
        [](QWidget* modal)
        {
            auto* input = qobject_cast<QInputDialog*>(modal);
            ASSERT_NE(input, nullptr);
            EXPECT_EQ(input->labelText(), "Comment:");
            EXPECT_EQ(input->textValue(), "old");
            input->setTextValue("new");
            input->accept();
        });
    bool ok = false;
    EXPECT_EQ(prompt.GetText(nullptr, "Set Comment", "Comment:", QLineEdit::Normal, "old", &ok), "new");
    EXPECT_TRUE(ok);

    OnNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    prompt.GetText(nullptr, "Set Comment", "Comment:", QLineEdit::Normal, "old", &ok);
    EXPECT_FALSE(ok);

    OnNextModal(
        [](QWidget* modal)
        {
            auto* colours = qobject_cast<QColorDialog*>(modal);
            ASSERT_NE(colours, nullptr);
            EXPECT_EQ(colours->currentColor(), QColor(Qt::red));
            colours->setCurrentColor(Qt::blue);
            colours->accept();
        });
    EXPECT_EQ(prompt.GetColor(Qt::red, nullptr, QString()), QColor(Qt::blue));

    OnNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(prompt.GetColor(Qt::red, nullptr, QString()).isValid());

    QDialog dialog;
    OnNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->done(7); });
    EXPECT_EQ(prompt.Exec(dialog), 7);
}

TEST(Prompt, ASaveNameTypedWithoutASuffixGetsTheFiltersOwn)
{
    // What the operator types in a save dialog, through whichever answerer is installed: the file
    // written must be one the open dialog with the same filter lists.
    const struct
    {
        const char* typed;
        const char* filter;
        const char* saved;
    } cases[] = {
        {"/d/range1", "Data files (*.rsd)", "/d/range1.rsd"},
        {"/d/range1.rsd", "Data files (*.rsd)", "/d/range1.rsd"},
        {"/d/range1.v2", "Data files (*.rsd)", "/d/range1.v2"},
        {"/d/log", "Web pages (*.htm *.html)", "/d/log.htm"},
        {"/d/log.html", "Web pages (*.htm *.html)", "/d/log.html"},
        // Typed with a dot, the name was the one the dialog asked about replacing.
        {"/d/name.", "Parameter files (*.ini)", "/d/name."},
        // Through a dotted folder the dialog returns the name bare; completed, it is another file,
        // which is asked about when it exists (below).
        {"/d/shift.a/night", "Parameter files (*.ini)", "/d/shift.a/night.ini"},
        {"/d/table", "Text Files (*.txt);;All files (*)", "/d/table.txt"},
        {"/d/any", "All files (*)", "/d/any"},
        {"night", "Parameter files (*.ini)", "night.ini"},
        {"", "Data files (*.rsd)", ""},
    };
    // A name that is a folder is not a file to complete.
    CTempDir dir;
    const QString folder = QString::fromStdString(dir.Path());
    {
        CScriptedPrompt script;
        script.AnswerSaveFile(folder);
        EXPECT_EQ(Prompt().GetSaveFileName(nullptr, "Save", "/d", "Data files (*.rsd)"), folder);
    }
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        CScriptedPrompt script;
        script.AnswerSaveFile(QLatin1String(c.typed));
        EXPECT_EQ(Prompt().GetSaveFileName(nullptr, "Save", "/d", QLatin1String(c.filter)),
                  QLatin1String(c.saved));
        EXPECT_EQ(script.Asked().at(0).text, QLatin1String(c.filter));
    }
}

TEST(Prompt, ACompletedNameThatExistsIsWrittenOnlyWhenTheOperatorSaysSo)
{
    CTempDir dir;
    const QString root = QString::fromStdString(dir.Path());
    ASSERT_TRUE(QDir(root).mkdir(QStringLiteral("shift.a")));
    const QString typed = root + QStringLiteral("/shift.a/night");
    const QString completed = typed + QStringLiteral(".ini");
    QFile existing(completed);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const QString filter = QStringLiteral("Parameter files (*.ini)");
    {
        // No: back to the dialog, at the name as it was given; then cancelled.
        CScriptedPrompt script;
        script.AnswerSaveFile(typed)
            .Answer(QMessageBox::No, QStringLiteral("night.ini already exists.\nDo you want to replace it?"))
            .AnswerSaveFile(QString());
        EXPECT_EQ(Prompt().GetSaveFileName(nullptr, "Save Parameters As", root, filter), QString());
        ASSERT_EQ(script.Asked().size(), 3u);
        EXPECT_EQ(script.Asked()[1].icon, QMessageBox::Warning);
        EXPECT_EQ(script.Asked()[1].title, "Save Parameters As");
        EXPECT_EQ(script.Asked()[1].buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(script.Asked()[2].kind, CScriptedPrompt::Kind::SaveFile);
        EXPECT_EQ(script.Asked()[2].initial, typed);
    }
    {
        // No, then another name that is free.
        CScriptedPrompt script;
        script.AnswerSaveFile(typed).Answer(QMessageBox::No).AnswerSaveFile(typed + QStringLiteral("2"));
        EXPECT_EQ(Prompt().GetSaveFileName(nullptr, "Save Parameters As", root, filter),
                  typed + QStringLiteral("2.ini"));
    }
    {
        CScriptedPrompt script;
        script.AnswerSaveFile(typed).Answer(QMessageBox::Yes, QStringLiteral("night.ini"));
        EXPECT_EQ(Prompt().GetSaveFileName(nullptr, "Save Parameters As", root, filter), completed);
    }
    {
        // Named in full, it is the name the dialog asked about itself: no second question.
        CScriptedPrompt script;
        script.AnswerSaveFile(completed);
        EXPECT_EQ(Prompt().GetSaveFileName(nullptr, "Save Parameters As", root, filter), completed);
    }
    {
        // A folder by the completed name is no file to replace: the dialog opens it, as it opens a
        // folder named in full.
        const QString folder = typed + QStringLiteral("-day.ini");
        ASSERT_TRUE(QDir().mkdir(folder));
        CScriptedPrompt script;
        script.AnswerSaveFile(typed + QStringLiteral("-day"))
            .AnswerSaveFile(folder + QStringLiteral("/morning"));
        EXPECT_EQ(Prompt().GetSaveFileName(nullptr, "Save Parameters As", root, filter),
                  folder + QStringLiteral("/morning.ini"));
        ASSERT_EQ(script.Asked().size(), 2u);
        EXPECT_EQ(script.Asked()[1].kind, CScriptedPrompt::Kind::SaveFile);
        EXPECT_EQ(script.Asked()[1].initial, folder);
    }
}

// Answers the modal windows that open while it lives, one action each and in order, each from inside
// its window's modal loop. A window beyond the script fails the test and is closed; an action left over
// (a window that never opened) fails the test when the script ends.
class CModalScript
{
public:
    using Action = std::function<void(QWidget*)>;

    explicit CModalScript(std::vector<Action> actions) : m_actions(actions.begin(), actions.end())
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
        m_poll.start(5);
    }
    ~CModalScript()
    {
        EXPECT_TRUE(m_actions.empty()) << m_actions.size() << " scripted modal window(s) never opened";
    }

private:
    void Poll()
    {
        // A window answered before is met again while the one it opened is closing.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || std::find(m_answered.begin(), m_answered.end(), modal) != m_answered.end())
            return;
        m_answered.emplace_back(modal);
        Action act;
        if (m_actions.empty())
        {
            ADD_FAILURE() << "unscripted modal window " << modal->metaObject()->className() << ": "
                          << modal->windowTitle().toStdString();
            act = [](QWidget* window) { window->close(); };
        }
        else
        {
            act = std::move(m_actions.front());
            m_actions.pop_front();
        }
        // Out of the polling slot, so that a window the action opens is polled in turn.
        QTimer::singleShot(0, [act = std::move(act), window = QPointer<QWidget>(modal)]
                           { window ? act(window) : void(ADD_FAILURE() << "the modal window closed"); });
    }

    std::deque<Action> m_actions;
    std::vector<QPointer<QWidget>> m_answered;
    QTimer m_poll;
};

TEST(QtPrompt, TheSaveDialogNeverReplacesAFileItDidNotAskAbout)
{
    // The dialog completes a name only when what was typed holds no dot, and asks about the name it
    // returns. Typed through a dotted folder or "..", the name comes back bare and the completed one
    // may be another, existing file: the operator is asked about that one, and No goes back to the
    // dialog at the name as typed.
    CTempDir dir;
    const QString root = QString::fromStdString(dir.Path());
    for (const char* folder : {"sub", "x.y", "data.2026", "x.y/range3.rsd"})
        ASSERT_TRUE(QDir(root).mkdir(QLatin1String(folder)));
    for (const char* file : {"range2.rsd", "x.y/range1.rsd", "data.2026/range2.rsd"})
    {
        QFile existing(root + QLatin1Char('/') + QLatin1String(file));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", root.toLocal8Bit());

    enum Asked
    {
        NotAsked,
        Yes,
        No,
        Folder  // no question: the completed name is a folder, and the dialog opens it
    };
    const struct
    {
        const char* start;  // the folder the dialog opens in, under the temporary folder
        QString typed;
        Asked asked;        // the replace question and its answer
        const char* saved;  // under the temporary folder; nullptr: nothing chosen
    } cases[] = {
        {"sub", QStringLiteral("../range2"), Yes, "range2.rsd"},
        {"", QStringLiteral("x.y/range1"), No, nullptr},
        {"sub", root + QStringLiteral("/data.2026/range2"), Yes, "data.2026/range2.rsd"},
        {"sub", QStringLiteral("~/data.2026/range2"), No, nullptr},
        // The dialog completes and asks itself: one question, about the file written.
        {"", QStringLiteral("range2"), Yes, "range2.rsd"},
        // Nothing there by the completed name: nothing to ask.
        {"sub", QStringLiteral("../fresh"), NotAsked, "fresh.rsd"},
        // A trailing dot keeps the name as typed, the one the dialog asked about.
        {"", QStringLiteral("range2."), NotAsked, "range2."},
        // A folder by the completed name is opened, as the dialog opens a folder named in full.
        {"sub", QStringLiteral("../x.y/range3"), Folder, nullptr},
    };
    CQtPrompt prompt;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed.toStdString());
        const QString start = QDir::cleanPath(root + QLatin1Char('/') + QLatin1String(c.start));
        std::vector<CModalScript::Action> actions;
        actions.push_back(
            [&c](QWidget* modal)
            {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                name->setText(c.typed);
                static_cast<QDialog*>(dialog)->accept();
            });
        if (c.asked == Yes || c.asked == No)
        {
            actions.push_back(
                [&c](QWidget* modal)
                {
                    auto* box = qobject_cast<QMessageBox*>(modal);
                    ASSERT_NE(box, nullptr);
                    EXPECT_EQ(box->windowTitle(), QStringLiteral("Save data"));
                    EXPECT_EQ(box->icon(), QMessageBox::Warning);
                    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
                    const QString file = QFileInfo(c.typed).fileName() + QStringLiteral(".rsd");
                    EXPECT_TRUE(box->text().startsWith(file + QStringLiteral(" already exists.")))
                        << box->text().toStdString();
                    box->button(c.asked == Yes ? QMessageBox::Yes : QMessageBox::No)->click();
                });
        }
        if (c.asked == No || c.asked == Folder)
        {
            const QString typedPath =
                QDir(start).absoluteFilePath(QString(c.typed).replace(QStringLiteral("~/"), root + '/'));
            // No reopens the dialog at the name as typed; a folder is opened with no name in it.
            const QString opened =
                c.asked == No ? QFileInfo(typedPath).absolutePath() : typedPath + QStringLiteral(".rsd");
            const QString name = c.asked == No ? QFileInfo(c.typed).fileName() : QString();
            actions.push_back(
                [opened, name](QWidget* modal)
                {
                    auto* dialog = qobject_cast<QFileDialog*>(modal);
                    if (!dialog)
                    {
                        // Closed, so that the run goes on to its end rather than waiting on it.
                        modal->close();
                        FAIL() << "back to the dialog, not " << modal->metaObject()->className();
                    }
                    EXPECT_EQ(dialog->directory().canonicalPath().toStdString(),
                              QDir(opened).canonicalPath().toStdString());
                    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    ASSERT_NE(edit, nullptr);
                    EXPECT_EQ(edit->text().toStdString(), name.toStdString());
                    static_cast<QDialog*>(dialog)->reject();
                });
        }
        QString saved;
        {
            CModalScript script(std::move(actions));
            saved = prompt.GetSaveFileName(nullptr, "Save data", start, "Data files (*.rsd)");
        }
        if (c.saved)
            EXPECT_EQ(QDir::cleanPath(saved).toStdString(),
                      (root + QLatin1Char('/') + QLatin1String(c.saved)).toStdString());
        else
            EXPECT_EQ(saved.toStdString(), "");
    }
    qputenv("HOME", previousHome);
}

TEST(Prompt, AFolderThatIsNotThereIsProposedAsTheHomeFolder)
{
    CTempDir dir;
    const QString folder = QString::fromStdString(dir.Path());
    QFile file(folder + QStringLiteral("/plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct
    {
        QString proposed;
        QString used;
    } cases[] = {
        {folder, folder},
        {folder + QStringLiteral("/Documents"), QDir::homePath()},
        {folder + QStringLiteral("/plain"), QDir::homePath()},
        {QString(), QDir::homePath()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.proposed.toStdString());
        EXPECT_EQ(IPrompt::ExistingFolder(c.proposed), c.used);
    }
}

TEST(Prompt, InstallingReplacesTheAnswererAndRestoresQtDialogs)
{
    IPrompt* qtPrompt = &Prompt();
    EXPECT_NE(dynamic_cast<CQtPrompt*>(qtPrompt), nullptr);
    {
        CScriptedPrompt outer;
        EXPECT_EQ(&Prompt(), &outer);
        {
            CScriptedPrompt inner;
            EXPECT_EQ(&Prompt(), &inner);
        }
        EXPECT_EQ(&Prompt(), &outer);
    }
    EXPECT_EQ(&Prompt(), qtPrompt);
}

TEST(ScriptedPrompt, AnswersInOrderAndRecordsEveryPrompt)
{
    CScriptedPrompt script;
    script.Answer(QMessageBox::Yes, "reset all settings")
        .AnswerSaveFile("/tmp/out.ini")
        .AnswerOpenFile("")
        .AnswerDirectory("/tmp")
        .AnswerText("typed", "Comment:")
        .CancelText()
        .AnswerColor(Qt::green);

    EXPECT_EQ(Prompt().Question(nullptr, "Delvane Veltrano",
                                "Do you want to reset all settings to default values?"),
              QMessageBox::Yes);
    EXPECT_EQ(Prompt().GetSaveFileName(nullptr, "Save Parameters", "/home", "Parameter files (*.ini)"),
              "/tmp/out.ini");
    EXPECT_EQ(Prompt().GetOpenFileName(nullptr, "Load Parameters", "/home", "Parameter files (*.ini)"), "");
    EXPECT_EQ(Prompt().GetExistingDirectory(nullptr, "Archive folder", "/home"), "/tmp");
    bool ok = false;
    EXPECT_EQ(Prompt().GetText(nullptr, "Set Comment", "Comment:", QLineEdit::Normal, "", &ok), "typed");
    EXPECT_TRUE(ok);
    EXPECT_EQ(Prompt().GetText(nullptr, "Set Comment", "Comment:", QLineEdit::Normal, "keep", &ok), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(Prompt().GetColor(Qt::black, nullptr, ""), QColor(Qt::green));

    ASSERT_EQ(script.Asked().size(), 7u);
    EXPECT_EQ(script.Asked()[0].kind, CScriptedPrompt::Kind::Message);
    EXPECT_EQ(script.Asked()[0].icon, QMessageBox::Question);
    EXPECT_EQ(script.Asked()[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(script.Asked()[1].kind, CScriptedPrompt::Kind::SaveFile);
    EXPECT_EQ(script.Asked()[1].title, "Save Parameters");
    EXPECT_EQ(script.Asked()[1].initial, "/home");
    EXPECT_EQ(script.Asked()[5].initial, "keep");
    EXPECT_EQ(script.Pending(), 0u);
}

TEST(ScriptedPrompt, APromptTheScriptDidNotForeseeFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            CScriptedPrompt script;
            EXPECT_EQ(Prompt().Warning(nullptr, "t", "Unexpected error occurred!"), QMessageBox::NoButton);
        },
        "unscripted message prompt");
    EXPECT_NONFATAL_FAILURE(
        {
            CScriptedPrompt script;
            script.Answer(QMessageBox::Yes);
            EXPECT_EQ(Prompt().GetOpenFileName(nullptr, "Open", "", ""), "");
            EXPECT_EQ(script.Pending(), 1u);
            Prompt().Question(nullptr, "t", "q");
        },
        "expected a message prompt, got the open-file prompt");
    EXPECT_NONFATAL_FAILURE(
        {
            CScriptedPrompt script;
            script.Answer(QMessageBox::Yes, "delete");
            EXPECT_EQ(Prompt().Question(nullptr, "t", "Do you want to continue?"), QMessageBox::NoButton);
            EXPECT_EQ(Prompt().Question(nullptr, "t", "Do you really want to delete selected items?"),
                      QMessageBox::Yes);
        },
        "with \"delete\"");
    EXPECT_NONFATAL_FAILURE(
        {
            CScriptedPrompt script;
            script.Answer(QMessageBox::Yes);
            Prompt().Warning(nullptr, "t", "Only Ok here");
        },
        "not one of the buttons");
    EXPECT_NONFATAL_FAILURE(
        {
            CScriptedPrompt script;
            script.AnswerColor(Qt::red, "Colour");
        },
        "colour prompt \"Colour\" was never asked");
}

// A dialog of the kind the program builds: its exec() copies the value fields into the inputs first,
// and OK checks the input, warns through the prompt and stays open when it is not acceptable.
class CNameDialog : public QDialog
{
public:
    CNameDialog()
    {
        setObjectName("NameDialog");
        auto* layout = new QVBoxLayout(this);
        m_edit = new QLineEdit(this);
        m_ok = new QPushButton("OK", this);
        layout->addWidget(m_edit);
        layout->addWidget(m_ok);
        connect(m_ok, &QPushButton::clicked, this,
                [this]
                {
                    if (m_edit->text().isEmpty())
                    {
                        Prompt().Warning(this, "Delvane Veltrano", "Name is empty!");
                        return;
                    }
                    m_name = m_edit->text();
                    accept();
                });
    }
    int exec() override
    {
        m_edit->setText(m_name);
        return QDialog::exec();
    }

    QString m_name;
    QLineEdit* m_edit;
    QPushButton* m_ok;
};

TEST(ScriptedPrompt, ProgramDialogsRunTheirOwnModalLoop)
{
    CNameDialog dialog;
    dialog.m_name = "first";
    CScriptedPrompt script;
    script
        .RunDialog(
            [](QDialog& d)
            {
                auto& named = static_cast<CNameDialog&>(d);
                EXPECT_TRUE(named.isVisible());
                EXPECT_EQ(named.m_edit->text(), "first") << "the dialog's own exec ran";
                named.m_edit->setText("");
                named.m_ok->click();
                EXPECT_TRUE(named.isVisible()) << "a refused input keeps the dialog open";
                named.m_edit->setText("second");
                named.m_ok->click();
                return int(QDialog::Rejected);
            },
            "NameDialog")
        .Answer(QMessageBox::Ok, "Name is empty!")
        .RunDialog([](QDialog&) { return int(QDialog::Rejected); });

    EXPECT_EQ(Prompt().Exec(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.m_name, "second");
    EXPECT_FALSE(dialog.isVisible());

    EXPECT_EQ(Prompt().Exec(dialog), QDialog::Rejected) << "an action that leaves it open closes it";
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(script.Asked().size(), 3u);
}
}  // namespace
