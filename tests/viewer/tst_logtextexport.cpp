// The text export of the data viewer, end to end: every kind a download imports is parsed from
// synthetic memory images and stored by the program into a real SQLite file and trend files, opened
// on the viewer page, and copied ("To Clipboard") or exported ("Export") into real files.
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "browser/BrowseDatasType.h"
#include "browser/LogBrowser.h"
#include "core/Cp1252.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "imagebuilder/ImageScenarios.h"
#include "imagebuilder/MemoryImage.h"
#include "imagebuilder/TrendImageBytes.h"
#include "instrument/clsInstrument.h"
#include "logs/LogBatchStore.h"
#include "logs/events/clsAlarmEvents.h"
#include "logs/events/clsPowerEvents.h"
#include "logs/events/clsSettingEvents.h"
#include "logs/events/clsTroubleEvents.h"
#include "logs/history/clsHistorys.h"
#include "logs/snapshot/SnapShotImport.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsAlarms.h"
#include "logs/trend/clsIntervals.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "support/ImageLogs.h"
#include "support/MainWindowFolder.h"
#include "viewer/DataViewer.h"
#include "viewer/export/DataSampleText.h"
#include "viewer/export/TrendSampleExport.h"

namespace {
// Model name that open() puts into the selection and that the rows inserted by sensorHistory()
// carry. The expected titles spell it out again, so a change here must reach them too.
const QString kModel = QStringLiteral("QM-7T");

// Joins with CR LF and adds one more after the last line: {"a", "b"} becomes "a\r\nb\r\n".
// Splitting such a text at CR LF therefore gives one element more than there are lines, an empty
// one at the end, which the size checks below count in.
QString crlf(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// A file that cannot be opened reads as "<missing>", so a comparison tells it from an empty file.
// It is opened without the text flag, so the CR LF line ends arrive unchanged.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
}  // namespace

// The tests share one window and one database, filled once in initTestCase(), and Qt Test runs the
// slots in the order they are declared. What a test changes in the database stays for the next
// unless it is put back, as are the choice of layout from the last save and the path of the last
// export. A test moved, or run alone, can therefore meet another state: failuresKeepTheOldFile()
// relies on an earlier export to out.csv.
class TestLogTextExport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Owns the window. The two pointers below are found among its children, so they are no longer
    // valid after the reset in cleanupTestCase().
    std::unique_ptr<frmMain> w;
    LogBrowser *b = nullptr;
    DataViewer *v = nullptr;
    // Its serial number is set before the import, and the trend names end with it, as in
    // "iv07090530_SN0042".
    clsInstrument m_instrument;

    // Min() over no rows still gives one row, holding Null, which toInt() turns into 0. A kind
    // that is not stored thus gives 0, just as a failed query does. Of several logs of a kind, the
    // one with the lowest number is taken.
    qint32 seqNoOf(int types)
    {
        QSqlQuery q(Database::connection(gDatabasePath));
        if (!DbSelect(q, QStringLiteral("Select Min(SeqNo) From Log_head Where Types = ?"), {types}) || !q.next())
            return 0;
        return q.value(0).toInt();
    }

    // Names the log in the selection and opens it on the viewer page in the table view.
    bool open(int types)
    {
        // A reference: the values are written into the browser's own selection, which has to name
        // the log before OpenDataView() runs, since that call is given nothing but the place for
        // its error.
        BrowseDatasType &s = b->BrowseSelection();
        s.Types = types;
        s.SeqNo = seqNoOf(types);
        s.setModelName(kModel);
        w->optBrowse[0]->setChecked(true);
        QString error;
        if (!v->OpenDataView(&error)) {
            qWarning() << "open" << types << error;
            return false;
        }
        return true;
    }

    // The clipboard is emptied first, so a copy that puts nothing there comes back as an empty
    // text and not as the text of the copy before. The cells follow the layout of the last save.
    QString copied()
    {
        QGuiApplication::clipboard()->clear();
        w->cmdBrowse[1]->click();
        return QGuiApplication::clipboard()->text();
    }

    // Exports through the save dialog with the filter at that position (0 the first).
    QByteArray exported(int filter, const QString &name = QStringLiteral("out.csv"))
    {
        // The old file is removed so that a failed export reads as "<missing>" instead of passing
        // with earlier bytes, and so that no question about replacing a file has to be answered.
        const QString path = QDir::current().filePath(name);
        QFile::remove(path);
        // Queued before the click, because the dialog takes its answer while the click is being
        // handled. Position 1 is the tab-separated layout, position 3 the one with units in cells
        // of their own.
        Dialogs::queueAnswer(QVariantList{path, filter});
        w->cmdBrowse[2]->click();
        return fileBytes(path);
    }

