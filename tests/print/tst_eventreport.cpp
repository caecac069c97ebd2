// Event and sensor-history reports on a real database: event logs the program parsed from an image
// and stored, printed from the data viewer on the PDF printer and read back.
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <vector>

#include "browser/LogBrowser.h"
#include "core/Database.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "imagebuilder/ImageScenarios.h"
#include "logs/events/clsAlarmEvents.h"
#include "logs/events/clsPowerEvents.h"
#include "logs/events/clsTroubleEvents.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "print/frmPrint.h"
#include "support/DatabaseQueries.h"
#include "support/ImageLogs.h"
#include "support/InterfaceLanguage.h"
#include "support/MainWindowFolder.h"
#include "support/PdfPrint.h"
#include "support/PdfText.h"
#include "support/ViewStoredLog.h"

using TestSupport::PdfPage;
using TestSupport::PdfWord;

namespace {
// The printed lines of the report, blanks between words made single.
QStringList printedLines(const QString &file)
{
    QStringList lines;
    for (const QString &page : TestSupport::pdfPages(file))
        for (const QString &line : page.split(u'\n'))
            if (!line.simplified().isEmpty())
                lines << line.simplified();
    return lines;
}

// The numbered rows of the report, each as its words in sorted order: the General Date of English
// locales is wider than its column and runs under the next cell, as on the original's paper.
QList<QStringList> dataRows(const QString &file)
{
    static const QRegularExpression number(QStringLiteral(R"(^\d+$)"));
    static const QRegularExpression date(QStringLiteral(R"(^\d+/\d+/\d{4}$)"));
    QList<QStringList> rows;
    for (const PdfPage &page : TestSupport::pdfLayout(file)) {
        std::vector<PdfWord> words = page.words;
        // a line by its words' middle: a text printed smaller stays centred on it
        const auto middle = [](const PdfWord &w) { return qRound(w.yMin + w.yMax); };
        std::stable_sort(words.begin(), words.end(), [&middle](const PdfWord &l, const PdfWord &r) {
            return middle(l) != middle(r) ? l.yMin < r.yMin : l.xMin < r.xMin;
        });
        for (size_t i = 0; i < words.size();) {
            size_t end = i;
            QStringList line;
            while (end < words.size() && middle(words[end]) == middle(words[i]))
                line << words[end++].text;
            if (line.size() > 1 && number.match(line[0]).hasMatch() && date.match(line[1]).hasMatch()) {
                line.sort();
                rows << line;
            }
            i = end;
        }
    }
    return rows;
}

QStringList sortedWords(const QStringList &cells)
{
    QStringList words = cells.join(u' ').split(u' ', Qt::SkipEmptyParts);
    words.sort();
    return words;
}

QString dateText(const QVariant &stored)
{
    return FormatGeneralDate(VbDate::fromIso(stored.toString()));
}

const PdfWord *findWord(const PdfPage &page, const QString &text)
{
    for (const PdfWord &w : page.words)
        if (w.text == text)
            return &w;
    return nullptr;
}
}  // namespace

