#pragma once

#include <gtest/gtest.h>

// The program's test binaries give every test the process-wide state a fresh process has (see
// qtenvironment.cpp). What a binary's tests all start from (the channels of a test device, say) is
// therefore made for each test: an environment registered here has its SetUp run at the start of
// every test, after that state was renewed, instead of once per process. Returns the environment.
testing::Environment* AddPerTestEnvironment(testing::Environment* environment);

// Ends the program's process-wide objects as the end of the program's process ends them (the settings
// document saves on its way, as after the program's exit) and makes them again as a fresh process has
// them: what the next start of the program within one test finds.
void EndProgramProcess();
