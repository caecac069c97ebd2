// A database another program wrote may hold columns of its own beside the program's: every table the
// file holds (as its own schema lists them) takes columns whose names hold a double quote, "%1" and
// "%2", spaces, brackets, a placeholder mark and another script, with a value in every row. Every road
// to the stored logs then shows what it showed before and says nothing: each kind's pane, View Data
// with its export and print, the Instrument button, the time summary of each instrument and the
// history page.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "browser/LogBrowser.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "imagebuilder/ImageScenarios.h"
#include "imagebuilder/MemoryImage.h"
#include "logs/snapshot/SnapShotImport.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "support/InstrumentWait.h"
#include "support/PdfPrint.h"
#include "support/PdfText.h"
#include "support/SimulatorProcess.h"
#include "support/ViewStoredLog.h"

namespace {
// The names as SQLite holds them (in a statement: "Me""mo", "Note%1", ...).
const QStringList kOddNames{QStringLiteral("Me\"mo"), QStringLiteral("Note%1"), QStringLiteral("%2 and %1"),
                            QStringLiteral("with spaces"), QStringLiteral("it's"), QStringLiteral("[Bracket]"),
                            QStringLiteral("`tick`"), QStringLiteral("?"), QStringLiteral(":name"),
                            QStringLiteral("メモ欄")};

QSqlDatabase db()
{
    // The path is read at each call, so the helpers below follow whatever gDatabasePath holds at
    // that moment.
    return Database::connection(gDatabasePath);
}

QString quoted(const QString &name)
{
    // Inside a quoted SQL name a double quote is written twice: Me"mo becomes "Me""mo". The copy
    // is needed because replace() changes the string it is called on.
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

QStringList tables()
{
    QStringList names;
    QSqlQuery q(db());
    // Names beginning with "sqlite" are SQLite's own tables, which cannot be altered. A failed
    // query gives an empty list, which the test notices when it looks for Log_head.
    if (q.exec(QStringLiteral("Select name From sqlite_master Where type = 'table' And name Not Like 'sqlite%'")))
        while (q.next())
            names << q.value(0).toString();
    return names;
}

QStringList columnsOf(const QString &table)
{
    QStringList names;
    QSqlQuery q(db());
    if (q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table))))
        while (q.next())
            names << q.value(1).toString();
    return names;
}

QList<QStringList> gridCells(const QmGrid *g)
{
    QList<QStringList> cells;
    for (int r = 0; r < g->rows(); ++r) {
        QStringList row;
        for (int c = 0; c < g->cols(); ++c)
            row << g->textMatrix(r, c);
        cells << row;
    }
    return cells;
}
}  // namespace

// One window serves the whole run: initTestCase fills its database from a simulated instrument and
// a snapshot file, then the single test walks the roads, alters the tables and walks them again.
// The two walks are compared as maps from road to cells.
class TestOddColumnNames : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    SimulatorProcess m_sim;
    std::unique_ptr<frmMain> w;
    // Belongs to the window, found among its children, so it must not be used once w is reset.
    LogBrowser *b = nullptr;

    // What each road shows, by road; a message shown there is part of it.
    using Seen = QMap<QString, QList<QStringList>>;

    // Only records of kind "message" count; the file choice of an export is recorded as well and
    // would otherwise pass for something said.
    static QStringList messages()
    {
        QStringList out;
        for (const Dialogs::Shown &s : Dialogs::shown())
            if (s.kind == QLatin1String("message"))
                out << s.text;
        return out;
    }

    // The road's cells, and last what was said there (and why, when the log could not be reached).
    void add(Seen &seen, const QString &road, const QList<QStringList> &cells, const QString &why = QString())
    {
        // The row of messages is appended even when it is empty, so last() on a road's value is
        // that row and not a row of cells. It is read before the clearing, which lets the next
        // road start with nothing said.
        seen.insert(road, cells + QList<QStringList>{messages() + (why.isEmpty() ? QStringList() : QStringList{why})});
        Dialogs::clearShown();
    }

    // The printed words, but the time of printing (the right half of each page's top line).
    QList<QStringList> printed()
    {
        TestSupport::PdfPrint pdf;
        pdf.choosePdf();
        w->cmdBrowse[0]->click();
        QStringList words;
        for (const TestSupport::PdfPage &page : TestSupport::pdfLayout(pdf.file)) {
            // Starting from the page height lets the smallest yMin win, wherever the first line
            // sits.
            double top = page.height;
            for (const TestSupport::PdfWord &word : page.words)
                top = std::min(top, word.yMin);
            // The time of printing differs between the two walks and would fail the comparison. On
            // a page 600 wide whose top word is at 40, a word at height 42 and x 350 is dropped;
            // one at x 50, or any at height 60, stays.
            for (const TestSupport::PdfWord &word : page.words)
                if (word.yMin > top + 3 || word.xMin < page.width / 2)
                    words << word.text;
        }
        return {words};
    }

    QList<QStringList> exported()
    {
        const QString path = m_dir.filePath(QStringLiteral("out.csv"));
        // Without this, an export that wrote nothing would be read as the file of the kind before
        // it.
        QFile::remove(path);
        Dialogs::queueAnswer(QVariantList{path, 0});
        w->cmdBrowse[2]->click();
        QFile f(path);
        return {QString::fromUtf8(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray()).split(QStringLiteral("\r\n"))};
    }

    // Every road of every listed kind's first log and of every instrument.
    void roads(Seen &seen)
    {
        Dialogs::clearShown();
        QSqlQuery kinds(db());
        QList<int> listed;
        // The numbers are gathered first, so this query is read to its end before the roads use
        // the same database.
        if (kinds.exec(QStringLiteral("Select Distinct Types From Log_head Where Types Not In (7, 14) Order By Types")))
            while (kinds.next())
                listed << kinds.value(0).toInt();
        for (int types : listed) {
            const QString kind = QString::number(types);
            int paneMessages = 0;
            const QString why = TestSupport::viewStoredLog(*w, *b, types, 0, &paneMessages);
            // A log that could not be reached leaves one entry holding the reason, and its other
            // roads are skipped. In the first walk that reason makes the test fail, as its last
            // row must be empty.
            if (!why.isEmpty()) {
                add(seen, kind + QStringLiteral(" listed"), {}, why);
                continue;
            }
            add(seen, kind + QStringLiteral(" pane and View Data"),
                gridCells(w->vfgLog) + (types == 9 ? QList<QStringList>() : gridCells(w->vfgBrowse))
                    + gridCells(w->vfgSummary));
            add(seen, kind + QStringLiteral(" export"), exported());
            add(seen, kind + QStringLiteral(" print"), printed());
            w->cmdInst_Click(2);
            w->cmdLogInst->click();
            add(seen, kind + QStringLiteral(" Instrument"), {{QString::number(w->shownPage())}});
        }
        QTest::mouseClick(w->cmdInst[6], Qt::LeftButton);
        for (int i = 0; i < w->cmbSerial->count(); ++i) {
            // Choosing the index that is already current signals no change, so the first
            // instrument may keep the table the menu button built.
            w->cmbSerial->setCurrentIndex(i);
            // A message ends the wait too, so a table that fails with one is recorded at once and
            // not after a minute.
            QTRY_VERIFY_WITH_TIMEOUT(w->vfgTimeSummary->rows() > 1 || !messages().isEmpty(), 60000);
            add(seen, QStringLiteral("time summary ") + w->cmbSerial->itemText(i), gridCells(w->vfgTimeSummary));
        }
        w->cmdInst_Click(3);
        add(seen, QStringLiteral("history page"), {});
    }

