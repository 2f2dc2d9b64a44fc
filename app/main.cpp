// The program's entry; the run itself is in programentry.cpp, where the tests reach it too.

#include "programentry.h"

int main(int argc, char* argv[])
{
    return RunProgram(argc, argv);
}
