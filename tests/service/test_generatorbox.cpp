// The generator window against the real library, message handler and Qt's message box: a value the
// transceiver refuses while the window sends. Its own binary: the library says a refused value once
// per process.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "boxanswerer.h"
#include "fakeiiod.h"
#include "generatorcore.h"
#include "guiwatchdog.h"
#include "kelthar.h"
#include "messagehandler.h"
#include "messagesink.h"
#include "zantigo.h"

namespace
{
// Processes the GUI's events until `done` or ten seconds have passed.
bool ProcessEventsUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The window's Off meets a frequency the transceiver refuses while an earlier send is still pending.
// The refusal is raised under the generator's and the link's locks; its box must open only once the
// send has returned, so that the window's timer, running inside the box with its resend pending, does
// not wait for a lock its own thread holds.
TEST(GeneratorBox, ARefusedValuesBoxOpensAfterTheSendAndTheTimerInsideItWaitsForNoLock)
{
    kplatform::SetMessageMode(kplatform::MessageMode::Handler);
    ASSERT_TRUE(CMessageHandler::Install());
    CFakeIiod daemon;
    const std::string savedUri = std::getenv("KELTHAR_SDR_URI");
    setenv("KELTHAR_SDR_URI", daemon.Uri().c_str(), 1);
    IKelthar* raw = nullptr;
    FPGAQueryInterface(&raw);
    std::unique_ptr<IKelthar> core(raw);
    ASSERT_NE(core, nullptr);
    {
        Zantigo window(nullptr, core.get());
        window.show();
        // No link yet: the first send fails without a word and stays pending.
        window.SetPowerOn(true);
        ASSERT_TRUE(core->Connect("Board", 2, 65536));
        daemon.SetAttrError("frequency", EINVAL);

        bool inSend = false;
        CBoxAnswerer answerer(
            [&]
            {
                EXPECT_FALSE(inSend) << "a box opened inside the send, with its locks held";
                window.OnTimer();
            });
        const CGuiWatchdog watchdog("the generator window's timer inside a refused value's box",
                                    std::chrono::seconds(20));
        inSend = true;
        window.SetPowerOn(false);
        inSend = false;

        EXPECT_TRUE(ProcessEventsUntil([&] { return answerer.Texts().size() >= 2; }));
        // Each message once, in the order raised, with its own text.
        ASSERT_EQ(answerer.Texts().size(), 2);
        EXPECT_EQ(answerer.Texts()[0], QStringLiteral("wr_ch_lli: 6000000000"));
        EXPECT_EQ(answerer.Texts()[1],
                  QStringLiteral("The Delvane device not found!!!\nCheck teh USB connection and (or) the 'IP "
                                 "Address' section in the Tools->Preference of the Main Menu!"));
        EXPECT_EQ(kplatform::PendingMessageCount(), 0u);
        window.hide();
    }
    core->Disconnect();
    core.reset();
    setenv("KELTHAR_SDR_URI", savedUri.c_str(), 1);
    CMessageHandler::Uninstall();
    kplatform::SetMessageMode(kplatform::MessageMode::Stderr);
}

// A box the tick opens itself (the pulse warning) runs the event loop inside the tick: the timer's
// next tick arriving there does nothing, and the block goes out once, after the box.
TEST(GeneratorBox, ATickFromInsideTheTicksOwnBoxSendsNothing)
{
    CGeneratorCore core;
    Zantigo window(nullptr, &core);
    window.show();
    window.OnTimer();
    const size_t before = core.sent.size();
    window.findChild<QSpinBox*>(QStringLiteral("m_pTimeOnSecSpin"))->setValue(1);

    size_t sentInside = 0;
    CBoxAnswerer answerer(
        [&]
        {
            window.OnTimer();
            sentInside = core.sent.size() - before;
        });
    const CGuiWatchdog watchdog("the generator window's tick inside its own box", std::chrono::seconds(20));
    window.OnTimer();

    ASSERT_EQ(answerer.Texts(), QStringList{"Wrong value! Time ON + Time OFF shoud be less then 100 ms"});
    EXPECT_EQ(sentInside, 0u);
    EXPECT_EQ(core.sent.size(), before + 1);
}
}  // namespace
