// The print window on a PDF printer: the printer choice, the page header, the row printer, the page
// breaks and what a failed report leaves; each printout is read back from the PDF file.
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <clocale>
#include <cstring>
#include <memory>

#include <sys/stat.h>

#include "core/FileErrorText.h"
#include "core/Globals.h"
#include "instrument/IdListFile.h"
#include "core/ResourceStrings.h"
#include "logs/events/clsSettingEvent.h"
#include "logs/snapshot/clsSnapShot.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/QmGrid.h"
#include "platform/QmPrinter.h"
#include "print/frmPrint.h"
#include "support/InterfaceLanguage.h"
#include "support/OrdinaryUser.h"
#include "support/PdfPrint.h"
#include "support/PdfText.h"
#include "support/UnreadableFile.h"
#include "viewer/ExportFile.h"

using TestSupport::pdfLayout;
using TestSupport::pdfPages;
using TestSupport::PdfPrint;

namespace {

// The words of a page on the line of the first word with this text.
QStringList lineOf(const TestSupport::PdfPage &page, const QString &text)
{
    double y = -1;
    for (const auto &w : page.words)
        if (w.text == text) {
            y = w.yMin;
            break;
        }
    QStringList words;
    for (const auto &w : page.words)
        if (y >= 0 && qAbs(w.yMin - y) < 2)
            words << w.text;
    return words;
}

const TestSupport::PdfWord *findWord(const TestSupport::PdfPage &page, const QString &text)
{
    for (const auto &w : page.words)
        if (w.text == text)
            return &w;
    return nullptr;
}

// A print of a setting-change log on the PDF entry that asks for its file, answered with file (none:
// the question cancelled), and the questions after it with further answers.
bool printAskingForItsFile(PdfPrint &t, const QString &file, QString *error, const QVariantList &further = {})
{
    clsSettingEvent record;
    frmPrint p;
    p.DataType = frmPrint::SettingChanges;
    p.SettingData = &record;
    p.frmObj = &t.window;
    Dialogs::onNextModal([](QDialog *d) {
        auto *list = d->findChild<QComboBox *>(QStringLiteral("cmbList"));
        list->setCurrentIndex(list->findText(Printers::AskPdfDeviceName()));
        return int(QDialog::Accepted);
    });
    Dialogs::queueAnswer(file);
    for (const QVariant &answer : further)
        Dialogs::queueAnswer(answer);
    return p.GoPrinter(error);
}

// A save to path by one of the roads that replace a file: "print" (a PDF report), "export" (a text
// export, as Time.csv too), "ID list"; false with the reason when it cannot be.
bool saveBy(const QString &road, TestSupport::PdfPrint &t, const QString &path, QString *error);

// An empty setting-change report printed to t's file; false with the reason when it cannot be.
bool printSettingChanges(PdfPrint &t, QString *error)
{
    clsSettingEvent record;
    frmPrint p;
    p.DataType = frmPrint::SettingChanges;
    p.SettingData = &record;
    return t.print(p, error);
}
bool saveBy(const QString &road, TestSupport::PdfPrint &t, const QString &path, QString *error)
{
    if (road == QLatin1String("print")) {
        t.file = path;
        Printers::setPdfFile(path);
        return printSettingChanges(t, error);
    }
    if (road == QLatin1String("export"))
        return ExportFile::WriteTextFile(
            path, [](const ExportFile::TextSink &sink) { return sink(QStringLiteral("new report\r\n")); }, error);
    return IdListFile::Write(path, {QStringLiteral("STATION-A")}, error);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

class tst_printwindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ResetGlobals();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Cancel and a closed dialog print nothing and report no failure.
    void noPrinterChosen()
    {
        PdfPrint t;
        clsSettingEvent record;
        frmPrint p;
        p.DataType = frmPrint::SettingChanges;
        p.SettingData = &record;
        p.frmObj = &t.window;
        QString error;
        Dialogs::queueAnswer(int(QDialog::Rejected));
        QVERIFY(!p.GoPrinter(&error));
        QVERIFY(error.isEmpty());
        QVERIFY(!QFile::exists(t.file));
        const auto shown = Dialogs::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Printer List"));
    }

    // Without a file set up, the PDF entry asks for one as the job starts: no name prints nothing,
    // a name gets the printout, readable by all as the program's other files are.
    void pdfEntryAsksForItsFile()
    {
        const mode_t umask = ::umask(022);
        const auto restoreUmask = qScopeGuard([umask] { ::umask(umask); });
        PdfPrint t;
        Printers::setPdfFile(QString());
        QVERIFY(Printers::DeviceNames().endsWith(Printers::AskPdfDeviceName()));
        const QString named = t.dir.filePath(QStringLiteral("named.pdf"));
        for (const QString &answer : {QString(), named}) {
            QString error;
            QCOMPARE(printAskingForItsFile(t, answer, &error), !answer.isEmpty());
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(Dialogs::shown().last().kind, QStringLiteral("save"));
            QCOMPARE(QFile::exists(named), !answer.isEmpty());
        }
        QVERIFY(!pdfPages(named).isEmpty());
        QCOMPARE(QFile::permissions(named), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                                | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);

        // over that file the program asks itself (the save dialog does not): No prints nothing and
        // keeps it, Yes prints over it
        QFile kept(named);
        QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write("kept") == 4);
        kept.close();
        for (const int answer : {int(Dialogs::No), int(Dialogs::Yes)}) {
            Dialogs::clearShown();
            QString error;
            QCOMPARE(printAskingForItsFile(t, named, &error, {answer}), answer == Dialogs::Yes);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(readAll(named) == "kept", answer == Dialogs::No);
            QList<Dialogs::Shown> asked = Dialogs::shown();
            asked.removeIf([](const Dialogs::Shown &shown) { return shown.kind != QLatin1String("message"); });
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked[0].text, GetResText(5307));
        }
    }

    // A print to a file in a folder that is not there, on a Japanese system (the C library speaking
    // Japanese): nothing is printed and the reason is said in the interface language, whichever it
    // is, never in another one. The locale must be there (scripts/deps makes it): without it the
    // test would prove nothing, so it fails.
    void aPrintToAMissingFolderIsSaidInTheInterfaceLanguage_data() { TestSupport::addLanguageRows(); }
    void aPrintToAMissingFolderIsSaidInTheInterfaceLanguage()
    {
        QFETCH(bool, japanese);
        const QByteArray before = std::setlocale(LC_ALL, nullptr);
        QVERIFY2(std::setlocale(LC_ALL, "ja_JP.UTF-8"), "the locale ja_JP.UTF-8 is missing: run scripts/deps");
        const auto restore = qScopeGuard([&before] { std::setlocale(LC_ALL, before.constData()); });
        QVERIFY2(QString::fromLocal8Bit(std::strerror(ENOENT)) != QLatin1String("No such file or directory"),
                 "the C library's Japanese texts are missing: run scripts/deps");
        const TestSupport::InterfaceLanguage language(japanese);
        PdfPrint t;
        Printers::setPdfFile(QString());
        const QString missing = t.dir.filePath(QStringLiteral("gone/report.pdf"));
        QString error;
        QVERIFY(!printAskingForItsFile(t, missing, &error));
        QCOMPARE(error, missing + QStringLiteral(": ") + GetResText(30203));
        QVERIFY(!QFileInfo::exists(t.dir.filePath(QStringLiteral("gone"))));
        // a reason the program has no words of its own for is the C library's, in that language too
        QCOMPARE(SystemErrorText(ENOTEMPTY), japanese ? QString::fromLocal8Bit(std::strerror(ENOTEMPTY))
                                                      : QStringLiteral("Directory not empty"));
    }

    // The printer choice lists the printers and preselects the current one; OK as it opens takes it.
    void currentPrinterPreselected()
    {
        PdfPrint t;
        QStringList offered;
        QString selected;
        Dialogs::onNextModal([&](QDialog *d) {
            auto *list = d->findChild<QComboBox *>(QStringLiteral("cmbList"));
            for (int i = 0; i < list->count(); ++i)
                offered << list->itemText(i);
            selected = list->currentText();
            return int(QDialog::Accepted);
        });
        clsSettingEvent record;
        frmPrint p;
        p.DataType = frmPrint::SettingChanges;
        p.SettingData = &record;
        p.frmObj = &t.window;
        QVERIFY(p.GoPrinter());
        QCOMPARE(offered, Printers::DeviceNames());
        QCOMPARE(selected, Printers::CurrentDeviceName());
        if (QPrinterInfo::availablePrinterNames().isEmpty())
            QVERIFY(QFile::exists(t.file));
    }

    // The header line of every report kind.
    void pageHeader_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("sampling");
        QTest::addColumn<QString>("title");
        QTest::newRow("interval") << 1 << 0 << "QM-7T Data Logger (Interval Trend)";
        QTest::newRow("alarm") << 2 << 0 << "QM-7T Data Logger (Alarm Trend)";
        QTest::newRow("alarm sampled") << 2 << 2 << "QM-7T Data Logger (Interval Trend)";
        QTest::newRow("latest calibration") << 4 << 0 << "QM-7T Data Logger (Last Calibration)";
        QTest::newRow("sensor history") << 8 << 0 << "QM-7T Data Logger (Sensor History)";
        QTest::newRow("snapshot") << 11 << 0 << "QM-7T Data Logger (Normal Op Snap Log)";
        QTest::newRow("leak check") << 13 << 0 << "QM-7T Data Logger (Leak Check Snap Log)";
        QTest::newRow("benzene") << 16 << 0 << "QM-7T Data Logger (Benzene Select)";
        QTest::newRow("unknown kind") << 17 << 0 << "QM-7T Data Logger";
    }
    void pageHeader()
    {
        QFETCH(int, kind);
        QFETCH(int, sampling);
        QFETCH(QString, title);
        PdfPrint t;
        clsAlarm alarm;
        alarm.header().Sampling = qint16(sampling);
        frmPrint p;
        p.DataType = kind;
        p.AlarmData = &alarm;
        {
            QmPrinter printer(Printers::PdfDeviceName(t.file));
            p.PrintPageHeader(printer);
            // the body starts at the left edge in 9-point regular type
            QCOMPARE(printer.CurrentX, 0.0);
            QCOMPARE(printer.Font().pointSizeF(), 9.0);
            QVERIFY(!printer.Font().bold());
            printer.EndDoc();
        }
        const QStringList lines = pdfPages(t.file).value(0).split(QLatin1Char('\n'));
        const QString first = lines.value(0).simplified();
        QVERIFY2(first.startsWith(title + QLatin1Char(' ')) || first == title, qPrintable(first));
        // the date and time stand at the right on the same line
        QVERIFY2(first.contains(QRegularExpression(QStringLiteral("\\d+/\\d+/\\d{4} \\d+:\\d\\d:\\d\\d [AP]M$"))),
                 qPrintable(first));
    }

    // The certificate's header is its centred title alone, and the type stays 12-point bold.
    void certificateHeader()
    {
        PdfPrint t;
        frmPrint p;
        p.DataType = frmPrint::Certificate;
        {
            QmPrinter printer(Printers::PdfDeviceName(t.file));
            p.PrintPageHeader(printer);
            QCOMPARE(printer.CurrentY, 1200.0);
            QVERIFY(printer.Font().bold());
            QCOMPARE(printer.Font().pointSizeF(), 12.0);
            printer.EndDoc();
        }
        const auto pages = pdfLayout(t.file);
        QCOMPARE(pages.size(), size_t(1));
        QCOMPARE(pages[0].words.size(), size_t(2));
        const double left = pages[0].words[0].xMin;
        const double right = pages[0].words[1].xMax;
        // centred in the printable area, 1200 twips (60 points) below its top
        QVERIFY(qAbs((left + right) / 2 - pages[0].width / 2) < 20);
        QVERIFY(pages[0].words[0].yMin > 60 && pages[0].words[0].yMin < 100);
    }

    // Each alignment code places its text as the column table says; a row is 1.1 "W" heights.
    void rowAlignment()
    {
        PdfPrint t;
        frmPrint p;
        double rowHeight = 0;
        {
            QmPrinter printer(Printers::PdfDeviceName(t.file));
            printer.setFontSize(9);
            for (int i = 0; i <= 5; ++i)
                p.ColumnX[size_t(i)] = float(1440 + 1440 * i);  // one inch per column
            p.ColumnAlign = {0, 1, 2, 3, 4};
            printer.CurrentY = 1440;
            p.PrintTableRow(printer, {"AB", "AB", "AB", "12.5", "-----"});
            rowHeight = printer.CurrentY - 1440;
            QVERIFY(qFuzzyCompare(rowHeight, 1.1 * printer.TextHeight(QStringLiteral("W"))));
            p.PrintTableRow(printer, {QString()});
            QVERIFY(qFuzzyCompare(printer.CurrentY, 1440 + 2 * rowHeight));
            p.PrintTableRow(printer, {"", "", "", "ALARM", "ALARM"});
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, p.PrintTableRow(printer, QStringList(12, QStringLiteral("x"))));
            printer.EndDoc();
        }
        const auto pages = pdfLayout(t.file);
        QCOMPARE(pages.size(), size_t(1));
        std::vector<TestSupport::PdfWord> first, third;
        for (const auto &w : pages[0].words)
            (w.yMin < 72 + rowHeight / 20 ? first : third).push_back(w);
        QCOMPARE(first.size(), size_t(5));
        QCOMPARE(third.size(), size_t(2));
        // positions from the left-aligned first cell, which stands at one inch into the printable area
        const double inch = 72;
        const auto at = [&](double x) { return first[0].xMin + x - inch; };
        QVERIFY(qAbs((first[1].xMin + first[1].xMax) / 2 - at(2.5 * inch)) < 1);  // centred
        QVERIFY(qAbs(first[2].xMax - at(4 * inch - 0.2 * inch)) < 1);              // right, short of the edge
        QVERIFY(qAbs(first[3].xMax - at(5 * inch - 0.2 * inch)) < 1);              // a number: right
        QVERIFY(qAbs((first[4].xMin + first[4].xMax) / 2 - at(5.5 * inch)) < 1);  // "---": centred
        QVERIFY(qAbs((third[0].xMin + third[0].xMax) / 2 - at(4.5 * inch)) < 1);  // a word: centred
        QVERIFY(qAbs(third[1].xMin - at(5 * inch)) < 1);                          // a word: left
        QVERIFY(third[0].yMin - first[0].yMin > 1.9 * rowHeight / 20);
    }

    // A cell prints inside its cell: a line break or other control character as a mark on its one
    // line. A text too long for its column goes on over further lines in the column at the row's
    // size, whole, and the next row starts below it.
    void cellsKeepTheirTexts()
    {
        PdfPrint t;
        frmPrint p;
        const QString wrapped = QStringLiteral("A text too long for one inch at the size of its row");
        {
            QmPrinter printer(Printers::PdfDeviceName(t.file));
            printer.setFontSize(9);
            for (int i = 0; i <= 4; ++i)
                p.ColumnX[size_t(i)] = float(1440 + 1440 * i);
            p.ColumnAlign = {0, 0, 0, 1};
            printer.CurrentY = 1440;
            p.PrintTableRow(printer, {"1", "AB\n12", "x\ty\r\nz", "Unbroken"});
            p.PrintTableRow(printer, {"2", "next", "row", wrapped});
            p.PrintTableRow(printer, {"3", "last"});
            printer.EndDoc();
        }
        const auto pages = pdfLayout(t.file);
        QCOMPARE(pages.size(), size_t(1));
        const auto &page = pages[0];
        const TestSupport::PdfWord *one = findWord(page, QStringLiteral("1"));
        const TestSupport::PdfWord *two = findWord(page, QStringLiteral("2"));
        const TestSupport::PdfWord *three = findWord(page, QStringLiteral("3"));
        QVERIFY(one && two && three);
        const double inch = 72;
        const auto inColumn = [&](const QString &text, int column) {
            const TestSupport::PdfWord *w = findWord(page, text);
            return w && w->yMin >= one->yMin - 1 && w->yMax < two->yMin + 1 && w->xMin >= one->xMin + column * inch - 1
                   && w->xMax <= one->xMin + (column + 1) * inch;
        };
        QVERIFY(inColumn(QString::fromUtf8("AB¶12"), 1));
        QVERIFY(inColumn(QString::fromUtf8("x·y¶z"), 2));
        QVERIFY(inColumn(QStringLiteral("Unbroken"), 3));
        QStringList lines;
        double lowest = 0;
        for (const auto &w : page.words) {
            QVERIFY2(qAbs((w.yMax - w.yMin) - (one->yMax - one->yMin)) < 0.1, qPrintable(w.text));
            if (w.xMin < one->xMin + 3 * inch - 1 || w.yMax < two->yMin)
                continue;
            QVERIFY2(w.xMax <= one->xMin + 4 * inch, qPrintable(w.text));
            lines << w.text;
            lowest = std::max(lowest, w.yMax);
        }
        QCOMPARE(lines.join(u' '), wrapped);
        QVERIFY(lowest - two->yMin > 1.9 * (two->yMax - two->yMin));  // two lines at least
        QVERIFY(three->yMin > lowest - 0.5);
    }

    // Columns of long unbroken data on a line too short for it: a column is still as wide as its
    // heading's longest word and its data's when the line holds those, whatever the data around it.
    // A Japanese heading's words are its runs of katakana and of kanji: it may go over two lines
    // between them, each whole.
    void sharedColumnsKeepWholeWords_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("data");
        QTest::newRow("English heading") << QStringLiteral("Temperature") << QStringList{"Temperature"}
                                         << QStringLiteral("25.0");
        QTest::newRow("Japanese heading") << QString::fromUtf8("インターバル時間")
                                          << QStringList{QString::fromUtf8("インターバル"), QString::fromUtf8("時間")}
                                          << QStringLiteral("10");
        QTest::newRow("Japanese heading of kanji") << QString::fromUtf8("最終校正日") << QStringList{QString::fromUtf8("最終校正日")}
                                                   << QStringLiteral("10");
    }
    void sharedColumnsKeepWholeWords()
    {
        QFETCH(QString, heading);
        QFETCH(QStringList, words);
        QFETCH(QString, data);
        const QString longWord = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
        const QStringList headings{"A", heading, "B", "C", "D", "E", "F"};
        QStringList row(headings.size(), longWord);
        row[1] = data;
        PdfPrint t;
        frmPrint p;
        {
            QmPrinter printer(Printers::PdfDeviceName(t.file));
            printer.setFontSize(9);
            p.ColumnX.fill(0);
            p.ColumnX[0] = 1440;
            p.ColumnX[size_t(headings.size())] = 1440 * 7;  // six inches
            p.ColumnAlign.fill(1);
            p.ShareColumns(printer, int(headings.size()), 3,
                           [&](int r, int c) { return r == 0 ? headings[c] : row[c]; });
            printer.CurrentY = 1440;
            p.PrintHeadingRow(printer, headings);
            p.PrintTableRow(printer, row);
            p.PrintTableRow(printer, row);
            printer.EndDoc();
        }
        const auto pages = pdfLayout(t.file);
        QCOMPARE(pages.size(), size_t(1));
        const bool wordsWhole = std::all_of(words.begin(), words.end(), [&](const QString &w) { return findWord(pages[0], w); });
        QVERIFY2(findWord(pages[0], heading) || wordsWhole, qPrintable(heading));
        QVERIFY2(findWord(pages[0], data), qPrintable(data));
    }

    // A report of setting changes: the header, the property sheet and the window's table.
    void settingChangeReport()
    {
        PdfPrint t;
        clsSettingEvent record;
        record.header().SerialNo = QStringLiteral("SN0042");
        record.header().Dates = VbDate::fromParts(2024, 3, 7, 9, 30, 0);
        t.fillGrid({{"No", "Date/Time", "Setting", "Value"},
                    {"1", "2024/03/07 09:00:00", "Backlight", "ON"},
                    {"2", "2024/03/07 09:05:00", "Beep", "OFF"}});
        frmPrint p;
        p.DataType = frmPrint::SettingChanges;
        p.SettingData = &record;
        QString error;
        QVERIFY2(t.print(p, &error), qPrintable(error));
        const QStringList pages = pdfPages(t.file);
        QCOMPARE(pages.size(), 1);
        const QString page = pages[0];
        for (const char *expected : {"(Setting Event)", "Property", "Value", "SN0042", "Station ID", "Last Download",
                                     "3/7/2024 9:30:00 AM", "Setting", "Backlight", "Beep"})
            QVERIFY2(page.contains(QLatin1String(expected)), expected);
        // the blank station and user IDs print their dash placeholders
        QVERIFY(page.contains(QStringLiteral("----------------")));
        const auto layout = pdfLayout(t.file);
        QCOMPARE(lineOf(layout[0], QStringLiteral("Backlight")),
                 QStringList({"1", "2024/03/07", "09:00:00", "Backlight", "ON"}));
    }

    // A failing report leaves no document: an earlier file of that name stays as it was.
    void failedReportKeepsEarlierFile()
    {
        PdfPrint t;
        {
            QFile old(t.file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("earlier report");
        }
        frmPrint p;
        p.DataType = frmPrint::SettingChanges;  // its record was never loaded
        QString error;
        QVERIFY(!t.print(p, &error));
        QVERIFY(!error.isEmpty());
        QFile old(t.file);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("earlier report"));
        QCOMPARE(QDir(t.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.pdf")});
    }

    // A file the user may not write is never replaced, by a print to it as by an export to it:
    // each refuses with the file and the system's reason in the interface language, and the file
    // and its folder stay as they were.
    void aWriteProtectedFileIsNeverReplaced_data() { TestSupport::addLanguageRows(); }
    void aWriteProtectedFileIsNeverReplaced()
    {
        QFETCH(bool, japanese);
        PdfPrint t;
        const WriteProtectedFile earlier(t.file, "earlier report");
        QVERIFY(earlier.isValid());
        const TestSupport::InterfaceLanguage language(japanese);
        const QString refused = FileFailureText(t.file, EACCES);
        QString error;
        QVERIFY(!printSettingChanges(t, &error));
        QCOMPARE(error, refused);
        error.clear();
        QVERIFY(!ExportFile::WriteTextFile(
            t.file, [](const ExportFile::TextSink &sink) { return sink(QStringLiteral("new report\r\n")); }, &error));
        QCOMPARE(error, refused);
        QFile file(t.file);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("earlier report"));
        QCOMPARE(QDir(t.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.pdf")});
    }

    // A print and an export to a symbolic link write through it to its target, in another folder,
    // and leave the link a link; a target the user may not write is refused by both with the target
    // named, and stays as it was.
    void aPrintOrExportToALinkWritesItsTarget_data()
    {
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("protectedTarget");
        QTest::newRow("print") << true << false;
        QTest::newRow("export") << false << false;
        QTest::newRow("print, target write-protected") << true << true;
        QTest::newRow("export, target write-protected") << false << true;
    }
    void aPrintOrExportToALinkWritesItsTarget()
    {
        QFETCH(bool, print);
        QFETCH(bool, protectedTarget);
        PdfPrint t;
        QVERIFY(QDir(t.dir.path()).mkdir(QStringLiteral("reports")));
        const QString target = t.dir.filePath(QStringLiteral("reports/target.pdf"));
        const QString link = t.file;
        // the link as users make them, relative to its folder
        QVERIFY(QFile::link(QStringLiteral("reports/target.pdf"), link));
        std::unique_ptr<WriteProtectedFile> earlier;
        if (protectedTarget) {
            earlier = std::make_unique<WriteProtectedFile>(target, "earlier report");
            QVERIFY(earlier->isValid());
        } else {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("earlier report") > 0);
        }
        QString error;
        const bool written =
            print ? printSettingChanges(t, &error)
                  : ExportFile::WriteTextFile(
                        link, [](const ExportFile::TextSink &sink) { return sink(QStringLiteral("new report\r\n")); },
                        &error);
        QCOMPARE(written, !protectedTarget);
        QCOMPARE(error, protectedTarget ? FileFailureText(target, EACCES) : QString());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(target).absoluteFilePath());
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (protectedTarget)
            QCOMPARE(bytes, QByteArray("earlier report"));
        else
            QVERIFY2(bytes.startsWith(print ? "%PDF" : "new report"), bytes.left(20).constData());
        // nothing left beside either
        QCOMPARE(QDir(t.dir.filePath(QStringLiteral("reports"))).entryList(QDir::Files), QStringList{QStringLiteral("target.pdf")});
        QCOMPARE(QDir(t.dir.path()).entryList(QDir::Files | QDir::System), QStringList{QStringLiteral("report.pdf")});
    }

    // A save over a file keeps the file's owner and mode, so that a private file stays private: named
    // directly, through a link or through a chain of links, by every road that replaces a file. As
    // root the file is another user's and stays that user's; as an ordinary user it is the user's own.
    void aSaveOverAFileKeepsItsOwnerAndMode_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("links");
        QTest::addColumn<bool>("ordinary");
        for (const char *road : {"print", "export", "ID list"})
            for (const int mode : {0600, 0640, 0644})
                for (const int links : {0, 1, 2})
                    for (const bool ordinary : {false, true})
                        QTest::addRow("%s, %o, %d links%s", road, mode, links, ordinary ? ", ordinary user" : "")
                            << QString::fromLatin1(road) << mode << links << ordinary;
    }
    void aSaveOverAFileKeepsItsOwnerAndMode()
    {
        QFETCH(QString, road);
        QFETCH(int, mode);
        QFETCH(int, links);
        QFETCH(bool, ordinary);
        uid_t uid = 0;
        gid_t gid = 0;
        if (::geteuid() != 0 || !OrdinaryUser::find(&uid, &gid))
            QSKIP("needs root and a user \"nobody\": the file is given to another user");
        PdfPrint t;
        const QByteArray folder = QFile::encodeName(t.dir.path());
        QVERIFY(::chown(folder.constData(), uid, gid) == 0);
        QVERIFY(QDir(t.dir.path()).mkdir(QStringLiteral("reports")));
        QVERIFY(::chown(QFile::encodeName(t.dir.filePath(QStringLiteral("reports"))).constData(), uid, gid) == 0);
        const QString target = t.dir.filePath(QStringLiteral("reports/target"));
        QString path = target;
        for (int i = 1; i <= links; ++i) {
            const QString link = t.dir.filePath(QStringLiteral("link%1").arg(i));
            QVERIFY(QFile::link(QFileInfo(path).absoluteFilePath(), link));
            path = link;
        }
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("earlier") == 7);
        old.close();
        const QByteArray name = QFile::encodeName(target);
        QVERIFY(::chown(name.constData(), uid, gid) == 0 && ::chmod(name.constData(), mode_t(mode)) == 0);
        QString error;
        QVERIFY2(OrdinaryUser::run(ordinary, [&] { return saveBy(road, t, path, &error); }), qPrintable(error));
        QVERIFY(readAll(target) != "earlier");
        struct stat st {};
        QVERIFY(::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode));
        QCOMPARE(int(st.st_mode & 07777), mode);
        QCOMPARE(st.st_uid, uid);
        QCOMPARE(st.st_gid, gid);
        for (int i = 1; i <= links; ++i)
            QVERIFY(QFileInfo(t.dir.filePath(QStringLiteral("link%1").arg(i))).isSymLink());
        QCOMPARE(QDir(t.dir.filePath(QStringLiteral("reports"))).entryList(QDir::Files), QStringList{QStringLiteral("target")});
    }

    // A name whose links lead round in a loop is refused by every road as the system words it, the
    // name given, in the interface language; the links stay as they were and nothing is left beside.
    void aLoopOfLinksIsRefused_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<bool>("ordinary");
        for (const char *road : {"print", "export", "ID list"})
            for (const bool japanese : {false, true})
                for (const bool ordinary : {false, true})
                    QTest::addRow("%s, %s%s", road, japanese ? "ja" : "en", ordinary ? ", ordinary user" : "")
                        << QString::fromLatin1(road) << japanese << ordinary;
    }
    void aLoopOfLinksIsRefused()
    {
        QFETCH(QString, road);
        QFETCH(bool, japanese);
        QFETCH(bool, ordinary);
        PdfPrint t;
        if (ordinary) {
            uid_t uid = 0;
            gid_t gid = 0;
            if (::geteuid() != 0 || !OrdinaryUser::find(&uid, &gid))
                QSKIP("needs root and a user \"nobody\" to act as an ordinary user");
            QVERIFY(::chown(QFile::encodeName(t.dir.path()).constData(), uid, gid) == 0);
        }
        const QString path = t.dir.filePath(QStringLiteral("report.pdf"));
        const QString other = t.dir.filePath(QStringLiteral("other.pdf"));
        QVERIFY(QFile::link(QStringLiteral("other.pdf"), path));
        QVERIFY(QFile::link(QStringLiteral("report.pdf"), other));
        const TestSupport::InterfaceLanguage language(japanese);
        QString error;
        bool written = true;
        {
            std::unique_ptr<OrdinaryUser> user;
            if (ordinary) {
                user = std::make_unique<OrdinaryUser>();
                QVERIFY(user->isValid());
            }
            written = saveBy(road, t, path, &error);
        }
        QVERIFY(!written);
        QCOMPARE(error, FileFailureText(path, ELOOP));
        QVERIFY(error.contains(GetResText(30875)));
        QCOMPARE(QFileInfo(path).symLinkTarget(), other);
        QCOMPARE(QFileInfo(other).symLinkTarget(), path);
        QCOMPARE(QDir(t.dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 QStringList({QStringLiteral("other.pdf"), QStringLiteral("report.pdf")}));
    }

    // A printer that cannot take the document (here a PDF file in a folder that does not exist)
    // is a failure the caller hears of, with the file and the system's reason.
    void printerFailure()
    {
        PdfPrint t;
        t.file = t.dir.filePath(QStringLiteral("missing/report.pdf"));
        Printers::setPdfFile(t.file);
        QString error;
        QVERIFY(!printSettingChanges(t, &error));
        QCOMPARE(error, t.file + QStringLiteral(": No such file or directory"));
        QVERIFY(!QFile::exists(t.file));

        // told in the interface language
        SetResLanguage(ResLanguage::Japanese);
        error.clear();
        const bool printed = printSettingChanges(t, &error);
        SetResLanguage(ResLanguage::English);
        QVERIFY(!printed);
        QCOMPARE(error, t.file + QString::fromUtf8(": 指定されたパスが見つかりません。"));
    }

    // A long trend table goes on over pages, each with the header and the headings; no page ends
    // in headings without rows.
    void trendTablePages()
    {
        PdfPrint t;
        clsInterval record;
        record.channel(0).Name = QStringLiteral("CH4");
        record.channel(0).Full = 100;
        record.channel(0).Point = 0;
        record.channel(0).Unit = QStringLiteral("%LEL");
        QList<QStringList> rows{{"No", "Date/Time", "a", "b", "c", "d", "e", "f"}};
        for (int r = 1; r <= 150; ++r)
            rows << QStringList{QString::number(r), QStringLiteral("03/07 09:%1:00").arg(r % 60, 2, 10, QLatin1Char('0')),
                                QStringLiteral("R%1").arg(r), "0", "20.9", "-----", "-----", "25"};
        t.fillGrid(rows);
        t.grid->setCellBackColor(5, 2, QColor(255, 0, 0));  // an event cell
        frmPrint p;
        p.DataType = frmPrint::IntervalTrend;
        p.IntervalData = &record;
        QString error;
        QVERIFY2(t.print(p, &error), qPrintable(error));
        const QStringList pages = pdfPages(t.file);
        QVERIFY(pages.size() >= 3);
        int printed = 0;
        for (const QString &page : pages) {
            QVERIFY(page.contains(QLatin1String("QM-7T Data Logger (Interval Trend)")));
            QVERIFY(page.contains(QLatin1String("CH4(100%LEL)")));
            const int before = printed;
            for (int r = printed + 1; r <= 150 && page.contains(QStringLiteral("R%1 ").arg(r)); ++r)
                printed = r;
            QVERIFY(printed > before);
        }
        QCOMPARE(printed, 150);
        QVERIFY(!pages[1].contains(QLatin1String("Property")));  // the sheet is on the first page only
        // the event cell stands at its column's edge, the others are centred
        const auto layout = pdfLayout(t.file);
        const auto *event = findWord(layout[0], QStringLiteral("R5"));
        const auto *plain = findWord(layout[0], QStringLiteral("R6"));
        QVERIFY(event && plain);
        QVERIFY(plain->xMin - event->xMin > 10);
    }

    // One long event text in four channel columns of a long trend table takes further lines of its
    // own: every date of the table stays on its row's one line, and the table takes no more pages
    // than that one row's further lines need.
    void oneLongCellTakesNoOtherColumnsRoom()
    {
        constexpr int kRows = 182;
        const QString outlier = QStringLiteral("S ID Change:ST'N-0123456789");
        int pagesWithout = 0;
        for (const bool withOutlier : {false, true}) {
            PdfPrint t;
            clsInterval record;
            for (int c = 0; c < 6; ++c) {
                record.channel(c).Name = QStringLiteral("CH%1").arg(c + 1);
                record.channel(c).Full = 100;
                record.channel(c).Unit = QStringLiteral("%LEL");
            }
            QList<QStringList> rows{{"No", "Date/Time", "a", "b", "c", "d", "e", "f"}};
            for (int r = 1; r <= kRows; ++r)
                rows << QStringList{QString::number(r),
                                    QStringLiteral("2024/01/04 19:%1:30").arg(r % 60, 2, 10, QLatin1Char('0')),
                                    "12.5 %LEL", "20.9 vol%", "0 ppm", "0.0 ppm", "0 ppm", "25.0 C"};
            if (withOutlier)
                for (int c = 2; c < 6; ++c)
                    rows[91][c] = outlier;
            t.fillGrid(rows);
            frmPrint p;
            p.DataType = frmPrint::IntervalTrend;
            p.IntervalData = &record;
            QString error;
            QVERIFY2(t.print(p, &error), qPrintable(error));
            const auto layout = pdfLayout(t.file);
            int dates = 0;
            for (const auto &page : layout)
                for (const auto &day : page.words) {
                    if (day.text != QLatin1String("2024/01/04"))
                        continue;
                    ++dates;
                    // its time on its line, right of it
                    const auto time = std::find_if(page.words.begin(), page.words.end(), [&](const auto &w) {
                        return w.text.startsWith(QLatin1String("19:")) && std::abs(w.yMin - day.yMin) < 1 && w.xMin > day.xMax;
                    });
                    QVERIFY2(time != page.words.end(), qPrintable(QStringLiteral("a date broken at %1,%2").arg(day.xMin).arg(day.yMin)));
                }
            QCOMPARE(dates, kRows);
            if (!withOutlier)
                pagesWithout = int(layout.size());
            else
                QVERIFY2(int(layout.size()) <= pagesWithout + 1, qPrintable(QString::number(layout.size())));
        }
    }

    // The lists and the normal-operation snapshot print landscape, the rest portrait.
    void orientation_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("snapshot") << 11 << true;
        QTest::newRow("setting changes") << 14 << false;
    }
    void orientation()
    {
        QFETCH(int, kind);
        QFETCH(bool, landscape);
        PdfPrint t;
        t.fillGrid({{"No", "a", "b", "c", "d", "e", "f", "g", "h", "i"}});
        clsSettingEvent setting;
        frmPrint p;
        p.DataType = kind;
        p.SettingData = &setting;
        clsSnapShot snap;
        p.SnapData = &snap;
        QString error;
        QVERIFY2(t.print(p, &error), qPrintable(error));
        const auto pages = pdfLayout(t.file);
        QCOMPARE(pages.size(), size_t(1));
        QCOMPARE(pages[0].width > pages[0].height, landscape);
    }
};

QTEST_MAIN(tst_printwindow)
#include "tst_printwindow.moc"
