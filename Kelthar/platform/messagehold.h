#pragma once

#include "messagesink.h"

namespace kplatform
{
// Holds the calling thread's messages for as long as it lives: placed beside a lock guard, nothing
// raised while the lock is held opens a box before the lock is released.
//
//   std::lock_guard<std::mutex> lock(m_mutex);
//   kplatform::CMessageHold hold;
class CMessageHold
{
public:
    CMessageHold() { HoldMessages(); }
    ~CMessageHold() { ReleaseMessages(); }
    CMessageHold(const CMessageHold&) = delete;
    CMessageHold& operator=(const CMessageHold&) = delete;
};
}  // namespace kplatform