    // An event of the stored interval trend, seconds after its start, codes of channels 1 on.
    bool addIntervalEvent(int seconds, const QList<int> &codes)
    {
        // The seconds count from 09:05:00, not from the 09:05:30 stored as BaseDate: 55 gives an
        // event at 09:05:55 and 65 one at 09:06:05.
        const VbDate start = VbDate::fromParts(2024, 3, 7, 9, 5, 0);
        const VbDate logStart = VbDate::fromParts(2024, 3, 7, 9, 5, 30);
        QVariantList binds{seqNoOf(1), DbDate(start.addSeconds(seconds)), DbDate(logStart)};
        // The statement has six channel columns, so channels without a code are filled with -101,
        // which the export shows as "-----".
        for (int c = 0; c < 6; ++c)
            binds << (c < codes.size() ? codes[c] : -101);
        // the log's head row counts its events too
        return DbExec(Database::connection(gDatabasePath),
                      "Insert Into Interval_Event (RelNo, Datetimes, BaseDate, Gas1Event, Gas2Event, Gas3Event, "
                      "Gas4Event, Gas5Event, Gas6Event) Values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      binds)
               && DbExec(Database::connection(gDatabasePath), "Update Log_head Set Dcount = Dcount + 1 Where SeqNo = ?",
                         {seqNoOf(1)});
    }

    // The date the event exports print as "Last Download". It is set during the import, so the
    // tests read it back instead of spelling it out. Without a head row the result is a default
    // VbDate.
    static VbDate storedDate(qint32 seqNo)
    {
        QSqlQuery q(Database::connection(gDatabasePath));
        if (!DbSelect(q, QStringLiteral("Select Dates From Log_head Where SeqNo = ?"), {seqNo}) || !q.next())
            return VbDate();
        return DbReadDate(q.value(0)).value();
    }

    // The date form of the exports' full dates, for expected lines whose time is known only while
    // the test runs.
    static QString sampleDate(const VbDate &d)
    {
        return d.toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    }

    // Leaves out entries of other kinds, such as the save dialog. The question about replacing a
    // file counts as a message. init() empties the list, so counts start at zero for each test
    // function and data row, but add up within one.
    QList<Dialogs::Shown> messages() const
    {
        QList<Dialogs::Shown> out;
        for (const Dialogs::Shown &s : Dialogs::shown())
            if (s.kind == QLatin1String("message"))
                out << s;
        return out;
    }

private slots:
    // The order matters: language and scripted dialogs are set before the window exists, the
    // window is loaded before its children are looked up, and the serial number is set before the
    // import that stores it.
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        Dialogs::setScripted(true);
        QVERIFY(m_dir.isValid());
        w = TestSupport::loadedMainWindow(m_dir.path());
        QVERIFY(w);
        b = w->findChild<LogBrowser *>();
        v = w->findChild<DataViewer *>();
        QVERIFY(b && v);
        w->ShowPage(3);
        m_instrument.setSerialNo(QStringLiteral("SN0042"));

        // The scenarios are built into one image, so a single import stores the kinds the tests
        // open. The sensor history is the exception: its test inserts its own rows.
        MemoryImage image;
        for (const char *scenario : {"interval-linear", "alarm-linear", "events", "histories", "snapshots"})
            FindImageScenario(QString::fromLatin1(scenario))->build(image);
        const QString path = QDir(gStartFolder).filePath(QStringLiteral("QM7T.DAT"));
        QVERIFY(image.save(path));
        // Returns the failures as text, empty when all kinds were stored, so a failing run prints
        // which of them went wrong.
        const QString failures = TestSupport::storeEveryKind(path, &m_instrument);
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }

    // Runs before every test function and every data row. An answer left over from a failed test
    // would otherwise go to the next dialog, and intervalTrend() leaves the debug switch on.
    void init()
    {
        Dialogs::clearShown();
        Dialogs::clearAnswers();
        gShowDebugControls = false;
    }

    // The window goes before the connections it works with are closed, and both go before m_dir is
    // destroyed and removes the folder with the database.
    void cleanupTestCase()
    {
        w.reset();
        Database::closeAll();
    }

