// The operator's choices on the options pages outlive the page reloads that the pane buttons make,
// and outlive a restart of the main window; a waterfall buffer restored ticked is written from start.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDial>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

#include "ddcview.h"
#include "demodview.h"
#include "devicethread.h"
#include "fftoptions.h"
#include "globals.h"
#include "icommonfft.h"
#include "parameters.h"
#include "programstart.h"
#include "recordingcontrols.h"
#include "scriptedprompt.h"
#include "tempdir.h"
#include "vectorgraphic.h"
#include "veltrano.h"
#include "waterfallgraphic.h"

namespace
{
// Checks that choices made on the options pages survive the reloads the pane buttons trigger and a
// rebuild of the main window from saved settings, and that a waterfall buffer stored ticked has
// its file open from the start. CChoicesWindow exposes the main window's ui so the tests can reach
// its graph views. The fixture reloads program-start state, swaps in a recording sound engine
// whose call log LastSound reads, and then builds the window. A restart is modelled as resetting
// the window, saving g_Parameters and building again, so every value must come back from the saved
// document.
class CChoicesWindow : public Veltrano
{
public:
    CChoicesWindow() : Veltrano(0, QString()) {}
    using Veltrano::ui;
};

class OptionChoicesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each test starts on a fresh device thread and settings: the corrections and FFT lists are
        // loaded into them.
        LoadProgramStartState();
        prompt = std::make_unique<CScriptedPrompt>();
        g_DeviceThread.SetDemoMode(false);
        // The recording engine is installed before Build, so the calls the window makes while it
        // is built and its pages load are logged; TearDown restores the real engine only after the
        // window is gone.
        m_realSound = g_DeviceThread.m_pSoundEngine;
        sound = std::make_unique<CRecordingSound>(m_realSound, log);
        g_DeviceThread.m_pSoundEngine = sound.get();
        Build();
    }

    void TearDown() override
    {
        // The window is destroyed first, while the recording engine it may still call is alive.
        window.reset();
        g_DeviceThread.m_pSoundEngine = m_realSound;
        prompt.reset();
    }

    void Build()
    {
        window = std::make_unique<CChoicesWindow>();
        // Every build, including the one that models a restart, ends with the device thread
        // stopped.
        g_DeviceThread.Stop();
    }

    template <typename T>
    T* Child(const char* name) const
    {
        // A missing child is reported with its name as a non-fatal failure, and null is returned
        // to the caller.
        T* child = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    void Press(const char* button) const { Child<QPushButton>(button)->click(); }

    // The argument of the last call the sound engine got with this name, or -1.
    int LastSound(const std::string& call) const
    {
        // Log lines have the form "name argument". The prefix test includes the space, so
        // "Sound.SetSoundLevel" does not match a longer call name. The scan runs to the end, so
        // the last match wins: "Sound.SetSoundLevel 20" then "Sound.SetSoundLevel 35" gives 35.
        int value = -1;
        for (const std::string& line : log.Calls())
            if (line.rfind(call + ' ', 0) == 0)
                value = std::stoi(line.substr(call.size() + 1));
        return value;
    }

    // Replaces an edit's text as the operator types it, ending with Return.
    static void Type(QLineEdit* edit, const char* text)
    {
        // Selecting all and deleting first makes the typed text replace the old value rather than
        // append to it: an edit holding "12" ends up holding "7", not "127". Return then commits
        // the edit.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromLatin1(text));
        QTest::keyClick(edit, Qt::Key_Return);
    }

    CQVectorGraphic* Vector() const
    {
        // Looks up the DDC view's "Vec" graphic; if it is absent or of another type, the failure
        // is recorded and null is returned.
        auto* vector =
            dynamic_cast<CQVectorGraphic*>(window->ui.m_pDdcGraphView->GetGraphic(QStringLiteral("Vec")));
        EXPECT_NE(vector, nullptr);
        return vector;
    }

    std::unique_ptr<CScriptedPrompt> prompt;
    CCallLog log;
    std::unique_ptr<CRecordingSound> sound;
    std::unique_ptr<CChoicesWindow> window;

private:
    ISoundEngine* m_realSound = nullptr;
};

