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
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "browser/BrowseDatasType.h"
#include "browser/LogBrowser.h"
#include "core/Database.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/LocaleNumbers.h"
#include "core/ResourceStrings.h"
#include "core/TextDirection.h"
#include "core/ValueCodes.h"
#include "imagebuilder/ImageScenarios.h"
#include "imagebuilder/MemoryImage.h"
#include "instrument/clsInstrument.h"
#include "logs/snapshot/SnapShotImport.h"
#include "logs/trend/clsInterval.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "support/CsvRead.h"
#include "support/DownloadedProgram.h"
#include "support/InstrumentWait.h"
#include "support/KeptTables.h"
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

// Digits of a script other than ASCII in text.
qsizetype otherDigits(const QString &text)
{
    return std::count_if(text.begin(), text.end(), [](QChar c) { return c.isDigit() && c.unicode() >= 128; });
}

// A date of a file read in one locale's general form, in ASCII digits and without marks: its
// short date and long time, or its short date alone (a midnight).
std::optional<QDateTime> readFileDate(const QString &text, const QLocale &form)
{
    QString date = WithoutDirectionMarks(form.dateFormat(QLocale::ShortFormat));
    if (!date.contains(QLatin1String("yyyy")))
        date.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    const QString time = WithoutDirectionMarks(GeneralDateFormat::timePatternOf(form));
    const QLocale c = QLocale::c();
    QDateTime dt = c.toDateTime(text, date + u' ' + time);
    if (!dt.isValid() && c.toDate(text, date).isValid())
        dt = QDateTime(c.toDate(text, date), QTime(0, 0));
    return dt.isValid() ? std::optional<QDateTime>(dt) : std::nullopt;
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

    // The dates of the files: the setting changes' export, "Time.csv" and a trend's raw data, one
    // list of each, in the files' order.
    QList<QStringList> fileDates()
    {
        QList<QStringList> dates(3);
        if (!open(14))
            return {};
        const std::optional<QString> text = DecodeExport(exported(0), false);
        const QList<QStringList> records = text ? ReadCsv(*text, ListSeparator()) : QList<QStringList>();
        const int rows = w->vfgBrowse->rows();
        if (records.size() < 6 + rows)
            return {};
        dates[0] << records[4][1];
        for (int r = 1; r < rows; ++r)
            dates[0] << records[6 + r][1];

        w->cmdInst_Click(6);
        const QString path = file(QStringLiteral("Time.csv"));
        Dialogs::queueAnswer(path);
        w->cmdSave->click();
        const std::optional<QString> summary = DecodeExport(fileBytes(path), false);
        w->ShowPage(3);
        if (!summary)
            return {};
        const QList<QStringList> lines = ReadCsv(*summary, QStringLiteral(","));
        for (qsizetype r = 1; r < lines.size(); ++r)
            if (lines[r].size() > 1)
                dates[1] << lines[r][1];

        w->chkRawData->setChecked(true);
        const bool opened = open(1);
        w->chkRawData->setChecked(false);
        if (!opened)
            return {};
        const QString raw =
            QDir(gStartFolder).filePath(b->BrowseSelection().Interval().GasBaseInfo(0).toString() + QStringLiteral(".csv"));
        const QList<QStringList> values = ReadCsv(latin1(fileBytes(raw)), QStringLiteral(","));
        QFile::remove(raw);
        for (const QStringList &r : values)
            dates[2] << r.value(0);
        return dates;
    }

    // The interval trend's Max and Min Date/Time cells of its export.
    QStringList extremeTimes()
    {
        if (!open(1))
            return {};
        const std::optional<QString> text = DecodeExport(exported(0), false);
        const QList<QStringList> records = text ? ReadCsv(*text, ListSeparator()) : QList<QStringList>();
        QStringList cells;
        for (qsizetype r = 0; r < records.size(); ++r) {
            const qsizetype max = records[r].indexOf(GetResText(5663));
            const qsizetype min = records[r].indexOf(GetResText(5664));
            if (max < 0 || min < 0)
                continue;
            for (qsizetype c = r + 1; c < records.size() && records[c].size() > min; ++c)
                cells << records[c][max] << records[c][min];
        }
        static const QRegularExpression form(QStringLiteral("^(\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}|-----|\\*\\*\\*\\*\\*)$"));
        for (const QString &cell : std::as_const(cells))
            if (!form.match(cell).hasMatch())
                return {QStringLiteral("not in the files' form: ") + cell};
        return cells;
    }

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

    // The setting changes' export read back against the table on the page: each row's number,
    // setting and value; the first that differs, "" when none does.
    QString settingTableNotExported()
    {
        const QmGrid &table = *w->vfgBrowse;
        const std::optional<QString> text = DecodeExport(exported(0), false);
        if (!text)
            return QStringLiteral("no file");
        const QList<QStringList> file = ReadCsv(*text, ListSeparator());
        for (int r = 0; r < table.rows(); ++r)
            for (int c : {0, 2, 3})
                if (file.value(6 + r).value(c) != table.textMatrix(r, c))
                    return QStringLiteral("row %1: %2 for %3").arg(r).arg(file.value(6 + r).value(c), table.textMatrix(r, c));
        return QString();
    }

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
            // (their dates in the files' form: datesInFilesInTheFilesForm)
            for (int r = 0; r < table.rows(); ++r)
                for (int c : {0, 2, 3})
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

    // The sensor history comes from outside the program: its sensor number, gas and full scale
    // are shown as stored in the pane, the table and the export and on paper, under any locale, and
    // a sensor number that is no number ("S-1") refuses nothing.
    void sensorHistoryAsStored_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *locale : {"en_US", "de_DE", "fa_IR"})
            QTest::newRow(locale) << QString::fromLatin1(locale);
    }
    void sensorHistoryAsStored()
    {
        QFETCH(QString, locale);
        QSqlDatabase db = Database::connection(gDatabasePath);
        const KeptTables kept({QStringLiteral("Log_head"), QStringLiteral("SensorHistory")});
        QVERIFY(kept.ok());
        QVERIFY(DbExec(db, QStringLiteral("Insert Into Log_head (SeqNo, Types, Model, SerialNo, UserID, StationID, "
                                          "FolderID, Names, Dates) Select 9000, 8, Model, 'SN9', 'U9', 'S9', '2024/02', "
                                          "'sensors', '2024-02-03 04:05:06' From Log_head Where Types = 1 Limit 1")));
        const QStringList stored{QStringLiteral("S-1"), QString::fromUtf8("ＣＨ４"), QStringLiteral("30.5")};
        QVERIFY(DbExec(db, QStringLiteral("Insert Into SensorHistory (RelNo, Dates, SensorNo, gasName, FullScale) "
                                          "Values (9000, '2024-02-03 04:05:06', ?, ?, ?)"),
                       {stored[0], stored[1], stored[2]}));
        QLocale::setDefault(QLocale(locale));
        const QList<QStringList> cells = seen(8);
        QVERIFY(shown(QStringLiteral("message")).isEmpty());
        const auto count = [&cells](const QString &value) {
            qsizetype found = 0;
            for (const QStringList &row : cells)
                found += row.count(value);
            return found;
        };
        for (const QString &value : {stored[0], stored[1]})
            QCOMPARE(count(value), 3);  // preview, table, export
        // the full scale, a number column, in the locale's number form: on the screen in its digits,
        // in the export in plain ones
        const QString onScreen = FormatGeneralNumber(30.5);
        QCOMPARE(count(onScreen), 2 + int(onScreen == PlainDigits(onScreen)));
        QCOMPARE(count(PlainDigits(onScreen)), 1 + int(onScreen == PlainDigits(onScreen)) * 2);
        // (the PDF's text gives full-width letters as ASCII ones)
        const QString printed = printOpenLog();
        for (const QString &value : {stored[0], onScreen})
            QVERIFY2(printed.contains(value), qPrintable(printed));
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

    // A stored setting image that cannot be read: the file says so where the table does, and the
    // next change is said to be not comparable in both, never compared with unwritten memory.
    void anUnreadableSettingImageExportsAsTheTableShowsIt()
    {
        // the log's first change, a day later once more, and the first image then Null
        QSqlDatabase db = Database::connection(gDatabasePath);
        const QString first = QStringLiteral("(Select SeqNo From Setting_Event Where RelNo = (Select Min(SeqNo) From "
                                             "Log_head Where Types = 14) Order By ChangeDate, SeqNo Limit 1)");
        QVERIFY(DbExec(db, QStringLiteral("Insert Into Setting_Event (SeqNo, RelNo, Dates, ChangeDate, Pno, SettingData) "
                                          "Select (Select Max(SeqNo) + 1 From Setting_Event), RelNo, Dates, "
                                          "datetime(ChangeDate, '+1 day'), Pno, SettingData From Setting_Event "
                                          "Where SeqNo = ") + first));
        QVERIFY(DbExec(db, QStringLiteral("Update Setting_Event Set SettingData = Null Where SeqNo = ") + first));
        QVERIFY(open(14));
        const QmGrid &table = *w->vfgBrowse;
        QStringList settings;
        for (int r = 1; r < table.rows(); ++r)
            settings << table.textMatrix(r, 2);
        QCOMPARE(settings.count(GetResText(30003)), 1);
        QCOMPARE(settings.count(GetResText(30028)), 1);
        QVERIFY(settings.indexOf(GetResText(30028)) < settings.indexOf(GetResText(30003)));  // newest first
        QCOMPARE(settingTableNotExported(), QString());
    }

    // A damaged pair of digits in one stored image loses only the setting it belongs to: the table,
    // the file and the printout list it as not read there and, in the next change, with its value
    // and a note; every other row stays as it was with the image whole.
    void aDamagedPairLosesOnlyItsSetting_data()
    {
        QTest::addColumn<int>("event");       // the change, oldest first, whose image is damaged
        QTest::addColumn<int>("byte");        // the damaged byte of its image
        QTest::addColumn<QString>("setting");  // the setting that holds the byte
        QTest::addColumn<QString>("next");     // its value in the next change, "" for none
        QTest::addColumn<bool>("lower");      // the images stored in lower-case digits
        QTest::newRow("channel block, middle") << 1 << 0 << u"★ gas1 COMB"_qs << u"4"_qs << false;
        QTest::newRow("channel point, first") << 0 << 34 + 14 << u"gas2 1st警報点"_qs << u"100"_qs << false;
        QTest::newRow("name, first") << 0 << 4 << u"gas1 ガス名"_qs << u"CH4       "_qs << false;
        QTest::newRow("name, last") << 2 << 5 << u"gas1 ガス名"_qs << QString() << false;
        QTest::newRow("instrument-wide, middle") << 1 << 196 << u"アラーム機能"_qs << u"OFF"_qs << false;
        QTest::newRow("instrument-wide, last") << 2 << 247 << u"上書き設定"_qs << QString() << false;
        QTest::newRow("lower-case digits") << 1 << 0 << u"★ gas1 COMB"_qs << u"4"_qs << true;
    }
    void aDamagedPairLosesOnlyItsSetting()
    {
        QFETCH(int, event);
        QFETCH(int, byte);
        QFETCH(QString, setting);
        QFETCH(QString, next);
        QFETCH(bool, lower);
        const KeptTables kept({QStringLiteral("Setting_Event")});
        QVERIFY(kept.ok());
        QList<QByteArray> images{QByteArray(248, '\0')};
        images[0][0] = 2;
        images[0].replace(3, 3, "CH4");
        images[0][196] = 1;
        images << images.last();
        images[1][0] = 3;
        images[1][34 + 14] = 100;
        images[1][247] = 1;
        images << images.last();
        images[2][0] = 4;
        images[2][196] = 0;
        images[2].replace(170, 4, "SEP1");
        const qint32 log = TestSupport::firstLog(14);
        const VbDate t0 = VbDate::fromParts(2024, 5, 31, 14, 0, 0);
        QSqlDatabase db = Database::connection(gDatabasePath);
        QVERIFY(DbExec(db, QStringLiteral("Delete From Setting_Event Where RelNo = ?"), {log}));
        for (int i = 0; i < images.size(); ++i) {
            const QString hex = QString::fromLatin1(images.at(i).toHex());
            QVERIFY(DbExec(db, QStringLiteral("Insert Into Setting_Event (SeqNo, RelNo, Dates, ChangeDate, Pno, SettingData) "
                                              "Values ((Select Max(SeqNo) + 1 From Setting_Event), ?, ?, ?, ?, ?)"),
                           {log, DbDate(t0), DbDate(t0.addDays(i)), QString::number(i), lower ? hex : hex.toUpper()}));
        }
        // each change's rows, setting and value
        const auto changes = [this] {
            QMap<QString, QList<QStringList>> rows;
            const QmGrid &table = *w->vfgBrowse;
            for (int r = 1; r < table.rows(); ++r)
                rows[table.textMatrix(r, 1)] << QStringList{table.textMatrix(r, 2), table.textMatrix(r, 3)};
            return rows;
        };
        const auto part = [&setting](QList<QStringList> rows, bool its) {
            rows.removeIf([&](const QStringList &row) { return (row.first() == setting) != its; });
            return rows;
        };
        QVERIFY(open(14));
        const QMap<QString, QList<QStringList>> whole = changes();
        QCOMPARE(whole.size(), images.size());

        QVERIFY(DbExec(db, QStringLiteral("Update Setting_Event Set SettingData = substr(SettingData, 1, ?) || 'x' || "
                                          "substr(SettingData, ?) Where RelNo = ? And Pno = ?"),
                       {2 * byte, 2 * byte + 2, log, QString::number(event)}));
        QVERIFY(open(14));
        const QMap<QString, QList<QStringList>> damaged = changes();
        const QString unread = u"cannot be read"_qs;
        const QString before = u" (the value before it cannot be read: it may have changed)"_qs;
        QCOMPARE(damaged.keys(), whole.keys());
        for (int i = 0; i < images.size(); ++i) {
            const QString date = FormatGeneralDate(t0.addDays(i));
            QCOMPARE(part(damaged[date], false), part(whole[date], false));
            const QList<QStringList> expected = i == event       ? QList<QStringList>{{setting, unread}}
                                                : i == event + 1 ? QList<QStringList>{{setting, next + before}}
                                                                 : part(whole[date], true);
            QCOMPARE(part(damaged[date], true), expected);
        }

        // the file and the printout say what the table says
        QCOMPARE(settingTableNotExported(), QString());
        const QString printed = printOpenLog();
        QCOMPARE(printed.count(unread), next.isEmpty() ? 1 : 2);
        QCOMPARE(printed.count(u"it may have changed"_qs), next.isEmpty() ? 0 : 1);
    }

    // One question before a file is replaced: the program's own, the save dialog does not ask; the
    // time summary's "Time.csv" asks the same, and No keeps the file.
    void oneQuestionBeforeReplacing()
    {
        QVERIFY(open(5));
        const QString path = file(QStringLiteral("same.csv"));
        const QByteArray first = exported(0, QStringLiteral("same.csv"));
        QVERIFY(!first.isEmpty());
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
        Dialogs::queueAnswer(int(Dialogs::No));
        w->cmdSave->click();
        QCOMPARE(fileBytes(path), first);
        QCOMPARE(shown(QStringLiteral("save")).size(), 1);
        QCOMPARE(shown(QStringLiteral("message")).size(), 1);
        QCOMPARE(shown(QStringLiteral("message"))[0].text, GetResText(5307));
        w->ShowPage(3);
    }

    // A database in which an earlier version stored an event's gas title in Arabic digits: the
    // table, the time summary, the export, the copy and "Time.csv" show it as stored, and the
    // database keeps it.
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
        QVERIFY2(copied().contains(u'\t' + stored + u'\t'), qPrintable(copied()));
        const std::optional<QString> exportedText = DecodeExport(exported(0), false);
        QVERIFY(exportedText);
        QVERIFY2(exportedText->contains(u',' + stored + u','), qPrintable(*exportedText));

        w->cmdInst_Click(6);
        QStringList summary;
        for (int r = 0; r < w->vfgTimeSummary->rows(); ++r)
            summary << w->vfgTimeSummary->textMatrix(r, 5);
        QVERIFY2(summary.filter(stored).size() == 1, qPrintable(summary.join(u'|')));
        const QString path = file(QStringLiteral("Time.csv"));
        Dialogs::queueAnswer(path);
        w->cmdSave->click();
        const std::optional<QString> written = DecodeExport(fileBytes(path), false);
        QVERIFY(written);
        QVERIFY2(written->contains(u',' + stored + u' '), qPrintable(*written));
        w->ShowPage(3);

        QVERIFY(DbSelect(q, QStringLiteral("Select GasName From Alarm_Event Where SeqNo = ?"), {seqNo}));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), stored);  // not written again
        q.finish();
        QVERIFY(DbExec(db, QStringLiteral("Update Alarm_Event Set GasName = ? Where SeqNo = ?"), {former, seqNo}));
    }

    // IDs and names stored in other digits (full-width, Arabic-Indic) leave as stored: the export
    // and the copy hold them character for character in either interface, in an encoding that
    // holds them, while every number the program writes beside them is in ASCII digits, under
    // fa_IR too.
    void storedTextsLeaveAsStored_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("japanese");
        QTest::newRow("English, en_US") << "en_US" << false;
        QTest::newRow("English, fa_IR") << "fa_IR" << false;
        QTest::newRow("Japanese, ja_JP") << "ja_JP" << true;
        QTest::newRow("Japanese, fa_IR") << "fa_IR" << true;
    }
    void storedTextsLeaveAsStored()
    {
        QFETCH(QString, locale);
        QFETCH(bool, japanese);
        const QString station = QString::fromUtf8("ＳＴ１２３");
        const QString user = QString::fromUtf8("田中１号");
        const QString gas = QString::fromUtf8("ＣＨ４");
        const QString eventGas = QString::fromUtf8("CO(٥٠٠ppm)");
        const KeptTables kept({QStringLiteral("Log_head"), QStringLiteral("SnapShot"), QStringLiteral("Alarm_Event"),
                               QStringLiteral("cHistory")});
        QVERIFY(kept.ok());
        QSqlDatabase db = Database::connection(gDatabasePath);
        QVERIFY(DbExec(db, QStringLiteral("Update Log_head Set UserID = ?, StationID = ?"), {user, station}));
        QVERIFY(DbExec(db, QStringLiteral("Update Log_head Set Gas1Name = ? Where Types = 1 And Trim(Gas1Name) <> ''"), {gas}));
        QVERIFY(DbExec(db, QStringLiteral("Update SnapShot Set UserID = ?, StationID = ?"), {user, station}));
        QVERIFY(DbExec(db, QStringLiteral("Update Alarm_Event Set GasName = ?"), {eventGas}));
        QVERIFY(DbExec(db, QStringLiteral("Update cHistory Set Gas1Name = ?"), {gas}));
        QLocale::setDefault(QLocale(locale));
        SetResLanguage(japanese ? ResLanguage::Japanese : ResLanguage::English);
        const QList<QPair<int, QStringList>> kinds{{1, {user, station, gas + u'('}},
                                                   {3, {user, station, gas}},
                                                   {5, {user, station, eventGas}},
                                                   {11, {user, station}}};
        for (const auto &[types, stored] : kinds) {
            QVERIFY(open(types));
            const std::optional<QString> text = DecodeExport(exported(0), japanese);
            QVERIFY(text);
            const QString copy = copied();
            for (const QString &textOut : {*text, copy}) {
                QString numbers = textOut;
                for (const QString &t : stored) {
                    QVERIFY2(textOut.contains(t), qPrintable(QStringLiteral("kind %1: %2 in\n%3").arg(types).arg(t, textOut)));
                    numbers.remove(t);
                }
                QVERIFY2(otherDigits(numbers) == 0, qPrintable(QStringLiteral("kind %1:\n%2").arg(types).arg(numbers)));
            }
        }
        // the screen shows the snapshots' dates in the locale's own digits meanwhile
        QCOMPARE(otherDigits(w->vfgBrowse->textMatrix(1, 3)) > 0, locale == QLatin1String("fa_IR"));
    }

    // A stored text of many thousand characters leaves whole, also where it is made of characters of
    // two halves, which no ANSI code page holds (the file is then UTF-8): one before them or none
    // sets each half at every step the export may take.
    void aLongTextLeavesWholeWithEveryCharacter_data()
    {
        QTest::addColumn<int>("before");
        QTest::newRow("none before") << 0;
        QTest::newRow("one before") << 1;
    }
    void aLongTextLeavesWholeWithEveryCharacter()
    {
        QFETCH(int, before);
        const QString user = QString(before, u'u') + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(70000);
        const KeptTables kept({QStringLiteral("Log_head")});
        QVERIFY(kept.ok());
        QVERIFY(DbExec(Database::connection(gDatabasePath), QStringLiteral("Update Log_head Set UserID = ?"), {user}));
        QVERIFY(open(1));
        const QByteArray bytes = exported(0);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const std::optional<QString> text = DecodeExport(bytes, false);
        QVERIFY(text);
        QVERIFY(text->contains(user));
    }

    // Dates in the program's files are in ASCII digits, without direction marks, in one form per
    // locale: the US English form where the locale's form holds words of another script (ar_EG's
    // "ص", ja_JP's "時", ko_KR's "오후") and the locale's own form otherwise, a midnight, which has
    // no time words, in the same form as the other dates of its column. Each date of the setting
    // changes' export, "Time.csv" and a trend's raw data reads with that one form as the date it is
    // under en_US; a trend's maximum and minimum times are "mm/dd hh:nn:ss" under every locale.
    void datesInFilesInTheFilesForm_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("usForm");
        QTest::newRow("ar_EG") << "ar_EG" << true;
        QTest::newRow("ko_KR") << "ko_KR" << true;
        QTest::newRow("ja_JP") << "ja_JP" << true;
        QTest::newRow("fa_IR") << "fa_IR" << false;
        QTest::newRow("de_DE") << "de_DE" << false;
        QTest::newRow("he_IL") << "he_IL" << false;
        QTest::newRow("en_US") << "en_US" << true;
    }
    void datesInFilesInTheFilesForm()
    {
        QFETCH(QString, locale);
        QFETCH(bool, usForm);
        // a midnight among the setting changes and the trouble events (rows of "Time.csv")
        const KeptTables kept({QStringLiteral("Setting_Event"), QStringLiteral("Trouble_Event")});
        QVERIFY(kept.ok());
        const QSqlDatabase db = Database::connection(gDatabasePath);
        QVERIFY(DbExec(db, QStringLiteral("Update Setting_Event Set ChangeDate = substr(ChangeDate, 1, 10) || ' 00:00:00' "
                                          "Where SeqNo In (Select Min(SeqNo) From Setting_Event Group By RelNo)")));
        QVERIFY(DbExec(db, QStringLiteral("Update Trouble_Event Set Dates = substr(Dates, 1, 10) || ' 00:00:00' "
                                          "Where SeqNo In (Select Min(SeqNo) From Trouble_Event Group By RelNo)")));

        const QLocale us(QLocale::English, QLocale::UnitedStates);
        QLocale::setDefault(us);
        const QList<QStringList> truth = fileDates();
        const QStringList extremes = extremeTimes();
        QLocale::setDefault(QLocale(locale));
        const QList<QStringList> dates = fileDates();
        QCOMPARE(extremeTimes(), extremes);

        const QLocale form = usForm ? us : QLocale(locale);
        QCOMPARE(dates.size(), truth.size());
        for (qsizetype column = 0; column < dates.size(); ++column) {
            QCOMPARE(dates[column].size(), truth[column].size());
            QVERIFY(!dates[column].isEmpty());
            int midnights = 0;
            for (qsizetype r = 0; r < dates[column].size(); ++r) {
                const QString &date = dates[column][r];
                QVERIFY2(std::all_of(date.begin(), date.end(), [](QChar c) { return c.unicode() < 128; }),
                         qPrintable(date));
                const std::optional<QDateTime> read = readFileDate(date, form);
                const std::optional<QDateTime> meant = readFileDate(truth[column][r], us);
                QVERIFY2(meant, qPrintable(truth[column][r]));
                QVERIFY2(read == meant, qPrintable(QStringLiteral("column %1: %2 for %3").arg(column).arg(date, truth[column][r])));
                midnights += meant->time() == QTime(0, 0) ? 1 : 0;
            }
            // the raw data's samples need hold no midnight
            QVERIFY2(midnights > 0 || column == 2, qPrintable(QString::number(column) + u' ' + dates[column].join(u'|')));
        }
    }
    // A benzene-select log whose first enabled channel has no name: the export shows the channel
    // the table shows, the first named one.
    void benzeneExportShowsTheTablesChannel()
    {
        const KeptTables kept({QStringLiteral("Log_head")});
        QVERIFY(kept.ok());
        QVERIFY(DbExec(Database::connection(gDatabasePath),
                       QStringLiteral("Update Log_head Set Gas1Name = ' ', Gas1Enable = 1, Gas2Name = 'C6H6', "
                                      "Gas2Enable = 0 Where Types = 16")));
        QVERIFY(open(16));
        const QString shown = w->vfgBrowse->textMatrix(0, 5);
        QVERIFY2(shown.startsWith(QStringLiteral("C6H6(")), qPrintable(shown));
        const QList<QStringList> file = ReadCsv(latin1(exported(0)), QStringLiteral(","));
        QVERIFY(file.size() > 5);
        QCOMPARE(file[5][5], shown);
        // the rows up to the blank line that ends the table, one a row of the table
        qsizetype r = 6;
        for (; r < file.size() && file[r].size() > 5; ++r)
            QVERIFY2(w->vfgBrowse->textMatrix(int(r) - 5, 5).startsWith(file[r][5]), qPrintable(file[r].join(u'|')));
        QCOMPARE(int(r) - 5, w->vfgBrowse->rows());
    }

    // A missing value is never shown as a value. A Null date, on/off, event code or channel of
    // one stored event shows as an empty cell in the table, the sheet and the export, where every
    // other cell stays, and nothing made up for it is printed; a Null log date, which the views
    // compute with, refuses the log in the pane and in View Data with the same words.
    void aNullIsEmptyOrRefused_data()
    {
        QTest::addColumn<int>("types");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("which");   // of the log's rows, the one made Null; the log's own for Log_head
        QTest::addColumn<QString>("madeUp");  // what a made-up value would print
        const QString oldest = QStringLiteral("Order By Dates, SeqNo");
        QTest::newRow("setting change date") << 14 << "Setting_Event" << "ChangeDate" << "Order By ChangeDate, SeqNo"
                                             << "12:00:00 AM";
        QTest::newRow("power on or off") << 7 << "Power_Event" << "Power_Type" << "And Power_Type <> 0" << "OFF";
        QTest::newRow("alarm event date") << 5 << "Alarm_Event" << "Dates" << oldest << "12:00:00 AM";
        QTest::newRow("alarm event code") << 5 << "Alarm_Event" << "Alarm_Type" << oldest << "";
        QTest::newRow("alarm event channel") << 5 << "Alarm_Event" << "GasNo" << oldest << "";
        QTest::newRow("trend's name") << 1 << "Log_head" << "Names" << "" << "";
    }
    void aNullIsEmptyOrRefused()
    {
        QFETCH(int, types);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, which);
        QFETCH(QString, madeUp);
        const bool refused = table == QLatin1String("Log_head");
        // the table, the sheet and the export of the log opened from its stored row
        const auto viewed = [this, types] {
            QList<QStringList> cells;
            if (!open(types))
                return cells;
            for (const QmGrid *g : {w->vfgBrowse, w->vfgSummary})
                for (int r = 0; r < g->rows(); ++r) {
                    QStringList row;
                    for (int c = 0; c < g->cols(); ++c)
                        row << g->textMatrix(r, c);
                    cells << row;
                }
            return cells + ReadCsv(DecodeExport(exported(0), false).value_or(QString()), ListSeparator());
        };
        const QList<QStringList> before = refused ? seen(types) : viewed();
        QVERIFY(!before.isEmpty());
        const QString printedBefore = printOpenLog();
        const qint32 seqNo = b->BrowseSelection().SeqNo;
        const KeptTables kept({table});
        QVERIFY(kept.ok());
        const QString row = refused ? QStringLiteral("?")
                                    : QStringLiteral("(Select SeqNo From %1 Where RelNo = ? %2 Limit 1)").arg(table, which);
        QVERIFY(DbExec(Database::connection(gDatabasePath),
                       QStringLiteral("Update %1 Set %2 = Null Where SeqNo = %3").arg(table, column, row), {seqNo}));
        Dialogs::clearShown();
        if (refused) {
            QVERIFY(TestSupport::viewStoredLog(*w, *b, types, seqNo).isEmpty());
            const QString said = GetResText(30741, {table, column});
            const QList<Dialogs::Shown> messages = shown(QStringLiteral("message"));
            QCOMPARE(messages.size(), 2);  // the pane, then View Data
            for (const Dialogs::Shown &m : messages)
                QVERIFY2(m.text.contains(said), qPrintable(m.text));
            return;
        }
        const QList<QStringList> after = viewed();
        QVERIFY(shown(QStringLiteral("message")).isEmpty());
        QCOMPARE(after.size(), before.size());
        int emptied = 0;
        for (qsizetype r = 0; r < after.size(); ++r) {
            QCOMPARE(after[r].size(), before[r].size());
            for (qsizetype c = 0; c < after[r].size(); ++c) {
                QVERIFY2(after[r][c] == before[r][c] || after[r][c].isEmpty(),
                         qPrintable(QStringLiteral("\"%1\" where \"%2\" was").arg(after[r][c], before[r][c])));
                emptied += int(after[r][c] != before[r][c]);
            }
        }
        QVERIFY(emptied > 0);
        const QString printed = printOpenLog();
        QVERIFY(!printed.isEmpty());
        QVERIFY2(madeUp.isEmpty() || printed.count(madeUp) <= printedBefore.count(madeUp), qPrintable(printed));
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