    // Readings and events in time order; a display-unit switch alone is no row and in a row with an
    // alarm shows "-----", unless the program runs with -DEBUG.
    void intervalTrend()
    {
        // The first event holds a unit switch alone, the second an alarm on channel 1 together
        // with a switch on channel 2. With -DEBUG the codes read -173 as "LEL", -104 as "ALARM"
        // and -174 as "ppm".
        QVERIFY(addIntervalEvent(55, {-173}));
        QVERIFY(addIntervalEvent(65, {-104, -174}));
        QVERIFY(open(1));
        // Data Count is 8 although only 7 rows follow: five readings, the alarm already in the
        // image and the two events added above are counted, while the row holding only a switch is
        // not shown. The list has 18 lines, so the first data row is at index 18.
        const QStringList head{
            "QM-7T Data Sample (Interval Trend)",
            "Property\tValue",
            "Name\tiv07090530_SN0042",
            "Sampling Date/Time\t2024/03/07 09:05:30 to 2024/03/07 09:06:20",
            "Serial No.\tSN0042",
            "Station ID\tTank 'B'",
            "User ID\t\"O'Brien \"\"J\"\"\"",  // a quote quotes the cell
            "Data Count\t8",
            "Interval Time (sec)\t10",
            "Gas(FullScale)\tAvg\tMax\tMax Date/Time\tMin\tMin Date/Time\tWarning\tAlarm\tAlarmH\tSTEL\tTWA ",
            "CH4(100%LEL)\t10 %LEL\t50 %LEL\t03/07 09:05:50\t0 %LEL\t03/07 09:05:30\t100 %LEL\tOVER\t*****\t-----\t-----",
            "O2(25.0vol%)\t-----\t-----\t-----\t-----\t-----\t10.0 vol%\t20.0 vol%\t*****\t-----\t-----",
            "CO(500ppm)\t-----\t-----\t-----\t-----\t-----\t100 ppm\t200 ppm\t*****\t-----\t-----",
            "----(---)\t-----\t-----\t-----\t-----\t-----\t-----\t-----\t-----\t-----\t-----",
            "----(---)\t-----\t-----\t-----\t-----\t-----\t-----\t-----\t-----\t-----\t-----",
            "Temperature\t*****\t*****\t*****\t*****\t*****\t*****\t*****\t*****\t*****\t*****",
            "",
            "No\tDate/Time\tCH4(100%LEL)\tO2(25.0vol%)\tCO(500ppm)\t----(---)\t----(---)\tTemperature",
        };
        // Cells of channels 3 to 6 in an event row. With the two cells written before it, each
        // event row fills all six channels.
        const QString noEvent = QStringLiteral("\t-----\t-----\t-----\t-----");
        // Numbers run over the rows shown, not over what is stored: the hidden switch at 09:05:55
        // takes none, so the reading at 09:06:00 is row 4 here and row 5 with -DEBUG. At equal
        // times, as at 09:05:50, the reading comes before the event.
        const QStringList rows{
            "1\t2024/03/07 09:05:40\t0 %LEL\t20.9 vol%\t0 ppm\t----- \t----- \t25.0 \u00B0C",
            "2\t2024/03/07 09:05:50\t1 %LEL\t20.8 vol%\t1 ppm\t----- \t----- \t25.1 \u00B0C",
            "3\t2024/03/07 09:05:50\tALARM\t-----" + noEvent,
            "4\t2024/03/07 09:06:00\t2 %LEL\t20.7 vol%\t2 ppm\t----- \t----- \t25.2 \u00B0C",
            "5\t2024/03/07 09:06:05\tALARM\t-----" + noEvent,
            "6\t2024/03/07 09:06:10\t3 %LEL\t20.6 vol%\t3 ppm\t----- \t----- \t25.3 \u00B0C",
            "7\t2024/03/07 09:06:20\t4 %LEL\t20.5 vol%\t4 ppm\t----- \t----- \t25.4 \u00B0C",
        };
        QCOMPARE(copied(), crlf(head + rows));

        // The file holds the same text in the single-byte code page, the list separator between cells.
        const QString comma = crlf(head + rows).replace(u'\t', u',');
        QCOMPARE(exported(0), EncodeCp1252(comma));
        // The degree sign has to be the single byte B0. The literal is split because a hex escape
        // takes every hex digit after it, and would swallow the "C".
        QVERIFY(EncodeCp1252(comma).contains("25.0 \xB0" "C\r\n"));
        QCOMPARE(exported(1), EncodeCp1252(crlf(head + rows)));

        // Each unit in a cell of its own: event words stand in the unit columns.
        const QStringList lines = QString::fromLatin1(exported(3)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), head.size() + rows.size() + 1);
        // The summary above the table keeps value and unit in one cell, as in "10 %LEL", even in
        // this layout. Only the separators differ from the copy.
        for (int i = 0; i < head.size() - 1; ++i)
            QCOMPARE(lines[i], QString(head[i]).replace(u'\t', u','));
        // Each gas name is followed by an empty cell, so that it spans its value and unit columns.
        // Temperature is the last and gets no such cell.
        QCOMPARE(lines[head.size() - 1],
                 QStringLiteral("No,Date/Time,CH4(100%LEL),,O2(25.0vol%),,CO(500ppm),,----(---),,----(---),,Temperature"));
        // The blank between value and unit goes with the unit: "0 %LEL" becomes "0" and " %LEL".
        // An unused channel, "----- ", becomes "-----" and a cell holding one blank.
        QCOMPARE(lines[head.size()], QStringLiteral("1,2024/03/07 09:05:40,0, %LEL,20.9, vol%,0, ppm,-----, ,-----, ,25.0, \xB0" "C"));
        QCOMPARE(lines[head.size() + 4], QStringLiteral("5,2024/03/07 09:06:05,,ALARM,,-----,,-----,,-----,,-----,,-----"));
        // The copy keeps the layout of the last save.
        QVERIFY(copied().contains(QStringLiteral("1\t2024/03/07 09:05:40\t0\t %LEL\t20.9\t vol%")));