TEST_F(OptionChoicesTest, EveryChoiceOnThePagesSurvivesThePaneButtonsAndARestart)
{
    // Each choice differs from what a fresh settings document holds, so a reload from the stored
    // values would show and apply something else.
    struct Choice
    {
        const char* key;
        std::function<void()> choose;
        // The pane buttons that reload the choice's page and show it in its view.
        std::vector<const char*> buttons;
        std::function<void()> expectHeld;
    };
    auto combo = [this](const char* name) { return Child<QComboBox>(name); };
    // Entries run in order and their effects accumulate, so an entry may depend on an earlier one,
    // as the AGC level entry depends on the AGC being off.
    const Choice choices[] = {
        {"RangeOptions/SpecWindow",
         [&] { combo("m_pRangeSpecWindowCombo")->setCurrentIndex(9); },
         {"m_pRangeSpectrumButton"},
         [&]
         {
             EXPECT_EQ(combo("m_pRangeSpecWindowCombo")->currentIndex(), 9);
             EXPECT_EQ(g_DeviceThread.m_pRangeFft1->GetWindow(), 9);
         }},
        {"DdcOptions/SpecAverMode",
         [&] { combo("m_pDdcSpecAverCombo")->setCurrentIndex(5); },
         {"m_pDdcWaterfallButton"},
         [&]
         {
             EXPECT_EQ(combo("m_pDdcSpecAverCombo")->currentIndex(), 5);
             EXPECT_EQ(g_DeviceThread.m_pDdcFft1->GetAveraging(), 5);
         }},
        {"DdcOptions/SpecWindow",
         [&] { combo("m_pDdcSpecWindowCombo")->setCurrentIndex(9); },
         {"m_pDdcWaterfallButton"},
         [&]
         {
             EXPECT_EQ(combo("m_pDdcSpecWindowCombo")->currentIndex(), 9);
             EXPECT_EQ(g_DeviceThread.m_pDdcFft1->GetWindow(), 9);
         }},
        {"DemodOptions/SpecAverMode",
         [&] { combo("m_pDemodSpecAverCombo")->setCurrentIndex(8); },
         {"m_pDemodOscButton"},
         [&]
         {
             EXPECT_EQ(combo("m_pDemodSpecAverCombo")->currentIndex(), 8);
             EXPECT_EQ(g_DeviceThread.m_pDemodFft1->GetAveraging(), 8);
         }},
        {"DemodOptions/SpecWindow",
         [&] { combo("m_pDemodSpecWindowCombo")->setCurrentIndex(2); },
         {"m_pDemodSpectrumButton"},
         [&]
         {
             EXPECT_EQ(combo("m_pDemodSpecWindowCombo")->currentIndex(), 2);
             EXPECT_EQ(g_DeviceThread.m_pDemodFft1->GetWindow(), 2);
         }},
        {"DdcOptions/VectorLines",
         [&] { Child<QCheckBox>("m_pDdcVectorLinesCheck")->click(); },
         {"m_pDdcSpectrumButton", "m_pDdcVecButton"},
         [&]
         {
             EXPECT_TRUE(Child<QCheckBox>("m_pDdcVectorLinesCheck")->isChecked());
             EXPECT_TRUE(Vector()->IsShowLines());
         }},
        {"DdcOptions/SamplesIndex",
         // The first entry, "256", chosen from the keyboard as the operator would.
         [&] { QTest::keyClick(combo("m_pDdcVectorSamplesComboBox"), Qt::Key_Home); },
         {"m_pDdcSpectrumButton", "m_pDdcVecButton"},
         [&]
         {
             EXPECT_EQ(combo("m_pDdcVectorSamplesComboBox")->currentIndex(), 0);
             EXPECT_EQ(Vector()->GetSamples(), 256);
         }},
        {"DdcOptions/CombineOsc",
         [&] { Type(Child<QLineEdit>("m_pDdcCombineOscEdit"), "7"); },
         {"m_pDdcOscButton"},
         [&]
         {
             EXPECT_EQ(Child<QLineEdit>("m_pDdcCombineOscEdit")->text(), QStringLiteral("7"));
             EXPECT_EQ(window->ui.m_pDdcGraphView->GetCombineCount(), 7);
         }},
        {"DemodOptions/CombineOsc",
         [&] { Type(Child<QLineEdit>("m_pDemodCombineOscEdit"), "5"); },
         {"m_pDemodOscButton"},
         [&]
         {
             EXPECT_EQ(Child<QLineEdit>("m_pDemodCombineOscEdit")->text(), QStringLiteral("5"));
             EXPECT_EQ(window->ui.m_pDemodGraphView->GetCombineCount(), 5);
         }},
        {"DemodOptions/SoundUseAgc",
         [&] { Child<QCheckBox>("m_pDemodUseAgcCheck")->click(); },
         {"m_pDemodWaterfallButton"},
         [&]
         {
             EXPECT_FALSE(Child<QCheckBox>("m_pDemodUseAgcCheck")->isChecked());
             EXPECT_EQ(LastSound("Sound.SetUseAgc"), 0);
         }},
        // With the AGC off (the choice above) the level is the operator's.
        {"DemodOptions/SoundAgcLevel",
         [&] { Type(Child<QLineEdit>("m_pDemodSoundLevelEdit"), "35"); },
         {"m_pDemodSpectrumButton"},
         [&]
         {
             EXPECT_EQ(Child<QLineEdit>("m_pDemodSoundLevelEdit")->text(), QStringLiteral("35"));
             EXPECT_EQ(Child<QDial>("m_pDemodSoundLevelDial")->value(), 35);
             EXPECT_EQ(LastSound("Sound.SetSoundLevel"), 35);
         }},
    };

    // Each choice is checked right after its buttons reload its page, so a reload that dropped the
    // choice fails under that choice's trace.
    for (const Choice& choice : choices)
    {
        SCOPED_TRACE(choice.key);
        choice.choose();
        for (const char* button : choice.buttons)
            Press(button);
        choice.expectHeld();
    }

    // A restart: the document is written at exit and read again at start.
    window.reset();
    // The rebuild reads whatever document was saved, so a failed save would leave the restart
    // checks running against stale values.
    ASSERT_TRUE(g_Parameters.Save());
    // Clearing the log makes LastSound see only the calls of the rebuilt window, not values left
    // over from before the restart.
    log.Clear();
    Build();
    // Nothing is chosen again after the restart: only the buttons are pressed, so every value
    // shown and applied must come from the saved document.
    for (const Choice& choice : choices)
    {
        SCOPED_TRACE(std::string("after a restart: ") + choice.key);
        for (const char* button : choice.buttons)
            Press(button);
        choice.expectHeld();
    }
}

