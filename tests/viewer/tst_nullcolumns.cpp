// Every stored column made Null in turn, in the database of a real download: each log opened as the
// user opens it (its row in the browse list, then "View Data") and exported. A column the program
// shows becomes an empty cell, or the log is refused with words that name the table and column, in
// the pane and in View Data alike; no cell shows a value the row does not hold (a default date,
// "True", -101, a guessed range), no row is left out without a word, and a channel switch that is
// not stored counts as on.
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "browser/BrowseDatasType.h"
#include "browser/LogBrowser.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/IdText.h"
#include "core/LocaleNumbers.h"
#include "core/ResourceStrings.h"
#include "imagebuilder/ImageScenarios.h"
#include "imagebuilder/MemoryImage.h"
#include "logs/snapshot/SnapShotImport.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "support/CsvRead.h"
#include "support/DownloadedProgram.h"
#include "support/InstrumentWait.h"
#include "support/KeptTables.h"
#include "support/SimulatorProcess.h"
#include "support/ViewStoredLog.h"
#include "viewer/DataViewer.h"

namespace {
constexpr qint32 kSensorLog = 9000;  // the sensor history log the test adds to the download

QSqlDatabase db()
{
    return Database::connection(gDatabasePath);
}

// The columns of a table a test makes Null: its own columns and those of the first gas channel (the
// channels are read alike); not the keys that tie a row to its log.
QStringList nullableColumns(const QString &table)
{
    QSqlRecord record = db().record(table);
    static const QRegularExpression otherChannel(QStringLiteral("^Gas[2-6]"));
    static const QStringList keys{QStringLiteral("SeqNo"), QStringLiteral("RelNo"), QStringLiteral("Types"),
                                  QStringLiteral("Model")};
    QStringList columns;
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        if (!keys.contains(name) && !otherChannel.match(name).hasMatch())
            columns << name;
    }
    return columns;
}

// Digit runs of a text: a cell that lost some characters keeps its numbers whole or not at all.
QStringList digitRuns(const QString &text)
{
    static const QRegularExpression runs(QStringLiteral("\\d+"));
    QStringList out;
    for (auto it = runs.globalMatch(text); it.hasNext();)
        out << it.next().captured();
    return out;
}

// Whether after is before with some of its characters left out, each number whole or gone: what a
// cell may become when one of its values is not stored ("CH4(%LEL)" of "CH4(100%LEL)").
bool onlyLeftOut(const QString &after, const QString &before)
{
    qsizetype at = 0;
    for (QChar c : after) {
        at = before.indexOf(c, at);
        if (at < 0)
            return false;
        ++at;
    }
    const QStringList runs = digitRuns(before);
    for (const QString &run : digitRuns(after))
        if (!runs.contains(run))
            return false;
    return true;
}
}  // namespace

