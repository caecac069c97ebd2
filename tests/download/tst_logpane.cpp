/*
 * Appends lines to a text pane through LogPane and reads them back with their colours, including
 * one that brings its own line break.
 */
#include <QTextEdit>
#include <QtTest>

#include "download/LogColors.h"
#include "download/LogPane.h"

class tst_LogPane : public QObject {
    Q_OBJECT
private slots:
    void linesKeepTheirColoursAndBreaks()
    {
        QTextEdit pane;
        LogPane::AppendLogLine(&pane, QStringLiteral("QM-7T Interval Trend Download."), LogColors::Step);
        LogPane::AppendLogLine(&pane, QStringLiteral("QM-7T Interval Trend No Data.\r\n"), LogColors::NoData);
        LogPane::AppendLogLine(&pane, QStringLiteral("Communication Canceled."), LogColors::Failure);
        const QList<QPair<QString, QRgb>> expected{
            {"QM-7T Interval Trend Download.", LogColors::Step},
            {"QM-7T Interval Trend No Data.", LogColors::NoData},
            {"", LogColors::NoData},  // the text's own line break leaves an empty line
            {"Communication Canceled.", LogColors::Failure},
        };
        QCOMPARE(LogPane::Lines(&pane), expected);
        // characterCount() also counts the document's closing paragraph mark, so one less is the
        // last position: the cursor must end up behind the newest line.
        QCOMPARE(pane.textCursor().position(), pane.document()->characterCount() - 1);
    }
};

QTEST_MAIN(tst_LogPane)
#include "tst_logpane.moc"
