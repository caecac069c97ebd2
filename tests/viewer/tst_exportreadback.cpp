// Exports as another program reads them: the instrument simulator serves an image whose IDs hold
// quotes, apostrophes, semicolons, commas and percent signs; the program downloads and stores it
// (snapshots through its image import), opens every kind on the viewer page and exports it. Each file
// is read back by a CSV reader with the file's own separator, in English with "," and under a
// locale whose list separator is ";".
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <QTreeWidget>

#include <cmath>
#include <memory>

#include "browser/BrowseDatasType.h"
#include "browser/LogBrowser.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/LocaleNumbers.h"
#include "core/ResourceStrings.h"
#include "imagebuilder/ImageScenarios.h"
#include "imagebuilder/MemoryImage.h"
#include "instrument/clsInstrument.h"
#include "logs/snapshot/SnapShotImport.h"
#include "logs/trend/clsInterval.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "support/CsvRead.h"
#include "support/InstrumentWait.h"
#include "support/PdfPrint.h"
#include "support/PdfText.h"
#include "support/ReadingOrder.h"
#include "support/SimulatorProcess.h"
#include "support/TestSupport.h"
#include "support/ViewStoredLog.h"
#include "viewer/DataViewer.h"

namespace {
// The image's IDs and the hostile ones the test puts in their place.
const QList<QPair<QString, QString>> kHostileIds{
    {"USER1", "O'Brien;100%"},
    {"O'Brien \"J\"", "O'Brien \"J\";5%"},
    {"STATION1", "Tank 'B',5%;x"},
    {"ST-A", "ST;A,\"1\"%"},
    {"Tank 'B'", "Tank 'B',5%;x"},
};

// A gas name with a comma and a quote.
const QList<QPair<QString, QString>> kHostileGases{{"CH4", "C,H\"4"}};

QByteArray hostile(QByteArray image)
{
    for (const auto &[from, to] : kHostileIds)
        image.replace(TextField(from, 16), TextField(to, 16));
    for (const auto &[from, to] : kHostileGases)
        image.replace(TextField(from, 10), TextField(to, 10));
    return image;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString latin1(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}

// Kinds a download stores, and the snapshots; the unit layout where the kind offers it.
struct Kind {
    int types;
    const char *name;
    bool unitLayout;
};
const Kind kKinds[] = {{1, "interval trend", true}, {2, "alarm trend", true},     {3, "calibrations", false},
                       {10, "bump tests", false},   {5, "alarm events", false},   {6, "trouble events", false},
                       {7, "power events", false},  {14, "setting changes", false}, {11, "snapshots", false},
                       {16, "benzene select", false}, {13, "leak checks", false}};
}  // namespace

class TestExportReadBack : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    SimulatorProcess m_sim;
    std::unique_ptr<frmMain> w;
    LogBrowser *b = nullptr;
    DataViewer *v = nullptr;

    QString file(const QString &name) const { return m_dir.filePath(name); }

    bool open(int types)
    {
        QSqlQuery q(Database::connection(gDatabasePath));
        if (!DbSelect(q, QStringLiteral("Select SeqNo, Model From Log_head Where Types = ? Order By SeqNo"), {types})
            || !q.next())
            return false;
        BrowseDatasType &s = b->BrowseSelection();
        s.Types = types;
        s.SeqNo = q.value(0).toInt();
        s.setModelName(q.value(1).toString());
        w->optBrowse[0]->setChecked(true);
        QString error;
        return v->OpenDataView(&error) || (qWarning() << types << error, false);
    }

    QByteArray exported(int filter, const QString &name = QStringLiteral("out.csv"))
    {
        const QString path = file(name);
        QFile::remove(path);
        Dialogs::queueAnswer(QVariantList{path, filter});
        w->cmdBrowse[2]->click();
        return fileBytes(path);
    }

    QString copied()
    {
        QGuiApplication::clipboard()->clear();
        w->cmdBrowse[1]->click();
        return QGuiApplication::clipboard()->text();
    }

    QList<Dialogs::Shown> shown(const QString &kind) const
    {
        QList<Dialogs::Shown> out;
        for (const Dialogs::Shown &s : Dialogs::shown())
            if (s.kind == kind)
                out << s;
        return out;
    }