class TestNullColumns : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    SimulatorProcess m_sim;
    std::unique_ptr<frmMain> w;
    LogBrowser *b = nullptr;
    DataViewer *v = nullptr;
    QMap<int, QList<QStringList>> m_before;  // what each kind shows with every column stored

    // Kinds the browse list shows by month; the power and setting logs are one per instrument.
    static bool listed(int types) { return types != 7 && types != 14; }

    // The log opened on the viewer page as the browser's selection; empty when it opened.
    QString openDirectly(int types)
    {
        BrowseDatasType &s = b->BrowseSelection();
        QSqlQuery q(db());
        const qint32 log = TestSupport::firstLog(types);
        if (!DbSelect(q, QStringLiteral("Select Model From Log_head Where SeqNo = ?"), {log}) || !q.next())
            return QStringLiteral("no log of kind %1").arg(types);
        s.Types = types;
        s.SeqNo = log;
        s.setModelName(q.value(0).toString());
        w->optBrowse[0]->setChecked(true);
        m_refusal.clear();
        v->OpenDataView(&m_refusal);
        return QString();
    }
    QString m_refusal;  // why View Data, opened directly, refused the log
    bool m_viewerOpened = false;  // the viewer page came up for the log

    // What the user was told instead of the log.
    QStringList refusals() const
    {
        QStringList out;
        for (const Dialogs::Shown &m : messages())
            out << m.text;
        if (!m_refusal.isEmpty())
            out << m_refusal;
        return out;
    }

    QList<Dialogs::Shown> messages() const
    {
        QList<Dialogs::Shown> out;
        for (const Dialogs::Shown &s : Dialogs::shown())
            if (s.kind == QLatin1String("message"))
                out << s;
        return out;
    }

    // What the user sees of the kind's first log: its pane, its table and sheet in View Data and its
    // export, cell by cell; empty with refused set when a message was shown instead.
    QList<QStringList> seen(int types, bool &refused)
    {
        Dialogs::clearShown();
        m_refusal.clear();
        const QString why =
            listed(types) ? TestSupport::viewStoredLog(*w, *b, types, TestSupport::firstLog(types)) : openDirectly(types);
        refused = !refusals().isEmpty();
        // a refusal is the answer of every road: View Data did not open what the pane refused
        m_viewerOpened = !w->fraMenu[3]->isHidden();
        if (!why.isEmpty() || refused) {
            if (!why.isEmpty())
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
        const QString path = m_dir.filePath(QStringLiteral("out.csv"));
        QFile::remove(path);
        Dialogs::queueAnswer(QVariantList{path, 0});
        w->cmdBrowse[2]->click();
        QFile f(path);
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        refused = !messages().isEmpty();
        return cells + ReadCsv(DecodeExport(bytes, false).value_or(QString()), ListSeparator());
    }

    const QList<QStringList> &before(int types)
    {
        if (!m_before.contains(types)) {
            bool refused = false;
            m_before.insert(types, seen(types, refused));
        }
        return m_before[types];
    }

    static void columns()
    {
        QTest::addColumn<int>("types");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
    }

    static void addRows(const QString &table, const QList<int> &kinds)
    {
        for (int types : kinds)
            for (const QString &column : nullableColumns(table))
                QTest::addRow("%d %s.%s", types, qPrintable(table), qPrintable(column)) << types << table << column;
    }

    // The column made Null in the first log of the kind (the first of its rows in a detail table),
    // the log opened and exported.
    void checkNull()
    {
        QFETCH(int, types);
        QFETCH(QString, table);
        QFETCH(QString, column);
        const QList<QStringList> &stored = before(types);
        QVERIFY(!stored.isEmpty());
        const qint32 log = TestSupport::firstLog(types);
        const bool head = table == QLatin1String("Log_head");
        const bool isSwitch = column.endsWith(QLatin1String("Enable")) && head;
        const KeptTables kept({table});
        QVERIFY(kept.ok());
        const QString row = head ? QStringLiteral("?")
                                 : QStringLiteral("(Select rowid From %1 Where RelNo = ? Order By rowid Limit 1)").arg(table);
        const QString key = head ? QStringLiteral("SeqNo") : QStringLiteral("rowid");
        QSqlQuery q(db());
        QVERIFY(DbSelect(q, QStringLiteral("Select Count(*) From %1 Where %2 = %3").arg(table, key, row), {log}));
        QVERIFY2(q.next() && q.value(0).toInt() == 1, "the log has no such row");
        q.finish();
        // a switch not stored reads as a stored "on"
        QList<QStringList> expected = stored;
        if (isSwitch) {
            QVERIFY(DbExec(db(), QStringLiteral("Update Log_head Set %1 = 1 Where SeqNo = ?").arg(column), {log}));
            bool refused = false;
            expected = seen(types, refused);
            QVERIFY(!refused);
        }
        QVERIFY(DbExec(db(), QStringLiteral("Update %1 Set %2 = Null Where %3 = %4").arg(table, column, key, row),
                       {log}));

        bool refused = false;
        const QList<QStringList> after = seen(types, refused);
        if (refused) {
            QVERIFY2(!isSwitch, "a switch not stored refused the log");
            QVERIFY2(table != QLatin1String("Interval_Event"), "one event row refused the whole log");
            QVERIFY2(!listed(types) || !m_viewerOpened, "View Data showed what the pane refused");
            // the pane and View Data say the same: the value is missing, where it is stored
            const QString said = GetResText(30741, {table, column});
            for (const QString &text : refusals())
                QVERIFY2(text.contains(said), qPrintable(text));
            return;
        }
        QCOMPARE(after.size(), expected.size());  // no row left out, none added
        if (isSwitch) {
            QCOMPARE(after, expected);
            return;
        }
        // an ID not stored is a blank one, shown as its dashes
        const int idKind = !head ? -1 : column == QLatin1String("UserID") ? IdUser
                                   : column == QLatin1String("StationID") ? IdStation
                                   : column == QLatin1String("SerialNo")  ? IdSerial
                                                                          : -1;
        const QString blankId = idKind < 0 ? QString() : BlankIdText(QString(), idKind);
        // a third alarm point not stored is none (instruments without one)
        const QString noValue = column.endsWith(QLatin1String("Third")) ? QStringLiteral("-----") : QString();
        // each row as it was, but for values left out; a row without its time may stand elsewhere
        const auto sameRow = [&](const QStringList &now, const QStringList &was, qsizetype from = 0) {
            if (now.size() != was.size())
                return false;
            for (qsizetype c = from; c < now.size(); ++c)
                if (now[c] != was[c] && !onlyLeftOut(now[c], was[c]) && (blankId.isEmpty() || now[c] != blankId)
                    && (noValue.isEmpty() || !now[c].startsWith(noValue)))
                    return false;
            return true;
        };
        QList<bool> used(expected.size(), false);
        for (qsizetype r = 0; r < after.size(); ++r) {
            qsizetype match = sameRow(after[r], expected[r]) && !used[r] ? r : -1;
            // (a row that moved has another running number)
            for (qsizetype o = 0; match < 0 && o < expected.size(); ++o)
                if (!used[o] && sameRow(after[r], expected[o], 1))
                    match = o;
            QVERIFY2(match >= 0, qPrintable(QStringLiteral("row %1 \"%2\": no such row was shown")
                                                .arg(r)
                                                .arg(after[r].join(u'|'))));
            used[match] = true;
        }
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
        // a sensor history of the instrument, as another program stored it
        QVERIFY(DbExec(db(), QStringLiteral("Insert Into Log_head (SeqNo, Types, Model, SerialNo, UserID, StationID, "
                                            "FolderID, Names, Dates) Select ?, 8, Model, SerialNo, UserID, StationID, "
                                            "FolderID, 'Sensor History', Dates From Log_head Where Types = 1 Limit 1"),
                       {kSensorLog}));
        QVERIFY(DbExec(db(), QStringLiteral("Insert Into SensorHistory (RelNo, Dates, SensorNo, gasName, FullScale) "
                                            "Values (?, '2024-02-03 04:05:06', 'S-1', 'CH4', 100)"),
                       {kSensorLog}));
        w->ShowPage(3);
    }

    void init()
    {
        Dialogs::clearShown();
        Dialogs::clearAnswers();
    }

    void cleanupTestCase()
    {
        w.reset();
        Database::closeAll();
        QDir::setCurrent(QDir::tempPath());
    }

    void trendHeads_data()
    {
        columns();
        addRows(QStringLiteral("Log_head"), {1, 2});
    }
    void trendHeads() { checkNull(); }
    void historyHeads_data()
    {
        columns();
        addRows(QStringLiteral("Log_head"), {3, 10, 8});
    }
    void historyHeads() { checkNull(); }
    void eventHeads_data()
    {
        columns();
        addRows(QStringLiteral("Log_head"), {5, 6, 7, 14});
    }
    void eventHeads() { checkNull(); }
    void snapshotHeads_data()
    {
        columns();
        addRows(QStringLiteral("Log_head"), {11, 16, 13});
    }
    void snapshotHeads() { checkNull(); }
    void historyEntries_data()
    {
        columns();
        addRows(QStringLiteral("cHistory"), {3});
        addRows(QStringLiteral("Bump"), {10});
        addRows(QStringLiteral("SensorHistory"), {8});
    }
    void historyEntries() { checkNull(); }
    void trendEvents_data()
    {
        columns();
        addRows(QStringLiteral("Interval_Event"), {1});
    }
    void trendEvents() { checkNull(); }
    void snapshotRows_data()
    {
        columns();
        addRows(QStringLiteral("SnapShot"), {11, 16});
        addRows(QStringLiteral("Leak"), {13});
    }
    void snapshotRows() { checkNull(); }
};

QTEST_MAIN(TestNullColumns)
#include "tst_nullcolumns.moc"
