// Linked into every test binary that reaches the library's internals: each test starts on the
// library's process-wide state as a fresh process has it, so that the tests of what happens once per
// process (the first core looks for the front-end unit, the SDR-not-found message) pass in any order
// when the binary runs whole.

#include <gtest/gtest.h>

#include <cstdlib>

#include "frontendlink.h"
#include "processstate.h"

namespace
{
class CFreshLibraryPerTest : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo& /*test*/) override
    {
        // A test that points the library at a pseudo-terminal of its own leaves the name behind.
        unsetenv("KELTHAR_FRONTEND_PORT");
        CFrontEndLink::Instance().ResetForTesting();
        ResetCoreProcessStateForTesting();
    }
};

testing::TestEventListener* const g_freshLibrary = []
{
    testing::TestEventListener* listener = new CFreshLibraryPerTest;
    testing::UnitTest::GetInstance()->listeners().Append(listener);
    return listener;
}();
}  // namespace
