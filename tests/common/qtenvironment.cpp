// The application object of the program's tests. It is made by a GoogleTest environment, not at
// static initialisation: test discovery runs every binary just to list its tests, and that must not
// need a display or touch any settings.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "apptranslator.h"
#include "devicethread.h"
#include "fftoptions.h"
#include "freshprocess.h"
#include "globals.h"
#include "parameters.h"

namespace
{
// Ends a process-wide object and makes it again in its place, as static initialisation made it.
template <typename T>
void Renew(T& object)
{
    object.~T();
    new (&object) T();
}

// Their definition order, reversed to end them: the device thread stops and its core dies before the
// settings document goes (which saves a loaded document into the current test's folder, as it would
// at exit). The new document is not loaded, so it writes nothing when the process ends.
void RenewProcessState()
{
    g_DeviceThread.Stop();
    g_Translator.~CAppTranslator();
    g_FftOptions.~CFftOptions();
    g_DeviceThread.~CDeviceThread();
    Renew(g_Parameters);
    new (&g_DeviceThread) CDeviceThread();
    new (&g_FftOptions) CFftOptions();
    new (&g_Translator) CAppTranslator();

    g_FreqOffset = 0.0;
    std::fill(std::begin(g_LmxPanorama), std::end(g_LmxPanorama), 0.0);
    std::fill(std::begin(g_LmxPanorama2), std::end(g_LmxPanorama2), 0.0);
    g_Cycle1Count = 0;
    g_Cycle2Count = 0;
    g_DebugPause = false;
    g_DebugValues = DEBUG_VALUES();
}

class CQtEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // The test main gave this process folders of its own; a binary started without it would
        // write the settings of the real home.
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        ASSERT_TRUE(dataHome && *dataHome) << "XDG_DATA_HOME must point at the test's own folder";
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }

    void TearDown() override
    {
        // The settings document saves when it ends; ended here, it saves into the folders of this
        // process, which the test main removes afterwards, instead of writing them again at exit.
        RenewProcessState();
        m_app.reset();
    }

private:
    int m_argc = 1;
    char m_name[16] = "veltrano-test";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

std::vector<std::unique_ptr<testing::Environment>>& PerTestEnvironments()
{
    static std::vector<std::unique_ptr<testing::Environment>> environments;
    return environments;
}

// Every test after the first starts on the program's process-wide objects as a fresh process has
// them: an empty settings document that has not been loaded (its file lies in the test's own fresh
// folder, see the test main), a device thread over a new library core with no channel chosen and no
// loop running, FFT options not yet read, no translation installed, and the shared figures zeroed. So
// no test depends on what another left behind, and a binary passes whole, in any order.
class CFreshProgramPerTest : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo& /*test*/) override
    {
        if (m_started++ > 0)
            RenewProcessState();
        for (const auto& environment : PerTestEnvironments())
            environment->SetUp();
    }

private:
    int m_started = 0;
};
}  // namespace

testing::Environment* AddPerTestEnvironment(testing::Environment* environment)
{
    PerTestEnvironments().emplace_back(environment);
    return environment;
}

void EndProgramProcess()
{
    RenewProcessState();
    for (const auto& environment : PerTestEnvironments())
        environment->SetUp();
}

namespace
{
testing::Environment* const g_qtEnvironment = testing::AddGlobalTestEnvironment(new CQtEnvironment);
testing::TestEventListener* const g_freshProgram = []
{
    testing::TestEventListener* listener = new CFreshProgramPerTest;
    testing::UnitTest::GetInstance()->listeners().Append(listener);
    return listener;
}();
}  // namespace
