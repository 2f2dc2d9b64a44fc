/*
 * Keeps one process-wide list of distinct reset functions that is never destroyed, and runs them
 * all on request in the order they were added.
 */
#include "testingreset.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace kplatform
{
namespace
{
struct Resets
{
    std::mutex mutex;
    std::vector<TestingReset> functions;
};

// Never destroyed: a module may add its reset while the process ends.
Resets& TheResets()
{
    static Resets* const resets = new Resets;
    return *resets;
}
}  // namespace

void AddTestingReset(TestingReset reset)
{
    Resets& resets = TheResets();
    std::lock_guard<std::mutex> lock(resets.mutex);
    // A null reset is refused, and a pointer already in the list is not added again.
    if (reset != nullptr &&
        std::find(resets.functions.begin(), resets.functions.end(), reset) == resets.functions.end())
        resets.functions.push_back(reset);
}

void ResetModulesForTesting()
{
    std::vector<TestingReset> functions;
    {
        Resets& resets = TheResets();
        std::lock_guard<std::mutex> lock(resets.mutex);
        // The list is copied so that the resets run without the lock. A reset that added another
        // would otherwise block on this non-recursive mutex.
        functions = resets.functions;
    }
    for (TestingReset reset : functions)
        reset();
}
}  // namespace kplatform