    // Every table of an export keeps its heading's number of cells: the property rows two, the
    // channel table and the data table those of their heading line (in the unit layout a data row has
    // one cell more: its last unit has no heading cell). The heading after an empty line starts a table.
    static void checkShape(const QList<QStringList> &records, bool unitLayout)
    {
        QVERIFY(records.size() > 3);
        QCOMPARE(records[0].size(), 1);
        qsizetype expected = 2;
        bool dataTable = false;
        bool heading = false;
        for (qsizetype i = 1; i < records.size(); ++i) {
            const QStringList &r = records[i];
            if (r.isEmpty()) {
                heading = true;
                continue;
            }
            if (heading || r[0] == GetResText(5750)) {
                expected = r.size();
                dataTable = r[0] == GetResText(5620);
                heading = false;
                continue;
            }
            QVERIFY2(r.size() == expected + (dataTable && unitLayout ? 1 : 0),
                     qPrintable(QStringLiteral("line %1: %2").arg(i + 1).arg(r.join(u'|'))));
        }
    }

    // What the user sees of a log of that kind: the pane's preview of its row, its table, its
    // summary sheet and its export, cell by cell.
    QList<QStringList> seen(int types)
    {
        const QString why = TestSupport::viewStoredLog(*w, *b, types);
        if (!why.isEmpty()) {
            qWarning() << why;
            return {};
        }
        QList<QStringList> cells;
        for (const QmGrid *g : {w->vfgLog, w->vfgBrowse, w->vfgSummary})
            for (int r = 0; r < g->rows(); ++r) {
                QStringList row;
                for (int c = 0; c < g->cols(); ++c)
                    row << g->textMatrix(r, c);
                cells << row;
            }
        const std::optional<QString> text = DecodeExport(exported(0), false);
        return cells + ReadCsv(text.value_or(QString()), ListSeparator());
    }

    // The rows of the export that name a property: label, value.
    static QString property(const QList<QStringList> &records, int label)
    {
        for (const QStringList &r : records)
            if (r.size() == 2 && r[0] == GetResText(label))
                return r[1];
        return QStringLiteral("<none>");
    }

    // The kind's IDs as the program stored them.
    QStringList storedIds(int types)
    {
        QSqlQuery q(Database::connection(gDatabasePath));
        if (!DbSelect(q, QStringLiteral("Select UserID, StationID From Log_head Where SeqNo = ?"),
                      {b->BrowseSelection().SeqNo})
            || !q.next())
            return {};
        Q_UNUSED(types);
        return {q.value(0).toString(), q.value(1).toString()};
    }

    // Cells that show the temperature -5 with its unit.
    static qsizetype belowZero(const QList<QStringList> &cells)
    {
        qsizetype n = 0;
        for (const QStringList &row : cells)
            for (const QString &cell : row) {
                bool number = false;
                n += cell.endsWith(QStringLiteral(" °C")) && ParseShownNumber(cell.chopped(3), &number) == -5.0f && number;
            }
        return n;
    }

