#pragma once

// The main window in-process with the real library and the device loop stopped, for driving the
// commands that move the range pane's window, the band receiver's tune and the band panes by hand: the
// test builds the blocks the device would take, so nothing moves meanwhile.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <memory>

#include "ddcview.h"
#include "devicethread.h"
#include "dockwindow.h"
#include "iadf4350.h"
#include "icontrolbits.h"
#include "igraphic.h"
#include "parameters.h"
#include "programstart.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "veltrano.h"
#include "viewinput.h"
#include "waterfallgraphic.h"

class CCommandWindow : public Veltrano
{
public:
    CCommandWindow() : Veltrano(0, QString()) {}
    using Veltrano::ui;
};

// The three layouts of the single range.
enum class Layout
{
    SpectrumAlone,
    WaterfallAlone,
    SpectrumAboveWaterfall
};

inline const char* LayoutName(Layout layout)
{
    switch (layout)
    {
        case Layout::SpectrumAlone:
            return "spectrum alone";
        case Layout::WaterfallAlone:
            return "waterfall alone";
        case Layout::SpectrumAboveWaterfall:
            return "spectrum above waterfall";
    }
    return "";
}

constexpr Layout kSingleRangeLayouts[] = {Layout::SpectrumAlone, Layout::WaterfallAlone,
                                          Layout::SpectrumAboveWaterfall};

class CommandWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        LoadProgramStartState();
        g_DeviceThread.SetDemoMode(false);
        Bits()->Init();
        window = std::make_unique<CCommandWindow>();
        // The device loop would take the sweep at its own time: here the test builds the block. The
        // connection check would find the loop dead and restart it, with a "thread died" box, whenever a
        // slow run lets its timer fire inside a test's dialog.
        g_DeviceThread.Stop();
        const_cast<QTimer&>(window->ConnectionTimer()).stop();
        window->show();
        for (CQDockWindow* dock : window->findChildren<CQDockWindow*>())
            if (dock->isVisible())
                dock->hide();
        range = window->ui.m_pRangeGraphView;
        spec = range->GetGraphic(QStringLiteral("Spec"));
        waterfall = dynamic_cast<CQWaterfallGraphic*>(range->GetGraphic(QStringLiteral("Waterfall")));
        bandSpec = window->ui.m_pDdcGraphView->GetGraphic(QStringLiteral("Spec"));
        ASSERT_TRUE(spec && waterfall && bandSpec);
        // The narrowest band: the device keeps the tuning where it is asked.
        window->OnDeviceBandwidthChanged(12);
        // The view asks once before a change that resets a waterfall; asked and answered here.
        ShowLayout(Layout::WaterfallAlone);
        range->grab();
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Yes,
                      QStringLiteral("The waterfall will be reset. Do you want to continue?"));
        Wheel(range, waterfall->GetXLabelRect(0).center(), -120);
        ASSERT_EQ(prompt.Pending(), 0u);
    }

    void TearDown() override
    {
        window.reset();
        Bits()->Init();
    }

    static IControlBits* Bits() { return g_DeviceThread.m_pControlBits; }
    static IAdf4350* Adf() { return g_DeviceThread.m_pAdf; }

    void ShowLayout(Layout layout)
    {
        if (layout == Layout::SpectrumAlone)
        {
            window->OnRangeSpectrumButton();
            ASSERT_EQ(range->GetPaneMode(), 0);
            return;
        }
        const bool above = layout == Layout::SpectrumAboveWaterfall;
        g_Parameters.SetInt(QStringLiteral("RangeOptions"), QStringLiteral("WaterfallSpectrum"),
                            above ? 1 : 0);
        window->OnRangeWaterfallButton();
        ASSERT_EQ(range->GetPaneMode(), above ? 2 : 1);
    }

    static double StoredDdcFreq()
    {
        return g_Parameters.GetDouble(QStringLiteral("Device"),
                                      g_DeviceThread.GetChannelPrefix() + QStringLiteral("DdcFreq"), -1.0);
    }

    std::unique_ptr<CCommandWindow> window;
    CRangeView* range = nullptr;
    IGraphic* spec = nullptr;
    CQWaterfallGraphic* waterfall = nullptr;
    IGraphic* bandSpec = nullptr;
};
