#pragma once

// "Export as Text..." of a spectrum pane read back: the rows of the file as (MHz, dBm), after checking its
// header and that every row has its two columns.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

#include "igraphic.h"
#include "scriptedprompt.h"
#include "tempdir.h"
#include "viewbase.h"
#include "viewinput.h"

inline std::vector<std::pair<double, double>> ExportedSpectrumRows(CViewBase* view, IGraphic* pane)
{
    CTempDir dir;
    const QString path = QString::fromStdString(dir.File("spectrum.txt"));
    // The menu acts on the pane it was opened over.
    Click(view, pane->GetPlotRect().center(), Qt::RightButton);
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(path);
        view->OnExportText();
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    std::vector<std::pair<double, double>> rows;
    if (lines.isEmpty())
        return rows;
    EXPECT_EQ(lines[0], QStringLiteral("Freq, MHz\tLevel, dBm"));
    for (int i = 1; i < lines.size(); ++i)
    {
        const QStringList columns = lines[i].split(QLatin1Char('\t'));
        EXPECT_EQ(columns.size(), 2) << i;
        if (columns.size() == 2)
            rows.emplace_back(columns[0].toDouble(), columns[1].toDouble());
    }
    return rows;
}
