#pragma once

#include "platformexport.h"

namespace kplatform
{
// For tests only; the program never calls ResetModulesForTesting. A module that keeps facts once per
// process where no test can reach them (the shared library shows its entry alone) hands over the
// function that gives them back as a fresh process has them, and a test that must leave the process
// as it found it, so that it repeats, calls them all at its end. Adding the same reset twice keeps one.
using TestingReset = void (*)();
KPLATFORM_API void AddTestingReset(TestingReset reset);
KPLATFORM_API void ResetModulesForTesting();
}  // namespace kplatform
