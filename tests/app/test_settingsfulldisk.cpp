// The settings file on a full disk, as the operator meets it: the main window in demo mode closed while
// the last bytes of the settings file cannot be written.

#include <gtest/gtest.h>

#include <QAction>
#include <QMessageBox>
#include <QSettings>
#include <QString>

#include <memory>

#include "demowindow.h"
#include "devicethread.h"
#include "failingwrites.h"
#include "filesizelimit.h"
#include "icontrolbits.h"
#include "parameters.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "veltrano.h"

namespace
{
const QString kLanguageNote = QStringLiteral("New setting will take effect after appication restart!");

class SettingsFullDiskTest : public testing::Test
{
protected:
    void TearDown() override
    {
        window.reset();
        g_DeviceThread.SetDemoMode(false);
    }

    // A tune as the range view asks for one when the operator picks a frequency in it.
    void Tune(double mhz)
    {
        auto* view = window->findChild<CRangeView*>(QStringLiteral("m_pRangeGraphView"));
        ASSERT_NE(view, nullptr);
        emit view->changeDdcFreq(mhz);
        ASSERT_NEAR(g_DeviceThread.m_pControlBits->GetTuneFreq() / 1e6, mhz, 1e-6);
    }

    void ChooseLanguage(const char* action)
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, kLanguageNote);
        window->findChild<QAction*>(QString::fromLatin1(action))->trigger();
    }

    std::unique_ptr<Veltrano> window;
};

// The close's save writes the working copy and then the stored file; a limit inside the last 16 KB of
// the file fails the flush inside both commits, which QSettings and QSaveFile alone took for done.
TEST_F(SettingsFullDiskTest, ACloseThatCannotWriteTheSettingsAsksAndLeavesTheFileAndTheNextSaveKeepsAll)
{
    window = StartDemoWindow();
    const QString stored = g_Parameters.StoredFilePath();
    Tune(110.0);
    ChooseLanguage("m_pViewLanguageEnglishAction");
    {
        CScriptedPrompt prompt;  // a save that works asks nothing
        ASSERT_TRUE(window->close());
    }
    const QByteArray before = FileBytes(stored);
    ASSERT_TRUE(before.contains("Language=en\n"));

    // A tune of as many digits and a language of as many letters: the file to write is as long as the
    // one there.
    window->show();
    Tune(120.0);
    ChooseLanguage("m_pViewLanguageRussianAction");
    const qint64 lastBlock = before.size() / 16384 * 16384;
    const qint64 limitBytes = lastBlock + (before.size() - lastBlock) / 2;
    const QString failure =
        QStringLiteral("The settings could not be saved to %1. The file there was left as it was.")
            .arg(stored);
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Close, failure);
        {
            CFileSizeLimit limit(static_cast<rlim_t>(limitBytes));
            ASSERT_TRUE(limit.Active());
            EXPECT_TRUE(window->close()) << "the operator may quit without the settings";
        }
        EXPECT_EQ(prompt.Asked().size(), 1u) << "the close's box";
        for (const CScriptedPrompt::Record& asked : prompt.Asked())
        {
            EXPECT_EQ(asked.icon, QMessageBox::Critical);
            EXPECT_EQ(asked.buttons, QMessageBox::Retry | QMessageBox::Close);
        }
    }
    EXPECT_EQ(FileBytes(stored), before) << "the failed save left the file byte for byte";

    // With room again, the save at process end writes what the close could not.
    EXPECT_TRUE(g_Parameters.SaveSession());
    const QByteArray after = FileBytes(stored);
    EXPECT_GT(limitBytes, after.size() / 16384 * 16384) << "the limit lay inside the file's last 16 KB";
    EXPECT_LT(limitBytes, after.size()) << "the limit lay inside the file's last 16 KB";
    CParameters next(stored);
    next.Load();
    EXPECT_NEAR(next.GetDouble(QStringLiteral("Device"),
                               g_DeviceThread.GetChannelPrefix() + QStringLiteral("DdcFreq"), -1.0),
                120.0, 1e-6);
    EXPECT_EQ(QSettings(stored, QSettings::IniFormat).value(QStringLiteral("Global/Language")).toString(),
              QStringLiteral("ru"));
}
}  // namespace
