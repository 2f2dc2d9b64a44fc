#include <new>

#include "frontendlink.h"
#include "kelthar.h"
#include "kelthar_core.h"
#include "processstate.h"
#include "sdrlink.h"
#include "testingreset.h"

namespace
{
// What the library keeps once per process, as a fresh process has it. Tests of the shared library
// reach nothing but the entry, so the platform layer holds this for them; the program never calls it.
void ResetLibraryForTesting()
{
    CFrontEndLink::Instance().ResetForTesting();
    CSdrLink::Instance().ResetForTesting();
    ResetCoreProcessStateForTesting();
}
}  // namespace

extern "C" KELTHAR_API bool FPGAQueryInterface(IKelthar** out)
{
    if (!out)
        return false;
    kplatform::AddTestingReset(&ResetLibraryForTesting);
    *out = new CKelthar();
    return true;
}
