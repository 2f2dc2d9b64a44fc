/*
 * Builds a small HTML page holding one table: the title is escaped once when the object is made,
 * each AddRow appends one escaped row to a byte buffer, ToBytes wraps title, heading and rows in a
 * fixed page, and Save hands those bytes to WholeFile::Save along with the static hook
 * s_pBeforeCommit.
 */
#include "htmlreport.h"

#include <QVector>

#include "wholefile.h"

void (*CHtmlReport::s_pBeforeCommit)(QSaveFile& file) = nullptr;

CHtmlReport::CHtmlReport(const QString& title) : m_title(Escape(title))
{
}

// Works on UCS-4 code points, so a character outside the BMP becomes one decimal reference rather
// than two surrogate halves: U+1F600 gives "&#128512;". Only '&', '<' and '>' among ASCII are
// replaced.
QByteArray CHtmlReport::Escape(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const uint code : text.toUcs4())
    {
        switch (code)
        {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                if (code < 0x80)
                    out += char(code);
                else
                    out += "&#" + QByteArray::number(code) + ';';
        }
    }
    return out;
}

void CHtmlReport::AddRow(const QStringList& cells, const QString& firstCellColour)
{
    m_rows += "<TR>";
    for (int i = 0; i < cells.size(); ++i)
    {
        m_rows += "<TD align=middle";
        if (i == 0 && !firstCellColour.isEmpty())
            m_rows += " bgcolor=" + Escape(firstCellColour);
        m_rows += '>' + Escape(cells[i]) + "</TD>";
    }
    m_rows += "</TR>\r\n";
}

QByteArray CHtmlReport::ToBytes() const
{
    return "<html>\r\n<head>\r\n<title>" + m_title + "</title>\r\n</head>\r\n<h1>" + m_title +
           "</h1>\r\n<table border=1 cellspacing=0>" + m_rows + "</table></html>";
}

bool CHtmlReport::Save(const QString& path, QString* error) const
{
    return WholeFile::Save(path, ToBytes(), error, s_pBeforeCommit);
}
