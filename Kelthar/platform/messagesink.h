#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platformexport.h"

namespace kplatform
{
enum class MessageIcon
{
    Information,
    Warning,
    Error
};

struct Message
{
    std::string caption;
    std::string text;
    MessageIcon icon;
};

// Handler: messages go to the installed handler (the program shows a box on its GUI thread).
// Stderr: each message is one line "caption: text" on standard error and nothing is queued.
enum class MessageMode
{
    Handler,
    Stderr
};

using MessageHandler = std::function<void(const Message&)>;
// Asks the handler's thread to call DeliverPendingMessages soon; must not block.
using MessageWake = std::function<void()>;

// What the library calls where a system message box would appear. It never waits for the operator:
// the device thread may hold the data lock while it reports. In Handler mode a message is handed to
// the handler at once when the caller is the handler's thread (not already inside the handler, and
// not holding messages, see HoldMessages); otherwise it is queued, wake is called and the call
// returns. A message equal (caption, text and
// icon) to one still pending, including the one being shown, is dropped, so a fault repeated on
// every call shows one box.
KPLATFORM_API void ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon);

// The calling thread becomes the handler's thread; messages queued so far are delivered, in order,
// before this returns. An empty handler is the same as ClearMessageHandler.
KPLATFORM_API void SetMessageHandler(MessageHandler handler, MessageWake wake);
// Later messages queue until a handler is set again.
KPLATFORM_API void ClearMessageHandler();
// Hands every pending message to the handler, oldest first. Does nothing unless called on the
// handler's thread, nothing when called from inside the handler (the outer call goes on) and nothing
// while that thread holds messages.
KPLATFORM_API void DeliverPendingMessages();

// A thread that holds a lock must not open a box: the box's event loop runs timers and queued calls
// that may want the same lock, on the same thread or through another thread that waits for it. While
// a thread holds messages (calls nest), what it raises is queued and the handler's thread is woken, so
// the handler's thread shows it from its event loop once the locked call has returned. When the last
// hold of the handler's thread ends with messages pending, that thread is woken again (a handler
// without a wake is handed them then). CMessageHold
// (messagehold.h) pairs the two calls.
KPLATFORM_API void HoldMessages();
KPLATFORM_API void ReleaseMessages();

// Starts as Stderr when KELTHAR_MESSAGES is "stderr", else Handler.
KPLATFORM_API void SetMessageMode(MessageMode mode);
KPLATFORM_API MessageMode GetMessageMode();
// Messages not yet handled; the one the handler is showing counts until the handler returns.
KPLATFORM_API size_t PendingMessageCount();

// A diagnostic line on standard error (a newline is added when the text lacks one).
KPLATFORM_API void Trace(const std::string& text);
}  // namespace kplatform
