#pragma once

// The archive the monitoring log's tests file events in: a fresh core's, in the test's own folder,
// with the four predefined groups the program gives it.

#include <QString>

#include "isignalsarchive.h"
#include "privatecore.h"

inline ISignalsArchive* LogArchive(CPrivateCore& core, const QString& folder)
{
    ISignalsArchive* archive = core.Archive();
    if (archive == nullptr)
        return nullptr;
    archive->SetFolder(folder.toStdWString());
    int id = 0;
    for (const wchar_t* name :
         {L"New Signals", L"Legal Signals", L"Dangerous Signals", L"Suspicious Signals"})
        archive->AddPredefinedGroup(id++, name);
    return archive;
}