private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Dialogs::setScripted(true);
        QVERIFY(m_dir.isValid());
        MemoryImage image;
        CombinedScenario(image, {QStringLiteral("download"), QStringLiteral("snapshots")});
        QFile dat(m_dir.filePath(QStringLiteral("image.dat")));
        QVERIFY(dat.open(QIODevice::WriteOnly));
        dat.write(image.bytes());
        dat.close();
        QVERIFY(m_sim.start({QStringLiteral("--image"), dat.fileName()}));
        // Set before the window exists, so that loading it already finds the simulator's port.
        qputenv("QM7T_PORT", m_sim.ptyPath().toLocal8Bit());
        QDir::setCurrent(m_dir.path());
        w = std::make_unique<frmMain>();
        QVERIFY(w->Form_Load());
        w->show();
        b = w->findChild<LogBrowser *>();
        QVERIFY(b);
        QVERIFY(TestSupport::waitForInstrument(*w));
        QTest::mouseClick(w->cmdDown[0], Qt::LeftButton);
        QString error;
        // The same image file the simulator serves is imported as snapshots, so downloaded and
        // imported logs lie in one database.
        QVERIFY2(ImportSnapShots(dat.fileName(), QStringLiteral("QM-7T"), &w->CurrentInstrument(), &error),
                 qPrintable(error));
        w->ShowPage(3);
    }

    void cleanupTestCase()
    {
        w.reset();
        Database::closeAll();
        // The working folder is left before m_dir removes it.
        QDir::setCurrent(QDir::tempPath());
    }

    void everyRoadReadsAsBefore()
    {
        Seen before;
        roads(before);
        // Two empty walks would compare equal; these two roads show that logs were really reached.
        QVERIFY(before.contains(QStringLiteral("1 export")) && before.contains(QStringLiteral("5 print")));
        for (const QString &road : before.keys())
            QVERIFY2(before.value(road).last().isEmpty(), qPrintable(road + u' ' + before.value(road).last().join(u'|')));
        const QStringList all = tables();
        QVERIFY(all.contains(QStringLiteral("Log_head")) && all.contains(QStringLiteral("Alarm_Event")));
        for (const QString &table : all) {
            for (const QString &name : kOddNames) {
                // arg() with two arguments fills both places in one pass, so a "%1" within a
                // column name stays plain text.
                QVERIFY2(DbExec(db(), QStringLiteral("Alter Table %1 Add Column %2 Text").arg(quoted(table), quoted(name))),
                         qPrintable(table + u'.' + name));
                // Without a Where each row gets a value, here the column's own name, passed as a
                // bound value.
                QVERIFY(DbExec(db(), QStringLiteral("Update %1 Set %2 = ?").arg(quoted(table), quoted(name)), {name}));
            }
            // Reading the names back shows that SQLite holds them exactly as listed, quotes and
            // brackets included.
            const QStringList columns = columnsOf(table);
            for (const QString &name : kOddNames)
                QVERIFY2(columns.contains(name), qPrintable(table + u'.' + name));
        }
        Seen after;
        roads(after);
        // Compared first, because last() below needs each road to be present in the second walk.
        QCOMPARE(after.keys(), before.keys());
        for (const QString &road : before.keys())
            QVERIFY2(after.value(road) == before.value(road),
                     qPrintable(road + u' ' + after.value(road).last().join(u'|').left(500)));
    }
};

QTEST_MAIN(TestOddColumnNames)
#include "tst_oddcolumnnames.moc"