class TestEventReport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<frmMain> w;
    LogBrowser *b = nullptr;
    std::unique_ptr<TestSupport::PdfPrint> m_print;
    QString m_pdf;

    template <class Collection>
    void storeKind(const QString &image)
    {
        const QString why = TestSupport::storeImageLogs<Collection>(image, &w->CurrentInstrument());
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    qint32 firstLog(int types)
    {
        return TestSupport::dbScalar(QStringLiteral("SELECT MIN(SeqNo) FROM Log_head WHERE Types = ?"), {types}).toInt();
    }

    // The report of a stored log as frmPrint prints it when the data viewer asks.
    bool printLog(qint32 dataType, qint32 seqNo, QString *error = nullptr)
    {
        frmPrint p;
        p.DataType = dataType;
        p.SeqNo = seqNo;
        p.ModelName = QStringLiteral("QM-7T");
        p.frmObj = w.get();
        m_print->choosePdf();
        return p.GoPrinter(error);
    }

    // What the identity block of a log prints.
    QStringList identity(qint32 seqNo)
    {
        QSqlQuery q(Database::connection(gDatabasePath));
        if (!DbSelect(q, QStringLiteral("SELECT SerialNo, StationID, UserID, Dates FROM Log_head WHERE SeqNo = ?"),
                      {seqNo}) || !q.next())
            return {};
        return {"Property Value", "Serial No. " + q.value(0).toString(), "Station ID " + q.value(1).toString(),
                "User ID " + q.value(2).toString(), "Last Download " + dateText(q.value(3))};
    }

private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Dialogs::setScripted(true);
    }

    void init()
    {
        w = TestSupport::loadedMainWindow(m_dir.path());
        QVERIFY(w);
        gModelSwitch = true;  // the browser lists power events
        b = w->findChild<LogBrowser *>();
        QVERIFY(b);
        MemoryImage image;
        CombinedScenario(image, {QStringLiteral("events")});
        QVERIFY(image.save(w->DumpFilePath));
        storeKind<clsAlarmEvents>(w->DumpFilePath);
        storeKind<clsTroubleEvents>(w->DumpFilePath);
        storeKind<clsPowerEvents>(w->DumpFilePath);
        m_print = std::make_unique<TestSupport::PdfPrint>();
        m_pdf = m_print->file;
        Dialogs::clearShown();
    }

    void cleanup()
    {
        m_print.reset();
        Dialogs::clearAnswers();
        w.reset();
        Database::closeAll();
    }

    // The data viewer's print command: the log's identity, the table heading and every stored
    // event in the viewer's order (newest first, of one second the last stored first), numbered
    // as on the screen.
    void printedFromTheViewer_data()
    {
        QTest::addColumn<int>("types");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("heading");
        QTest::newRow("alarm events") << 5 << "(Alarm Event)" << "No Date/Time Gas Event";
        QTest::newRow("trouble events") << 6 << "(Trouble Event)" << "No Date/Time Gas/Body Event";
        QTest::newRow("power events") << 7 << "(Power Event)" << "No Date/Time Power";
    }
    void printedFromTheViewer()
    {
        QFETCH(int, types);
        QFETCH(QString, kind);
        QFETCH(QString, heading);
        const qint32 seqNo = firstLog(types);
        const QString why = TestSupport::viewStoredLog(*w, *b, types, seqNo);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        m_print->choosePdf();
        w->cmdBrowse[0]->click();

        // the viewer's rows without its hidden channel column
        QList<QStringList> expected;
        const QmGrid *table = w->vfgBrowse;
        for (int r = 1; r < table->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->cols(); ++c)
                if (types == 7 || c != 2)
                    cells << table->textMatrix(r, c);
            expected << sortedWords(cells);
        }
        QVERIFY(expected.size() >= 2);

        const QStringList lines = printedLines(m_pdf);
        QVERIFY2(!lines.isEmpty(), "nothing printed");
        QVERIFY(lines.first().contains("QM-7T Data Logger " + kind));
        const qsizetype block = lines.indexOf(QStringLiteral("Property Value"));
        QVERIFY(block > 0);
        QCOMPARE(lines.mid(block, 5), identity(seqNo));
        QCOMPARE(lines.at(block + 5), heading);
        QCOMPARE(dataRows(m_pdf), expected);
        QVERIFY(Dialogs::shown().size() == 1);  // the printer choice, no message
        // "Property" beside "Value" in one size, every word whole and readable, none on another
        const auto pages = TestSupport::pdfLayout(m_pdf);
        const PdfWord *property = findWord(pages.front(), QStringLiteral("Property"));
        const PdfWord *value = findWord(pages.front(), QStringLiteral("Value"));
        QVERIFY(property && value);
        QVERIFY(qAbs((property->yMax - property->yMin) - (value->yMax - value->yMin)) < 0.2);
        const QStringList faults = TestSupport::pdfLayoutFaults(pages);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        const QStringList unreadable = TestSupport::pdfUnreadableWords(m_pdf, pages, m_dir.filePath(QStringLiteral("page")));
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(u'\n')));
    }

    // A log that fills pages: every page repeats the header and the table heading, the numbers go
    // on, and from the second page on the Gas cells stand centred in their column.
    void eventsOverPages()
    {
        const qint32 seqNo = firstLog(5);
        QVERIFY(TestSupport::dbExec(QStringLiteral("DELETE FROM Alarm_Event WHERE RelNo = ?"), {seqNo}));
        const VbDate start = VbDate::fromParts(2024, 1, 1, 0, 0, 0);
        for (int i = 0; i < 150; ++i)
            QVERIFY(TestSupport::dbExec(QStringLiteral("INSERT INTO Alarm_Event (RelNo, GasNo, GasName, Alarm_Type, Dates) "
                                        "VALUES (?, 1, 'CH4', -104, ?)"),
                         {seqNo, start.addSeconds(60 * i).toIso()}));
        QVERIFY(printLog(frmPrint::AlarmEvents, seqNo));
        const auto pages = TestSupport::pdfLayout(m_pdf);
        QVERIFY(pages.size() >= 3);
        for (const PdfPage &page : pages) {
            QVERIFY(findWord(page, QStringLiteral("Logger")));
            QVERIFY(findWord(page, QStringLiteral("Date/Time")));
        }
        const QList<QStringList> rows = dataRows(m_pdf);
        QCOMPARE(rows.size(), 150);
        for (int j = 0; j < 150; ++j)
            QCOMPARE(rows[j], sortedWords({QString::number(j + 1), FormatGeneralDate(start.addSeconds(60 * (149 - j))),
                                           "CH4", "ALARM"}));
        const PdfWord *first = findWord(pages[0], QStringLiteral("CH4"));
        const PdfWord *later = findWord(pages[1], QStringLiteral("CH4"));
        QVERIFY(first && later && later->xMin > first->xMin + 10);
    }

    // The sensor history, whose rows only another program writes, prints them as stored.
    void sensorHistory()
    {
        QVERIFY(TestSupport::dbExec(QStringLiteral("INSERT INTO Log_head (SeqNo, Model, Types, SerialNo, StationID, UserID, Dates) "
                                    "VALUES (900, 'QM-7T', 8, 'SN0900', 'ST9', 'U9', '2024-02-01 08:00:00')")));
        QVERIFY(TestSupport::dbExec(QStringLiteral("INSERT INTO SensorHistory (RelNo, Dates, SensorNo, gasName, FullScale) "
                                    "VALUES (900, '2024-01-05 10:00:00', 3, 'CO', 500), "
                                    "(900, '2024-01-20 10:00:00', 4, 'H2S', 30.5)")));
        QVERIFY(printLog(frmPrint::SensorHistory, 900));
        const QStringList lines = printedLines(m_pdf);
        QVERIFY(lines.contains(QStringLiteral("No Date/Time SensorNO Gas FullScale")));
        QCOMPARE(dataRows(m_pdf),
                 (QList<QStringList>{
                     sortedWords({"1", FormatGeneralDate(VbDate::fromParts(2024, 1, 20, 10, 0, 0)), "4", "H2S", "30.5"}),
                     sortedWords({"2", FormatGeneralDate(VbDate::fromParts(2024, 1, 5, 10, 0, 0)), "3", "CO", "500"})}));
    }

    // A log without events ends after its identity.
    void logWithoutEvents()
    {
        const qint32 seqNo = firstLog(7);
        QVERIFY(TestSupport::dbExec(QStringLiteral("DELETE FROM Power_Event WHERE RelNo = ?"), {seqNo}));
        QVERIFY(printLog(frmPrint::PowerEvents, seqNo));
        const QStringList lines = printedLines(m_pdf);
        QCOMPARE(lines.mid(1), identity(seqNo));
    }

    // A log that is not stored prints nothing and says so.
    void aLogNotStored()
    {
        QString error;
        QVERIFY(!printLog(frmPrint::PowerEvents, 32000, &error));
        QCOMPARE(error, GetResText(30005));
        QVERIFY(!QFile::exists(m_pdf));
    }

    void unreadableValues_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<int>("dataType");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("event code, English") << false << int(frmPrint::AlarmEvents) << "Alarm_Event" << "Alarm_Type";
        QTest::newRow("event code, Japanese") << true << int(frmPrint::AlarmEvents) << "Alarm_Event" << "Alarm_Type";
        QTest::newRow("event date") << false << int(frmPrint::AlarmEvents) << "Alarm_Event" << "Dates";
        QTest::newRow("power on or off") << false << int(frmPrint::PowerEvents) << "Power_Event" << "Power_Type";
        QTest::newRow("power event date, Japanese") << true << int(frmPrint::PowerEvents) << "Power_Event" << "Dates";
        QTest::newRow("the log's date") << false << int(frmPrint::PowerEvents) << "Log_head" << "Dates";
    }
    // A stored value that does not read as its kind (an event code that is no number, a date that is
    // no date, an on or off that is neither) prints as one not stored: the pages a Null there gives.
    void unreadableValues()
    {
        QFETCH(bool, japanese);
        QFETCH(int, dataType);
        QFETCH(QString, table);
        QFETCH(QString, column);
        const TestSupport::InterfaceLanguage language(japanese);
        const qint32 seqNo = firstLog(dataType);
        // the rows as they were, back for the next test
        QVERIFY(TestSupport::dbExec(QStringLiteral("CREATE TEMP TABLE Kept AS SELECT * FROM %1").arg(table)));
        const auto restore = qScopeGuard([&table] {
            TestSupport::dbExec(QStringLiteral("DELETE FROM %1").arg(table));
            TestSupport::dbExec(QStringLiteral("INSERT INTO %1 SELECT * FROM Kept").arg(table));
            TestSupport::dbExec(QStringLiteral("DROP TABLE Kept"));
        });
        const auto printedWith = [&](const QVariant &value) {
            TestSupport::dbExec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                    .arg(table, column, table == QLatin1String("Log_head") ? "SeqNo" : "RelNo"),
                                {value, seqNo});
            QFile::remove(m_pdf);
            QString error;
            if (!printLog(dataType, seqNo, &error))
                return QStringList{error};
            // the pages without their headers, which name the time of printing
            QStringList lines = printedLines(m_pdf);
            lines.removeAll(lines.value(0));
            return lines;
        };
        const QStringList unread = printedWith(QStringLiteral("x7"));
        const QStringList none = printedWith(QVariant());
        QVERIFY(none.size() > 1);
        QCOMPARE(unread, none);
    }
};

QTEST_MAIN(TestEventReport)
#include "tst_eventreport.moc"
