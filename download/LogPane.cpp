/*
 * Writes coloured lines at the end of the log pane's document and reads them back as pairs of text
 * and colour, one per text block.
 */
#include "download/LogPane.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace LogPane {

void AppendLogLine(QTextEdit *rtbLog, const QString &text, QRgb color)
{
    if (!rtbLog)
        return;
    QTextCursor cursor(rtbLog->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(QColor(color));
    QString line = text;
    // Pairs go first: were lone CRs replaced before them, "a\r\nb" would get two breaks and an
    // empty line between.
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    line.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    cursor.insertText(line + QLatin1Char('\n'), format);
    rtbLog->setTextCursor(cursor);
    rtbLog->ensureCursorVisible();
}

QList<QPair<QString, QRgb>> Lines(const QTextEdit *rtbLog)
{
    QList<QPair<QString, QRgb>> lines;
    if (!rtbLog)
        return lines;
    QRgb last = 0;
    // the document always ends in an empty block after the last line break
    for (QTextBlock b = rtbLog->document()->begin(); b.isValid() && b.next().isValid(); b = b.next()) {
        const QTextBlock::iterator it = b.begin();
        // An empty block has no fragment to ask, so it takes the colour of the line before it, or
        // 0 at the top.
        if (!it.atEnd())
            last = it.fragment().charFormat().foreground().color().rgb();
        lines.append({b.text(), last});
    }
    return lines;
}

}  // namespace LogPane
