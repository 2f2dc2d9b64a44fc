#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "tempdir.h"

namespace
{
// Only loopback may ever be reached from a test, so the SDR address is forced here too and not only
// by the scripts: a test binary started by hand stays on this machine.
void PinSafeEnvironment()
{
    setenv("KELTHAR_SDR_URI", "ip:127.0.0.1:1", 1);
    setenv("KELTHAR_MESSAGES", "stderr", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

void PointXdgFoldersAt(const std::string& folder)
{
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (folder + "/cache").c_str(), 1);
}

// Every test starts on data, config and cache folders that no test before it wrote, so the settings,
// archive and task files one test leaves cannot change how the next one starts, in whatever order
// they run in one process. The folders lie inside the process's own, removed with it.
class CFreshFoldersPerTest : public testing::EmptyTestEventListener
{
public:
    explicit CFreshFoldersPerTest(std::string home) : m_home(std::move(home)) {}

    void OnTestStart(const testing::TestInfo& /*test*/) override
    {
        PointXdgFoldersAt(m_home + "/test" + std::to_string(++m_count));
    }

private:
    const std::string m_home;
    int m_count = 0;
};
}  // namespace

int main(int argc, char** argv)
{
    PinSafeEnvironment();
    testing::InitGoogleMock(&argc, argv);

    // Settings, archive and task files of this process land in folders nobody else sees.
    std::unique_ptr<CTempDir> home;
    if (!testing::GTEST_FLAG(list_tests))
    {
        home = std::make_unique<CTempDir>();
        PointXdgFoldersAt(home->Path());
        setenv("XDG_RUNTIME_DIR", home->Path().c_str(), 1);
        testing::UnitTest::GetInstance()->listeners().Append(new CFreshFoldersPerTest(home->Path()));
    }
    return RUN_ALL_TESTS();
}
