#pragma once

// "Add..." of the Templates window as an operator reaches it: the window opened from the main window's
// button, the range typed into its dialog. Header-only, since whoever includes the main window's header
// needs its generated form, which only the test binaries see.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QString>

#include "rangedialogscript.h"
#include "scriptedprompt.h"
#include "templateswindow.h"
#include "veltrano.h"

inline void AddTemplateRange(Veltrano& window, double fromMHz, double toMHz)
{
    auto* templates = window.findChild<CTemplatesWindow*>();
    ASSERT_NE(templates, nullptr);
    if (!templates->isVisible())
        window.findChild<QPushButton*>(QStringLiteral("m_pTemplatesButton"))->click();
    ASSERT_TRUE(templates->isVisible());
    CScriptedPrompt prompt;
    prompt.RunDialog(TypeRange(QString::number(fromMHz), QString::number(toMHz)),
                     QStringLiteral("TemplateRange"));
    templates->Form().m_pAddButton->click();
    EXPECT_EQ(prompt.Pending(), 0u);
}