    // The printout of the log open on the viewer page, read back.
    QString printOpenLog()
    {
        TestSupport::PdfPrint pdf;
        pdf.choosePdf();
        w->cmdBrowse[0]->click();
        m_printed = TestSupport::pdfLayout(pdf.file);
        return TestSupport::pdfPages(pdf.file).join(u'\n');
    }
    std::vector<TestSupport::PdfPage> m_printed;

private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        Dialogs::setScripted(true);
        QVERIFY(m_dir.isValid());
        MemoryImage image;
        CombinedScenario(image, {QStringLiteral("download"), QStringLiteral("snapshots")});
        QFile dat(file(QStringLiteral("image.dat")));
        QVERIFY(dat.open(QIODevice::WriteOnly));
        dat.write(hostile(image.bytes()));
        dat.close();
        QVERIFY(m_sim.start({QStringLiteral("--image"), dat.fileName()}));
        qputenv("QM7T_PORT", m_sim.ptyPath().toLocal8Bit());
        QDir::setCurrent(m_dir.path());
        w = std::make_unique<frmMain>();
        QVERIFY(w->Form_Load());
        w->show();
        b = w->findChild<LogBrowser *>();
        v = w->findChild<DataViewer *>();
        QVERIFY(b && v);
        QVERIFY(TestSupport::waitForInstrument(*w));
        QTest::mouseClick(w->cmdDown[0], Qt::LeftButton);
        QString error;
        QVERIFY2(ImportSnapShots(dat.fileName(), QStringLiteral("QM-7T"), &w->CurrentInstrument(), &error),
                 qPrintable(error));
        w->ShowPage(3);
    }

    void init()
    {
        Dialogs::clearShown();
        Dialogs::clearAnswers();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        SetResLanguage(ResLanguage::English);
    }

    void cleanupTestCase()
    {
        w.reset();
        Database::closeAll();
        QDir::setCurrent(QDir::tempPath());
    }

    // Every kind in both interfaces: the file holds every text the table shows (a setting's
    // Japanese label in the English interface, the star before it in either), read as a spreadsheet
    // reads the file.
    void everyKindReadsBack_data()
    {
        QTest::addColumn<int>("types");
        QTest::addColumn<bool>("unitLayout");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("japanese");
        for (const Kind &k : kKinds) {
            for (const char *locale : {"en_US", "de_DE"})
                QTest::addRow("%s, %s", k.name, locale) << k.types << k.unitLayout << QString::fromLatin1(locale) << false;
            QTest::addRow("%s, Japanese", k.name) << k.types << k.unitLayout << QStringLiteral("ja_JP") << true;
        }
    }
    void everyKindReadsBack()
    {
        QFETCH(int, types);
        QFETCH(bool, unitLayout);
        QFETCH(QString, locale);
        QFETCH(bool, japanese);
        QLocale::setDefault(QLocale(locale));
        SetResLanguage(japanese ? ResLanguage::Japanese : ResLanguage::English);
        const QString separator = locale == QLatin1String("de_DE") ? QStringLiteral(";") : QStringLiteral(",");
        QCOMPARE(ListSeparator(), separator);
        QVERIFY(open(types));

        const QByteArray bytes = exported(0);
        const std::optional<QString> text = DecodeExport(bytes, japanese);
        QVERIFY(text);
        // only the English setting changes hold what the interface's code page lacks
        QCOMPARE(bytes.startsWith("\xEF\xBB\xBF"), types == 14 && !japanese);
        const QList<QStringList> file = ReadCsv(*text, separator);
        checkShape(file, false);
        // The same cells as the copy, which separates by TAB.
        QList<QStringList> copy = ReadCsv(copied(), QStringLiteral("\t"));
        if (types != 1)
            copy << QStringList();  // a text written whole gets one more line end
        QCOMPARE(file, copy);

        // The IDs come back as stored, hostile as they are.
        const QStringList ids = storedIds(types);
        QCOMPARE(ids.size(), 2);
        // (Power events keep the instrument's blank IDs; setting changes take the instrument's own.)
        QVERIFY2(ids.join(QString()).contains(u'%') || types == 7 || types == 14, qPrintable(ids.join(u'|')));
        if (types == 11 || types == 16 || types == 13) {
            const QStringList &row = file[6];
            QCOMPARE(row[0], QStringLiteral("1"));
            QCOMPARE(row[1], ids[0]);
            QCOMPARE(row[2], ids[1]);
        } else {
            QCOMPARE(property(file, 5610), ids[0]);
            QCOMPARE(property(file, 5609), ids[1]);
        }
        if (types == 14) {
            // Setting changes repeat the viewer's table cell for cell, line breaks kept, and hold
            // the decoder's Japanese labels in either interface.
            const QmGrid &table = *w->vfgBrowse;
            for (int r = 0; r < table.rows(); ++r)
                for (int c = 0; c < 4; ++c)
                    QCOMPARE(file[6 + r][c], table.textMatrix(r, c));
            QVERIFY(text->contains(QString::fromUtf8("ガス名")));
        }
        if (unitLayout) {
            const std::optional<QString> units = DecodeExport(exported(3), japanese);
            QVERIFY(units);
            checkShape(ReadCsv(*units, separator), true);
            QList<QStringList> copy = ReadCsv(copied(), QStringLiteral("\t"));  // unit layout too
            if (types != 1)
                copy << QStringList();
            QCOMPARE(ReadCsv(*units, separator), copy);
        }
    }

    // Readings in every number form a locale writes (its own digits, its decimal mark, a direction
    // mark before its minus): each kind with readings shows in the pane, the table, the sheet and the
    // export a number wherever en_US shows one, negative readings included, and "OVER" nowhere else.
    void readingsInEveryNumberForm()
    {
        // a temperature below zero
        QVERIFY(DbExec(Database::connection(gDatabasePath), QStringLiteral("Update SnapShot Set Gas6val = -5")));
        const int kinds[] = {1, 2, 3, 10, 11, 16, 13};
        QMap<int, QList<QStringList>> english;
        for (int types : kinds) {
            english[types] = seen(types);
            QVERIFY(!english[types].isEmpty());
        }
        const auto shown = [](const QList<QStringList> &cells, const QString &what) {
            qsizetype n = 0;
            for (const QStringList &row : cells)
                for (const QString &cell : row)
                    n += cell.contains(what) ? 1 : 0;
            return n;
        };
        QVERIFY(shown(english[11], QStringLiteral("-5.0 °C")) >= 3);
        QMap<QString, QLocale> forms;
        for (const QLocale &l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory))
            forms.insert(l.zeroDigit() + l.decimalPoint() + l.negativeSign() + l.positiveSign(), l);
        QVERIFY(forms.size() > 5);
        for (const QLocale &l : forms) {
            QLocale::setDefault(l);
            for (int types : kinds) {
                const QList<QStringList> cells = seen(types);
                QCOMPARE(cells.size(), english[types].size());
                for (qsizetype r = 0; r < cells.size(); ++r) {
                    QCOMPARE(cells[r].size(), english[types][r].size());
                    for (qsizetype c = 0; c < cells[r].size(); ++c)
                        QVERIFY2(cells[r][c].contains(QLatin1String("OVER")) == english[types][r][c].contains(QLatin1String("OVER")),
                                 qPrintable(QStringLiteral("%1, kind %2: \"%3\" where en_US shows \"%4\"")
                                                .arg(l.name()).arg(types).arg(cells[r][c], english[types][r][c])));
                }
                QCOMPARE(belowZero(cells), shown(english[types], QStringLiteral("-5.0 °C")));
            }
        }
    }

    // On paper as on the screen: the printouts of an alarm trend and of snapshots (a temperature
    // below zero) under a locale with its own digits and one with a direction mark before its minus
    // hold "OVER" as often as in en_US.
    void printedReadingsInOwnDigits_data()
    {
        QTest::addColumn<int>("types");
        QTest::newRow("alarm trend") << 2;
        QTest::newRow("snapshots") << 11;
    }
    void printedReadingsInOwnDigits()
    {
        QFETCH(int, types);
        QVERIFY(DbExec(Database::connection(gDatabasePath), QStringLiteral("Update SnapShot Set Gas6val = -5")));
        const auto printed = [this, types](const QLocale &l) {
            QLocale::setDefault(l);
            const QString why = TestSupport::viewStoredLog(*w, *b, types);
            TestSupport::PdfPrint pdf;
            pdf.choosePdf();
            w->cmdBrowse[0]->click();
            return why + TestSupport::pdfPages(pdf.file).join(u'\n');
        };
        const QString english = printed(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY2(english.contains(QStringLiteral("QM-7T Data Logger")), qPrintable(english.left(200)));
        for (const char *name : {"fa_IR", "ar_AE"}) {
            const QString text = printed(QLocale(QString::fromLatin1(name)));
            QCOMPARE(text.count(QStringLiteral("OVER")), english.count(QStringLiteral("OVER")));
        }
    }

    // A temperature below zero under locales whose minus carries a direction mark (ar_EG's a
    // right-to-left one, he_IL's a left-to-right one) reads as one above zero: its number, then its
    // unit, the minus before the digits, in the viewer's cells as the grid lays them out and on
    // paper. ar_EG's mark put "°C" before the number on paper and the minus after it on the screen.
    void aReadingBelowZeroReadsAsOneAboveZero_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *locale : {"ar_EG", "ar_SA", "ckb_IQ", "he_IL", "fa_IR", "en_US"})
            QTest::newRow(locale) << QString::fromLatin1(locale);
    }
    void aReadingBelowZeroReadsAsOneAboveZero()
    {
        QFETCH(QString, locale);
        QVERIFY(DbExec(Database::connection(gDatabasePath), QStringLiteral("Update SnapShot Set Gas6val = -5")));
        QLocale::setDefault(QLocale(locale));
        const QString why = TestSupport::viewStoredLog(*w, *b, 11);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        const QmGrid &table = *w->vfgBrowse;
        int onScreen = 0;
        for (int r = 1; r < table.rows(); ++r) {
            const QString cell = table.textMatrix(r, 9);
            if (!cell.endsWith(QStringLiteral(" °C")))
                continue;
            ++onScreen;
            const QString fault = TestSupport::ReadingOrderFault(cell, table.font(), table.layoutDirection());
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        QVERIFY(onScreen > 0);
        if (locale == QLatin1String("ar_EG")) {
            const QString screens = TestSupport::buildDir() + QStringLiteral("/screens/") + QGuiApplication::platformName();
            QVERIFY(QDir().mkpath(screens));
            w->vfgBrowse->showCell(1, 9);
            QVERIFY(w->grab().save(screens + QStringLiteral("/viewer_snapshot_below_zero_ar_EG.png")));
        }

        const QString printed = printOpenLog();
        QVERIFY2(printed.contains(QStringLiteral("°C")), qPrintable(printed.left(300)));
        int onPaper = 0;
        for (const TestSupport::PdfPage &page : m_printed)
            for (const TestSupport::PdfWord &unit : page.words) {
                if (unit.text != QStringLiteral("°C"))
                    continue;
                // the word that reads -5 on its line
                for (const TestSupport::PdfWord &number : page.words) {
                    bool ok = false;
                    if (std::abs(number.yMin - unit.yMin) > 1 || ParseShownNumber(number.text, &ok) != -5.0f || !ok)
                        continue;
                    ++onPaper;
                    QVERIFY2(number.xMax <= unit.xMin && unit.xMin - number.xMax < 10,
                             qPrintable(QStringLiteral("\"%1\" at %2..%3, \"°C\" at %4")
                                            .arg(number.text).arg(number.xMin).arg(number.xMax).arg(unit.xMin)));
                }
            }
        QCOMPARE(onPaper, onScreen);
    }

    // The sensor history's full scale in the form of every other number of the page: "30,5" under
    // de_DE in the preview, the table, the export and on paper (the stored number's own text was
    // "30.5"); under fa_IR in the locale's digits on the screen and on paper, in ASCII digits in the
    // export, which other programs read.
    void sensorHistoryFullScaleInTheLocalesForm_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("exported");
        QTest::newRow("de_DE") << "de_DE" << "30,5" << "30,5";
        QTest::newRow("fa_IR") << "fa_IR" << QString::fromUtf8("۳۰٫۵") << "30.5";
        QTest::newRow("en_US") << "en_US" << "30.5" << "30.5";
    }
    void sensorHistoryFullScaleInTheLocalesForm()
    {
        QFETCH(QString, locale);
        QFETCH(QString, shown);
        QFETCH(QString, exported);
        QSqlDatabase db = Database::connection(gDatabasePath);
        QVERIFY(DbExec(db, QStringLiteral("Delete From Log_head Where SeqNo = 9000")));
        QVERIFY(DbExec(db, QStringLiteral("Delete From SensorHistory Where RelNo = 9000")));
        QVERIFY(DbExec(db, QStringLiteral("Insert Into Log_head (SeqNo, Types, Model, SerialNo, UserID, StationID, "
                                          "FolderID, Names, Dates) Select 9000, 8, Model, 'SN9', 'U9', 'S9', '2024/02', "
                                          "'sensors', '2024-02-03 04:05:06' From Log_head Where Types = 1 Limit 1")));
        QVERIFY(DbExec(db, QStringLiteral("Insert Into SensorHistory (RelNo, Dates, SensorNo, gasName, FullScale) "
                                          "Values (9000, '2024-02-03 04:05:06', 1, 'CH4', 30.5)")));
        QLocale::setDefault(QLocale(locale));
        const QList<QStringList> cells = seen(8);
        QVERIFY(!cells.isEmpty());
        // the preview's and the table's cells, then the export's records
        const qsizetype onScreen = w->vfgLog->rows() + w->vfgBrowse->rows() + w->vfgSummary->rows();
        int found = 0;
        for (qsizetype r = 0; r < cells.size(); ++r) {
            const QStringList &row = cells[r];
            const QString expected = r < onScreen ? shown : exported;
            QVERIFY2(!row.contains(QStringLiteral("30.5")) || expected == QStringLiteral("30.5"), qPrintable(row.join(u'|')));
            found += int(row.count(expected));
        }
        QCOMPARE(found, 3);  // preview, table, export
        const QString printed = printOpenLog();
        QVERIFY2(printed.contains(shown), qPrintable(printed));
        QVERIFY(DbExec(db, QStringLiteral("Delete From Log_head Where SeqNo = 9000")));
    }

    // A trend's data count and interval, on its summary sheet, in its preview and on paper, are in
    // the locale's digits, as the readings beside them: "60" stood among Persian readings.
    void countsAndIntervalsInTheLocalesDigits_data()
    {
        QTest::addColumn<int>("types");
        QTest::newRow("interval trend") << 1;
        QTest::newRow("alarm trend") << 2;
    }
    void countsAndIntervalsInTheLocalesDigits()
    {
        QFETCH(int, types);
        // the value beside each label of the sheet and the preview
        const auto values = [this](int label) {
            QStringList out;
            for (const QmGrid *g : {w->vfgLog, w->vfgSummary})
                for (int r = 0; r < g->rows(); ++r)
                    for (int c = 0; c + 1 < g->cols(); ++c)
                        if (g->textMatrix(r, c) == GetResText(label))
                            out << g->textMatrix(r, c + 1);
            return out;
        };
        QVERIFY(seen(types).size() > 0);
        const QStringList english = values(5611) + values(5612);
        QCOMPARE(english.size(), 4);
        const QLocale persian(QStringLiteral("fa_IR"));
        QLocale::setDefault(persian);
        QVERIFY(seen(types).size() > 0);
        const QStringList shown = values(5611) + values(5612);
        QCOMPARE(shown.size(), english.size());
        for (qsizetype k = 0; k < shown.size(); ++k)
            QCOMPARE(shown[k], persian.toString(english[k].toInt()));
        const QString printed = printOpenLog();
        QVERIFY2(printed.contains(persian.toString(english[3].toInt())), qPrintable(printed.left(600)));
    }

    // A Japanese export is in code page 932: read by the C library's converter, its labels are the
    // Japanese texts and its values those stored.
    void japaneseExport()
    {
        QVERIFY(open(2));
        SetResLanguage(ResLanguage::Japanese);
        QVERIFY(GetResText(5604).at(0).unicode() > 0x3000);
        const std::optional<QString> text = DecodeCp932(exported(0));
        QVERIFY(text);
        const QList<QStringList> records = ReadCsv(*text, QStringLiteral(","));
        checkShape(records, false);
        QCOMPARE(records[0], QStringList{QStringLiteral("QM-7T Data Sample (Alarm Trend)")});
        QCOMPARE(records[1], (QStringList{GetResText(5604), GetResText(5605)}));
        QCOMPARE(records[9][0], GetResText(5750));
        QCOMPARE(property(records, 5610), storedIds(2)[0]);
        QCOMPARE(property(records, 5609), storedIds(2)[1]);
    }

    // Code page 932 keeps the control characters of an instrument's text: a SEP No holding the bytes
    // 0x1A, 0x1C and 0x7F is shown as U+001A, U+001C and U+007F and comes back byte for byte from a
    // Japanese export.
    void japaneseExportKeepsControlCharacters()
    {
        QSqlQuery q(Database::connection(gDatabasePath));
        // the newest change of the log open(14) shows
        QVERIFY(DbSelect(q, QStringLiteral("Select SeqNo, SettingData From Setting_Event Where RelNo = "
                                           "(Select Min(SeqNo) From Log_head Where Types = 14) Order By SeqNo Desc")));
        QVERIFY(q.next());
        const qint32 newest = q.value(0).toInt();
        QByteArray image = QByteArray::fromHex(q.value(1).toString().toLatin1());
        q.finish();
        QVERIFY(image.size() >= 180);
        const QByteArray sep("S\x1A" "1\x1C" "2\x7F" "EP  ", 10);
        image.replace(170, 10, sep);
        QVERIFY(DbExec(Database::connection(gDatabasePath),
                       QStringLiteral("Update Setting_Event Set SettingData = ? Where SeqNo = ?"),
                       {QString::fromLatin1(image.toHex().toUpper()), newest}));

        SetResLanguage(ResLanguage::Japanese);
        QVERIFY(open(14));
        // the page shows the characters the bytes are, and the file holds those bytes
        const QString value = QStringLiteral(u"S\u001A" "1\u001C" "2\u007F" "EP  ");
        const QmGrid &table = *w->vfgBrowse;
        QStringList values;
        for (int r = 0; r < table.rows(); ++r)
            values << table.textMatrix(r, 3);
        QVERIFY(values.contains(value));
        const QByteArray bytes = exported(0);
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY2(bytes.contains(sep), bytes.toHex(' ').constData());
        const std::optional<QString> text = DecodeCp932(bytes);
        QVERIFY(text);
        QVERIFY(text->contains(value));
    }

    // One question before a file is replaced: the program's own, the save dialog does not ask. The
    // time summary's dialog asks itself instead.
    void oneQuestionBeforeReplacing()
    {
        QVERIFY(open(5));
        const QString path = file(QStringLiteral("same.csv"));
        const QByteArray first = exported(0, QStringLiteral("same.csv"));
        QVERIFY(!first.isEmpty());
        QVERIFY(!shown(QStringLiteral("save")).first().dialogAsksOverwrite);
        QVERIFY(shown(QStringLiteral("message")).isEmpty());
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old\r\n") == 5);
        old.close();

        Dialogs::clearShown();
        Dialogs::queueAnswer(QVariantList{path, 0});
        Dialogs::queueAnswer(int(Dialogs::No));
        w->cmdBrowse[2]->click();
        QCOMPARE(fileBytes(path), QByteArray("old\r\n"));
        QCOMPARE(shown(QStringLiteral("save")).size(), 1);
        QVERIFY(!shown(QStringLiteral("save")).first().dialogAsksOverwrite);
        const QList<Dialogs::Shown> asked = shown(QStringLiteral("message"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, GetResText(5307));
        QCOMPARE(asked[0].title, GetResText(5308));
        Dialogs::queueAnswer(QVariantList{path, 0});
        Dialogs::queueAnswer(int(Dialogs::Yes));
        w->cmdBrowse[2]->click();
        QCOMPARE(fileBytes(path), first);

        Dialogs::clearShown();
        w->cmdInst_Click(6);
        Dialogs::queueAnswer(path);
        w->cmdSave->click();
        QCOMPARE(shown(QStringLiteral("save")).size(), 1);
        QVERIFY(shown(QStringLiteral("save")).first().dialogAsksOverwrite);
        QVERIFY(shown(QStringLiteral("message")).isEmpty());
        w->ShowPage(3);
    }

    // A database in which an earlier version stored an event's gas title in Arabic digits: the
    // table and the time summary show it as stored, the database keeps it, and the export and
    // "Time.csv" write it in ASCII digits.
    void aTitleStoredInOtherDigitsIsShownAsStored()
    {
        QSqlDatabase db = Database::connection(gDatabasePath);
        QSqlQuery q(db);
        QVERIFY(DbSelect(q, QStringLiteral("Select Min(SeqNo) From Alarm_Event")));
        QVERIFY(q.next());
        const qint32 seqNo = q.value(0).toInt();
        q.finish();
        QVERIFY(DbSelect(q, QStringLiteral("Select GasName From Alarm_Event Where SeqNo = ?"), {seqNo}));
        QVERIFY(q.next());
        const QString former = q.value(0).toString();
        q.finish();
        const QString stored = QString::fromUtf8("CO(٥٠٠ppm)");
        QVERIFY(DbExec(db, QStringLiteral("Update Alarm_Event Set GasName = ? Where SeqNo = ?"), {stored, seqNo}));
        QVERIFY(open(5));
        QStringList shown;
        for (int r = 0; r < w->vfgBrowse->rows(); ++r)
            for (int c = 0; c < w->vfgBrowse->cols(); ++c)
                shown << w->vfgBrowse->textMatrix(r, c);
        QVERIFY2(shown.contains(stored), qPrintable(shown.join(u'|')));
        QVERIFY2(copied().contains(QStringLiteral("\tCO(500ppm)\t")), qPrintable(copied()));

        w->cmdInst_Click(6);
        QStringList summary;
        for (int r = 0; r < w->vfgTimeSummary->rows(); ++r)
            summary << w->vfgTimeSummary->textMatrix(r, 5);
        QVERIFY2(summary.filter(stored).size() == 1, qPrintable(summary.join(u'|')));
        const QString path = file(QStringLiteral("Time.csv"));
        Dialogs::queueAnswer(path);
        w->cmdSave->click();
        const QString written = latin1(fileBytes(path));
        QVERIFY2(written.contains(QStringLiteral(",CO(500ppm) ")), qPrintable(written));
        w->ShowPage(3);

        QVERIFY(DbSelect(q, QStringLiteral("Select GasName From Alarm_Event Where SeqNo = ?"), {seqNo}));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), stored);  // not written again
        q.finish();
        QVERIFY(DbExec(db, QStringLiteral("Update Alarm_Event Set GasName = ? Where SeqNo = ?"), {former, seqNo}));
    }

    // The time summary's file: ten cells a line, as the page shows them, a gas name with a comma
    // and a quote included.
    void timeSummaryReadsBack()
    {
        w->cmdInst_Click(6);
        const QmGrid &grid = *w->vfgTimeSummary;
        QVERIFY(grid.rows() > 5);
        bool hostileSeen = false;
        for (int r = 0; r < grid.rows(); ++r)
            hostileSeen = hostileSeen || grid.textMatrix(r, 4).contains(QStringLiteral("C,H\"4"));
        QVERIFY(hostileSeen);
        const QString path = file(QStringLiteral("Time.csv"));
        Dialogs::queueAnswer(path);
        w->cmdSave->click();
        const QList<QStringList> records = ReadCsv(latin1(fileBytes(path)), QStringLiteral(","));
        QCOMPARE(records.size(), grid.rows());
        for (int r = 0; r < grid.rows(); ++r) {
            QCOMPARE(records[r].size(), 10);
            for (int c = 0; c < 10; ++c)
                QCOMPARE(records[r][c], grid.textMatrix(r, c));
        }
        w->ShowPage(3);
    }

    // The debug box "Export Raw Data": while ticked, opening a trend writes its raw-data file, whose
    // values with a decimal comma stay one cell each.
    void rawDataBox()
    {
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        QVERIFY(open(1));
        const QString raw =
            QDir(gStartFolder).filePath(b->BrowseSelection().Interval().GasBaseInfo(0).toString() + QStringLiteral(".csv"));
        QVERIFY(!QFile::exists(raw));
        QCOMPARE(w->chkRawData->text(), QStringLiteral("Export Raw Data"));
        w->chkRawData->setChecked(true);
        QVERIFY(gExportRawData);
        QVERIFY(open(1));
        const QList<QStringList> records = ReadCsv(latin1(fileBytes(raw)), QStringLiteral(","));
        QCOMPARE(records.size(), b->BrowseSelection().Interval().DataCount() + b->BrowseSelection().Interval().EventCount());
        bool decimalComma = false;
        for (const QStringList &r : records) {
            QCOMPARE(r.size(), 7);
            decimalComma = decimalComma || r[2].contains(u',');
        }
        QVERIFY(decimalComma);
        QVERIFY(QFile::remove(raw));
        w->chkRawData->setChecked(false);
        QVERIFY(!gExportRawData);
        QVERIFY(open(1));
        QVERIFY(!QFile::exists(raw));
    }

    // The graph's bitmap: its save dialog proposes its one filter, which then counts as the last one
    // chosen; a failed export names the file and the system's reason in the interface language.
    void bitmapExport()
    {
        QVERIFY(open(1));
        exported(3);
        QCOMPARE(v->ExportFilterIndex, 3);
        w->optBrowse[1]->click();
        QVERIFY(!v->TextView());
        const QByteArray bitmap = exported(0, QStringLiteral("graph.bmp"));
        QVERIFY(bitmap.startsWith("BM"));
        const Dialogs::Shown save = shown(QStringLiteral("save")).last();
        QCOMPARE(save.text, QStringLiteral("Bitmap bmp (*.bmp)"));
        QVERIFY(save.dir.endsWith(QStringLiteral("out.bmp")));
        QCOMPARE(v->ExportFilterIndex, 0);
        w->optBrowse[0]->click();
        const QList<QStringList> copy = ReadCsv(copied(), QStringLiteral("\t"));
        QCOMPARE(copy.last().size(), 8);  // no unit cells

        w->optBrowse[1]->click();
        SetResLanguage(ResLanguage::Japanese);
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.bmp")));
        Dialogs::clearShown();
        Dialogs::queueAnswer(QVariantList{file(QStringLiteral("folder.bmp")), 0});
        Dialogs::queueAnswer(int(Dialogs::Yes));
        w->cmdBrowse[2]->click();
        const QList<Dialogs::Shown> messages = shown(QStringLiteral("message"));
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.last().text, file(QStringLiteral("folder.bmp")) + QString::fromUtf8(u8": 同じ名前のフォルダーがあります。"));
        w->optBrowse[0]->click();
    }
};

QTEST_MAIN(TestExportReadBack)
#include "tst_exportreadback.moc"