TEST_F(OptionChoicesTest, AWaterfallBufferRestoredTickedIsWrittenFromStart)
{
    CTempDir dir;
    const struct
    {
        const char* section;
        const char* check;
        std::function<CViewBase*()> view;
    } pages[] = {
        {"DdcOptions", "m_pDdcWaterfallWriteToBufferCheck", [this] { return window->ui.m_pDdcGraphView; }},
        {"DemodOptions", "m_pDemodWaterfallWriteToBufferCheck",
         [this] { return window->ui.m_pDemodGraphView; }},
    };
    for (const auto& page : pages)
    {
        const QString section = QString::fromLatin1(page.section);
        // Each page gets its own buffer file in the temporary folder, so the two waterfalls never
        // share a path.
        g_Parameters.SetInt(section, QStringLiteral("WaterfallWriteBuffer"), 1);
        g_Parameters.SetString(section, QStringLiteral("WaterfallBufferPath"),
                               QString::fromStdString(dir.File(std::string(page.section) + ".buf")));
    }
    // The window is destroyed before the save and the rebuild, so the new window reads the ticked
    // values at start instead of seeing them set while it runs.
    window.reset();
    ASSERT_TRUE(g_Parameters.Save());
    Build();

    for (const auto& page : pages)
    {
        SCOPED_TRACE(page.section);
        EXPECT_TRUE(Child<QCheckBox>(page.check)->isChecked());
        auto* waterfall =
            dynamic_cast<CQWaterfallGraphic*>(page.view()->GetGraphic(QStringLiteral("Waterfall")));
        ASSERT_NE(waterfall, nullptr);
        // Having the buffer file right after the build shows that the restored tick alone opened
        // it, without the checkbox being clicked.
        EXPECT_TRUE(waterfall->HasBufferFile());
    }
    // Unticked, nothing is written.
    for (const auto& page : pages)
        Child<QCheckBox>(page.check)->click();
    // Clicking the restored checkbox unticks it, and the waterfall must then drop its buffer file.
    for (const auto& page : pages)
    {
        SCOPED_TRACE(page.section);
        auto* waterfall =
            dynamic_cast<CQWaterfallGraphic*>(page.view()->GetGraphic(QStringLiteral("Waterfall")));
        ASSERT_NE(waterfall, nullptr);
        EXPECT_FALSE(waterfall->HasBufferFile());
    }
}
}  // namespace