        // With -DEBUG the switches are rows of their own with their words.
        gShowDebugControls = true;
        // Saved only for its side effect: the last save put units in cells of their own, and the
        // copy below would keep that layout. The first filter brings back the joined one.
        exported(0);
        const QStringList debug = copied().split(QStringLiteral("\r\n"));
        // Skips the first two rows, which are the same as without -DEBUG, and takes rows 3 to 7,
        // where the two switches appear and the numbers shift.
        QCOMPARE(debug.mid(head.size() + 2, 5),
                 (QStringList{"3\t2024/03/07 09:05:50\tALARM\t-----" + noEvent,
                              "4\t2024/03/07 09:05:55\tLEL\t-----" + noEvent,
                              "5\t2024/03/07 09:06:00\t2 %LEL\t20.7 vol%\t2 ppm\t----- \t----- \t25.2 \u00B0C",
                              "6\t2024/03/07 09:06:05\tALARM\tppm" + noEvent,
                              "7\t2024/03/07 09:06:10\t3 %LEL\t20.6 vol%\t3 ppm\t----- \t----- \t25.3 \u00B0C"}));
        QVERIFY(messages().isEmpty());
    }

    // A bar hole: the maxima and minima only, no data table, two empty lines at the end.
    void barHole()
    {
        QVERIFY(open(9));
        // The line that holds Data Count in the other trends reads "-----,-----" here, since there
        // are no samples to count.
        const QString text = crlf({
            "QM-7T Data Sample (Bar Hole)",
            "Property,Value",
            "Name,iv08100000_SN0042",
            "Sampling Date/Time,2024/03/08 10:00:30 to 2024/03/08 10:01:00",
            "Serial No.,SN0042",
            "Station ID,Tank 'B'",
            "User ID,\"O'Brien \"\"J\"\"\"",
            "-----,-----",
            "Interval Time (sec),30",
            "Gas(FullScale),Max,Max Date/Time,Min,Min Date/Time",
            "CH4(100%LEL),42 %LEL,03/08 10:00:00,42 %LEL,03/08 10:00:00",
            "----(---),-----,-----,-----,-----",
            "----(---),-----,-----,-----,-----",
            "----(---),-----,-----,-----,-----",
            "----(---),-----,-----,-----,-----",
            "Temperature,*****,*****,*****,*****",
            "",
            "",
        });
        QCOMPARE(exported(0), EncodeCp1252(text));
        // Swapping the characters is enough because no cell of this text holds a comma. The User
        // ID stays quoted in the tab-separated copy too, for the quotes inside it.
        QCOMPARE(copied(), QString(text).replace(u',', u'\t'));
    }

    // An alarm trend's 720 samples around the alarm; the trend-search window writes the same text from
    // its own record.
    void alarmTrend()
    {
        QVERIFY(open(2));
        QStringList lines{
            "QM-7T Data Sample (Alarm Trend)",
            "Property\tValue",
            "Name\tal01120000_SN0042",
            "Alarm Date/Time\t2024/04/01 12:00:00",
            "Serial No.\tSN0042",
            "Station ID\tTank 'B'",
            "User ID\t\"O'Brien \"\"J\"\"\"",
            "Data Count\t720",
            "Interval Time (sec)\t1",
            "Gas(FullScale)\tWarning\tAlarm\tAlarmH\tSTEL\tTWA ",
            "CH4(100%LEL)\t100 %LEL\tOVER\t*****\t-----\t-----",
            "O2(25.0vol%)\t10.0 vol%\t20.0 vol%\t*****\t-----\t-----",
            "CO(500ppm)\t100 ppm\t200 ppm\t*****\t-----\t-----",
            "----(---)\t-----\t-----\t-----\t-----\t-----",
            "----(---)\t-----\t-----\t-----\t-----\t-----",
            "Temperature\t*****\t*****\t*****\t*****\t*****",
            "",
            "No\tDate/Time\tCH4(100%LEL)\tO2(25.0vol%)\tCO(500ppm)\t----(---)\t----(---)\tTemperature",
        };
        // The samples start 360 seconds before the alarm at 12:00:00 and go on second by second.
        // The last, k = 719, is at 12:05:59 and reads 19 %LEL (719 % 100) and 5 ppm (719 % 7).
        const QDateTime first(QDate(2024, 4, 1), QTime(11, 54, 0));
        for (int k = 0; k < 720; ++k)
            lines << QStringLiteral("%1\t%2\t%3 %LEL\t20.9 vol%\t%4 ppm\t----- \t----- \t25.0 \u00B0C")
                         .arg(k + 1)
                         .arg(first.addSecs(k).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")))
                         .arg(k % 100)
                         .arg(k % 7);
        QCOMPARE(copied(), crlf(lines));
        // Written as a whole: the file ends with one more line end.
        QCOMPARE(exported(1), EncodeCp1252(crlf(lines) + QStringLiteral("\r\n")));

        // Without a sink the text is collected for takeText(). The second argument puts units in
        // their own cells, as the fourth filter does. The 18 lines before the samples put the
        // column heading at index 17 and the first sample at 18.
        DataSampleText out(QStringLiteral(","), true);
        ExportAlarmTrend(b->BrowseSelection().Alarm(), out);
        const QStringList units = out.takeText().split(QStringLiteral("\r\n"));
        QCOMPARE(units[17], QStringLiteral("No,Date/Time,CH4(100%LEL),,O2(25.0vol%),,CO(500ppm),,----(---),,----(---),,Temperature"));
        QCOMPARE(units[18], QStringLiteral("1,2024/04/01 11:54:00,0, %LEL,20.9, vol%,0, ppm,-----, ,-----, ,25.0, \u00B0C"));
    }

    void histories()
    {
        QVERIFY(open(3));
        // The download time differs from run to run, so it is taken from the record that was
        // opened. The serial number in both histories is the image's SN0001, not the SN0042 given
        // to the instrument.
        const QString download = sampleDate(b->BrowseSelection().History().GasBaseInfo(2).toDate());
        QCOMPARE(copied(), crlf({
                               "QM-7T Data Sample (Cal. History)",
                               "Serial No.\tSN0001",
                               "Station ID\tSTATION1",
                               "User ID\tUSER1",
                               "Last Download\t" + download,
                               "",
                               "No\tDate/Time\t\tCh1\tCh2\tCh3\tCh4\tCh5",
                               "1\t2024/05/03 10:00:00\tGas\tCH4(100%LEL)\tO2(25.0vol%)\tH2S(30.0ppm)\tCO(500ppm)\t---(---)",
                               "\t\tBefore\t50 %LEL\t20.9 vol%\t0.0 ppm\t0 ppm\t-----",
                               "\t\tAfter\t100 %LEL\t25.0 vol%\t25.0 ppm\t500 ppm\t-----",
                           }));
        // The bump test is expected to print the download time read from the calibration history
        // above, so both logs must agree on it to the second.
        QVERIFY(open(10));
        QCOMPARE(exported(0), EncodeCp1252(crlf({
                                  "QM-7T Data Sample (Bump Test)",
                                  "Serial No.,SN0001",
                                  "Station ID,STATION1",
                                  "User ID,USER1",
                                  "Last Download," + download,
                                  "",
                                  "No,Date/Time,,Ch1,Ch2,Ch3,Ch4,Ch5",
                                  "1,2024/05/04 10:00:00,Gas,CH4(100%LEL),O2(25.0vol%),H2S(30.0ppm),CO(500ppm),---(---)",
                                  ",,Test Result,50 %LEL,-18.0 vol%,-----,-----,-----",
                                  ",,Concentration,48 %LEL,20.9 vol%,-----,-----,-----",
                                  ",,Judge,PASS,FAIL,-----,-----,-----",
                                  "",
                              })));
    }

    // The event kinds read the stored log, newest first.
    void events_data()
    {
        QTest::addColumn<int>("types");
        QTest::addColumn<QStringList>("expected");
        // The "%1" in the fifth line stands for the download time. events() fills in that line
        // alone, so the percent signs in names such as "CH4(100.0%LEL)" are left as they are.
        QTest::newRow("alarm") << 5
                               << QStringList{"QM-7T Data Sample (Alarm Events)", "Serial No.,SN0042", "Station ID,ST-A",
                                              "User ID,USER1", "Last Download,%1", "", "No,Date/Time,Gas,Event",
                                              "1,2024/05/31 14:23:59,Body,DOWN",
                                              "2,2024/05/31 14:23:59,CH4(100.0%LEL),ALARM",
                                              "3,2024/05/31 14:23:59,CH4(100.0%LEL),WARNING"};
        QTest::newRow("trouble") << 6
                                 << QStringList{"QM-7T Data Sample (Trouble Events)", "Serial No.,SN0042",
                                                "Station ID,ST-A", "User ID,USER1", "Last Download,%1", "",
                                                "No,Date/Time,Gas/Body,Event",
                                                "1,2024/06/01 08:00:05,O2(25.0%),Fail(ALK.)",
                                                "2,2024/05/31 14:23:59,Body,Fail(Air)"};
        QTest::newRow("power") << 7
                               << QStringList{"QM-7T Data Sample (Power Events)", "Serial No.,SN0042",
                                              "Station ID,----------------", "User ID,----------------",
                                              "Last Download,%1", "", "No,Date/Time,Power",
                                              "1,2024/06/01 08:00:05,OFF", "2,2024/05/31 14:23:59,ON"};
    }
    void events()
    {
        QFETCH(int, types);
        QFETCH(QStringList, expected);
        QVERIFY(open(types));
        expected[4] = expected[4].arg(sampleDate(storedDate(b->BrowseSelection().SeqNo)));
        // The event exports end with one line end more than their last row needs, as the alarm
        // trend's file does.
        QCOMPARE(exported(0), EncodeCp1252(crlf(expected) + QStringLiteral("\r\n")));
    }

    // A stored value that does not read as its kind (an event code that is no number, a date that is
    // no date, an on or off that is neither), stored after the log was opened, is exported as one not
    // stored: the file is the one a Null there gives, and no other value takes its place.
    void aValueThatDoesNotReadIsExportedAsNone_data()
    {
        QTest::addColumn<int>("types");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("alarm event code") << 5 << "Alarm_Event" << "Alarm_Type";
        QTest::newRow("trouble event code") << 6 << "Trouble_Event" << "Alarm_Type";
        QTest::newRow("alarm event date") << 5 << "Alarm_Event" << "Dates";
        QTest::newRow("power on or off") << 7 << "Power_Event" << "Power_Type";
    }
    // Exports the same open log three times, with an unreadable value, with Null and with the
    // stored value in one row. The first two files have to be equal, and the third has to differ
    // from them.
    void aValueThatDoesNotReadIsExportedAsNone()
    {
        QFETCH(int, types);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QVERIFY(open(types));
        QSqlDatabase db = Database::connection(gDatabasePath);
        QSqlQuery q(db);
        // Takes one event row of the log. Its own SeqNo is kept beside the value, so that each
        // update below changes just this row.
        QVERIFY(DbSelect(q, QStringLiteral("Select SeqNo, %1 From %2 Where RelNo = ?").arg(column, table), {seqNoOf(types)}));
        QVERIFY(q.next());
        const QVariantList stored{q.value(1), q.value(0)};
        q.finish();
        // The log is not opened again after the update, so the change reaches the file only if the
        // export reads the table itself.
        const auto exportedWith = [&](const QVariant &value, const QString &name) {
            DbExec(db, QStringLiteral("Update %1 Set %2 = ? Where SeqNo = ?").arg(table, column), {value, stored[1]});
            return exported(0, name);
        };
        // SQLite keeps a text that does not convert, whatever type the column declares, so "zz" is
        // really stored. The original value comes last, which puts the row back and leaves out.csv
        // as the last file exported.
        const QByteArray unread = exportedWith(QStringLiteral("zz"), QStringLiteral("unread.csv"));
        const QByteArray none = exportedWith(QVariant(), QStringLiteral("none.csv"));
        const QByteArray asStored = exportedWith(stored[0], QStringLiteral("out.csv"));
        QVERIFY(!none.isEmpty());
        // Guards the comparison below: if the updates had no effect, or no file was written, all
        // three results would be equal and the test would prove nothing.
        QVERIFY(none != asStored);
        QCOMPARE(unread, none);
    }

    // The sensor history as stored, a Null column empty; a database without the table is reported.
    void sensorHistory()
    {
        QSqlDatabase db = Database::connection(gDatabasePath);
        const VbDate when = VbDate::fromParts(2024, 2, 3, 4, 5, 6);
        // Serial number, user and station in the export come from this head row, not from the
        // sensor rows, which leave those columns empty.
        QVERIFY(DbExec(db, "Insert Into Log_head (SeqNo, Types, Model, SerialNo, UserID, StationID, Dates) "
                           "Values (900, 8, ?, 'SN9', 'U9', 'S9', ?)",
                       {kModel, DbDate(when)}));
        // The older row is inserted first, but the export lists the newer one first. The Null name
        // gives an empty cell, and the numbers print without padding: 50.5 and 100.
        QVERIFY(DbExec(db, "Insert Into SensorHistory (RelNo, Dates, SensorNo, gasName, FullScale) Values "
                           "(900, ?, 1, 'CH4', 100), (900, ?, 2, Null, 50.5)",
                       {DbDate(when.addDays(-1)), DbDate(when)}));
        QVERIFY(open(8));
        QCOMPARE(copied(), crlf({"QM-7T Data Sample (Sensor History)", "Serial No.\tSN9", "Station ID\tS9",
                                 "User ID\tU9", "Last Download\t2024/02/03 04:05:06", "",
                                 "No\tDate/Time\tSensorNO\tGas\tFullScale", "1\t2024/02/03 04:05:06\t2\t\t50.5",
                                 "2\t2024/02/02 04:05:06\t1\tCH4\t100"}));
        QVERIFY(DbExec(db, "Drop Table SensorHistory"));
        // Clicks the button directly instead of calling copied(), which would empty the clipboard
        // and hide whether the failed copy left its content alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        w->cmdBrowse[1]->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
        QCOMPARE(messages().size(), 1);
        // Makes the table again, without its rows, so the tests that follow do not run against a
        // database that lacks it.
        QVERIFY(DbExec(db, "Create Table SensorHistory (RelNo Integer, Dates Date, SensorNo Integer, gasName "
                           "Varchar(20), FullScale Float, SerialNo Varchar(20), UserID Varchar(20), StationID Varchar(20))"));
    }

    // Setting changes repeat the viewer's sheet and table as shown.
    void settingChanges()
    {
        QVERIFY(open(14));
        // The expected lines are read from the grids on the page. The checks against "SN0042" and
        // the heading text tie them to known values, since two empty grids would agree with an
        // empty export.
        const QStringList lines = copied().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.mid(0, 6), (QStringList{"QM-7T Data Sample (Change Setting Events)",
                                               "Serial No.\t" + w->vfgSummary->textMatrix(1, 1),
                                               "Station ID\t" + w->vfgSummary->textMatrix(2, 1),
                                               "User ID\t" + w->vfgSummary->textMatrix(3, 1),
                                               "Last Download\t" + w->vfgSummary->textMatrix(4, 1), ""}));
        QCOMPARE(w->vfgSummary->textMatrix(1, 1), QStringLiteral("SN0042"));
        const QmGrid &table = *w->vfgBrowse;
        // Six lines before the table, one for each grid row including the heading in row 0, and
        // the empty element after the last line end.
        QCOMPARE(lines.size(), 6 + table.rows() + 1);
        for (int r = 0; r < table.rows(); ++r)
            QCOMPARE(lines[6 + r], (QStringList{table.textMatrix(r, 0), table.textMatrix(r, 1), table.textMatrix(r, 2),
                                                table.textMatrix(r, 3)}
                                        .join(u'\t')));
        QCOMPARE(lines[6], QStringLiteral("No\tDate/Time\tSetting\tValue"));
    }

    void snapshots()
    {
        // Both marks are replaced by the one time given, as start and end are the same here. The
        // time is filled in before the table is appended, so the percent signs in its units are
        // never taken for marks.
        const QString head = "Property\tValue\nSampling Date/Time\t%1 - %1\nSerial No.\tSN0001\n\n";
        const auto text = [&](const QString &title, const QString &taken, const QString &table) {
            return QString("QM-7T Data Sample (" + title + ")\n" + head.arg(taken) + table).replace(u'\n', "\r\n");
        };
        QVERIFY(open(11));
        QCOMPARE(copied(), text("Normal Op Snap Log", "2024/06/10 12:00:00",
                                "No\tUser ID\tStation ID\tDate/Time\tCH4(100%LEL)\tO2(25.0vol%)\tH2S(30.0ppm)\tCO(500ppm)\t"
                                "----(---)\tTEMP(60.0\u00B0C)\n"
                                "1\tUSER1\tSTATION1\t2024/06/10 12:00:00\t10 %LEL\t2.0 vol%\t3.0 ppm\t40 ppm\t-----\t"
                                "6.0 \u00B0C\n"
                                "\t\t\t\t-----\t-----\t-----\t-----\t-----\t-----\n"));
        QVERIFY(open(16));
        QCOMPARE(copied(), text("Benzene Select", "2024/06/10 12:03:00",
                                "No\tUser ID\tStation ID\tDate/Time\tData\tCH4(100%LEL)\n"
                                "1\tUSER1\tSTATION1\t2024/06/10 12:03:00\tConcentration\t10 %LEL\n"));
        QVERIFY(open(13));
        QCOMPARE(copied(), text("Leak Check Snap Log", "2024/06/10 12:01:00",
                                "No\tUser ID\tStation ID\t\tDate/Time\tCH4(100%LEL)\tCO(500ppm)\n"
                                "1\tUSER1\tSTATION1\tPEAK\t2024/06/10 12:01:00\t10 %LEL\t40 ppm\n"));
    }

    // The temperature reading of a normal-operation snapshot follows its channel, in the table and
    // in the export alike.
    void snapshotTemperatureChannel()
    {
        QSqlDatabase db = Database::connection(gDatabasePath);
        const qint32 seqNo = seqNoOf(11);
        // Changes only the channel's decimals, unit and full scale; the stored reading stays 6.
        // With a full scale of 5 it lies above the range and reads "OVER", and with 20 below it
        // reads "6 F". The log is opened again after each change so that the page takes it up.
        QVERIFY(DbExec(db, "Update Log_head Set Gas6Point = 0, Gas6Unit = 'F', Gas6Full = 5 Where SeqNo = ?", {seqNo}));
        QVERIFY(open(11));
        QCOMPARE(w->vfgBrowse->textMatrix(1, 9), QStringLiteral("OVER"));
        QStringList lines = copied().split(QStringLiteral("\r\n"));
        // Five lines stand before the table, so the heading is at index 5 and the snapshot at 6.
        // Cell 9 is the temperature, after number, user, station, date and five gas cells.
        QCOMPARE(lines.value(5).split(u'\t').value(9), QStringLiteral("TEMP(5F)"));
        QCOMPARE(lines.value(6).split(u'\t').value(9), QStringLiteral("OVER"));
        QVERIFY(DbExec(db, "Update Log_head Set Gas6Full = 20 Where SeqNo = ?", {seqNo}));
        QVERIFY(open(11));
        QCOMPARE(w->vfgBrowse->textMatrix(1, 9), QStringLiteral("6 F"));
        lines = copied().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.value(6).split(u'\t').value(9), QStringLiteral("6 F"));
        QVERIFY(DbExec(db, "Update Log_head Set Gas6Point = 1, Gas6Unit = ?, Gas6Full = 60 Where SeqNo = ?",
                       {QStringLiteral("\u00B0C"), seqNo}));
    }

    // A line of texts of megabytes reaches the file or the clipboard in pieces: together they are the
    // text made without a sink, and no piece ends inside a character of two code units (a piece is
    // encoded on its own), wherever such a character stands.
    void aLongLineGoesInPiecesThatJoinWhole()
    {
        const QString wide = QStringLiteral("\U0001F600");
        // The character stands at units "at" and "at + 1", so a cut after 2^20 units (1,048,576)
        // would split it when "at" is 2^20 - 1. The six positions go round that point. The first
        // cell alone has over four million units.
        for (qsizetype at = (qsizetype(1) << 20) - 4; at <= (qsizetype(1) << 20) + 1; ++at) {
            const QStringList cells{QString(at, u'a') + wide + QString(3 * at, u'b'), QStringLiteral("x\"y"), wide};
            DataSampleText whole(QStringLiteral(","), false);
            whole.line(cells);
            QString joined;
            int pieces = 0;
            // The sink answers false for a piece that ends in the first half of a pair, and
            // written() is then expected to be false. Calling back() needs a piece that is not
            // empty.
            DataSampleText sliced(QStringLiteral(","), false, [&](QStringView piece) {
                ++pieces;
                joined += piece;
                return !piece.back().isHighSurrogate();
            });
            sliced.line(cells);
            QVERIFY2(sliced.written(), qPrintable(QString::number(at)));
            // Without this check a text handed over in one piece would pass, and joining it would
            // show nothing.
            QVERIFY(pieces > 1);
            QCOMPARE(joined, whole.takeText());
        }
    }

    // A failed export shows its reason once and leaves the file that was there.
    void failuresKeepTheOldFile()
    {
        QVERIFY(open(7));
        QFile old(QDir::current().filePath(QStringLiteral("old.csv")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old text\r\n");
        old.close();
        // Renumbers the head row while the log stays open, so the export no longer finds it. The
        // selection keeps the old number, which is what puts the row back further down.
        QVERIFY(DbExec(Database::connection(gDatabasePath), "Update Log_head Set SeqNo = 901 Where SeqNo = ?",
                       {b->BrowseSelection().SeqNo}));
        // Two answers in the order they are asked for: the path and filter, then Yes to replacing
        // the file that exists. The two messages counted below are that question and the reason
        // for the failure.
        Dialogs::queueAnswer(QVariantList{old.fileName(), 0});
        Dialogs::queueAnswer(int(Dialogs::Yes));
        w->cmdBrowse[2]->click();
        QCOMPARE(messages().size(), 2);
        QCOMPARE(messages().last().text, GetResText(30005));
        // told in the interface language
        SetResLanguage(ResLanguage::Japanese);
        Dialogs::queueAnswer(QVariantList{old.fileName(), 0});
        Dialogs::queueAnswer(int(Dialogs::Yes));
        w->cmdBrowse[2]->click();
        SetResLanguage(ResLanguage::English);
        QCOMPARE(messages().size(), 4);
        QCOMPARE(messages().last().text, QString::fromUtf8("このログはもう保存されていません。"));
        QCOMPARE(fileBytes(old.fileName()), QByteArray("old text\r\n"));
        // A failed export must not become the last export file. The path expected is that of the
        // last successful one, made by an earlier test, so this check does not hold when the
        // function runs alone.
        QCOMPARE(w->LastExportFile, QDir::current().filePath(QStringLiteral("out.csv")));
        QCOMPARE(gBusyState, 0);
        QVERIFY(DbExec(Database::connection(gDatabasePath), "Update Log_head Set SeqNo = ? Where SeqNo = 901",
                       {b->BrowseSelection().SeqNo}));

        // The interval trend's lines go to the file as they are made: a file that cannot be made is
        // reported the same way.
        QVERIFY(open(1));
        // A folder with the file's name makes opening it for writing fail on any system. Since the
        // name exists, the question about replacing it comes first here as well.
        QVERIFY(QDir::current().mkdir(QStringLiteral("folder.csv")));
        Dialogs::queueAnswer(QVariantList{QDir::current().filePath(QStringLiteral("folder.csv")), 0});
        Dialogs::queueAnswer(int(Dialogs::Yes));
        w->cmdBrowse[2]->click();
        QCOMPARE(messages().size(), 6);
        // Only the path and the colon are compared, because the text after them gives the reason
        // and may differ between systems.
        QVERIFY(messages().last().text.startsWith(QDir::current().filePath(QStringLiteral("folder.csv: "))));
    }
};

QTEST_MAIN(TestLogTextExport)
#include "tst_logtextexport.moc"
