// A downloaded trend log whose file, name, folder, full scale or sampling another program changed,
// as the user meets it: its row in the browse list, the detail pane, then "View Data" with its table
// and graph. A file the viewer refuses is said by the pane in the same words (the interval trend's and
// bar hole's pane still shows the summary stored with the log), a log is never left out of the list,
// and no channel is drawn at a value it does not hold.
#include <QFile>
#include <QGroupBox>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QtTest>

#include "browser/BrowseDatasType.h"
#include "browser/LogBrowser.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "graph/uclTsmGraph.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "logs/trend/modTrendFile.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "support/DownloadedProgram.h"
#include "support/KeptTables.h"
#include "support/ViewStoredLog.h"

namespace {
QSqlDatabase db()
{
    return Database::connection(gDatabasePath);
}

bool setHead(const QString &column, const QVariant &value, qint32 log)
{
    return DbExec(db(), QStringLiteral("Update Log_head Set %1 = ? Where SeqNo = ?").arg(column), {value, log});
}

QString headText(const QString &column, qint32 log)
{
    QSqlQuery q(db());
    return DbSelect(q, QStringLiteral("Select %1 From Log_head Where SeqNo = ?").arg(column), {log}) && q.next()
               ? q.value(0).toString()
               : QString();
}

// A file a test changes, its bytes put back when it ends.
class KeptFile {
public:
    explicit KeptFile(const QString &path) : m_path(path)
    {
        QFile f(path);
        m_ok = f.open(QIODevice::ReadOnly);
        m_bytes = f.readAll();
    }
    ~KeptFile() { write(m_bytes); }
    bool ok() const { return m_ok; }
    const QByteArray &bytes() const { return m_bytes; }
    bool write(const QByteArray &bytes) const
    {
        QFile f(m_path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }

private:
    QString m_path;
    QByteArray m_bytes;
    bool m_ok = false;
};
}  // namespace

class TestTrendFileRoads : public QObject {
    Q_OBJECT

    TestSupport::DownloadedProgram p;
    LogBrowser *b = nullptr;

    // What the user was told, and whether View Data came up, after choosing the log's row (the pane)
    // and clicking "View Data".
    struct Roads {
        QString listing;      // empty when the row was listed and View Data clicked
        QStringList pane;     // messages shown on choosing the row
        QStringList viewer;   // messages shown by View Data
        bool opened = false;  // the viewer page came up
        QStringList paneCells;
    };
    Roads seen(int types, qint32 log)
    {
        Dialogs::clearShown();
        Roads r;
        int paneMessages = 0;
        r.listing = TestSupport::viewStoredLog(*p.w, *b, types, log, &paneMessages);
        int n = 0;
        for (const Dialogs::Shown &s : Dialogs::shown())
            if (s.kind == QLatin1String("message"))
                (n++ < paneMessages ? r.pane : r.viewer) << s.text;
        r.opened = !p.w->fraMenu[3]->isHidden();
        for (int row = 0; row < p.w->vfgLog->rows(); ++row)
            for (int c = 0; c < p.w->vfgLog->cols(); ++c)
                r.paneCells << p.w->vfgLog->textMatrix(row, c);
        return r;
    }

private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        Dialogs::setScripted(true);
        QVERIFY(p.start());
        QVERIFY(p.download());
        b = p.w->findChild<LogBrowser *>();
        QVERIFY(b);
    }

    void cleanupTestCase() { Database::closeAll(); }

    // A trend's file that the data viewer refuses (missing, damaged, of another count, in no month
    // folder, or a log without a name that counts records): the pane says so too, in the viewer's
    // words. The alarm trend's pane, which reads the file, shows no reading of it; the interval
    // trend's and bar hole's pane shows the summary of the log's head row as it did with the file.
    void aFileTheViewerRefusesIsRefusedByThePane_data()
    {
        QTest::addColumn<int>("types");
        QTest::addColumn<QString>("damage");
        for (int types : {int(clsInterval::IntervalTypes), int(clsAlarm::AlarmTypes), int(clsInterval::BarHoleTypes)})
            for (const char *damage : {"missing", "random bytes", "all bits set", "a record's time", "one record more",
                                       "one record less", "no name", "no month folder"})
                QTest::addRow("%d %s", types, damage) << types << QString::fromLatin1(damage);
    }
    void aFileTheViewerRefusesIsRefusedByThePane()
    {
        QFETCH(int, types);
        QFETCH(QString, damage);
        const qint32 log = TestSupport::firstLog(types);
        const KeptTables kept({QStringLiteral("Log_head")});
        const KeptFile file(TrendFilePath(headText(QStringLiteral("FolderID"), log), headText(QStringLiteral("Names"), log)));
        QVERIFY(kept.ok() && file.ok());
        const qsizetype records = file.bytes().size() / 32;
        QVERIFY(records > 0);
        if (types == clsAlarm::AlarmTypes)
            QCOMPARE(records, 720);
        const Roads clean = seen(types, log);
        QVERIFY2(clean.listing.isEmpty() && clean.pane.isEmpty() && clean.viewer.isEmpty() && clean.opened,
                 qPrintable(clean.listing + clean.pane.join(u'|') + clean.viewer.join(u'|')));
        QByteArray bytes = file.bytes();
        if (damage == QLatin1String("random bytes")) {
            QRandomGenerator random(7);
            for (char &c : bytes)
                c = char(random.bounded(256));
        } else if (damage == QLatin1String("all bits set")) {
            bytes.fill('\xff');
        } else if (damage == QLatin1String("a record's time")) {
            // an alarm trend's alarm moment, or the last record
            bytes.replace(std::min<qsizetype>(360, records - 1) * 32, 8, QByteArray(8, '\xff'));
        } else if (damage == QLatin1String("one record more")) {
            bytes += bytes.right(32);
        } else if (damage == QLatin1String("one record less")) {
            bytes.chop(32);
        } else if (damage == QLatin1String("no name")) {
            QVERIFY(setHead(QStringLiteral("Names"), QStringLiteral(""), log));
        } else if (damage == QLatin1String("no month folder")) {
            QVERIFY(setHead(QStringLiteral("FolderID"), QStringLiteral("x"), log));
        }
        if (damage == QLatin1String("missing"))
            QVERIFY(QFile::remove(TrendFilePath(headText(QStringLiteral("FolderID"), log), headText(QStringLiteral("Names"), log))));
        else
            QVERIFY(file.write(bytes));

        const Roads r = seen(types, log);
        QVERIFY2(r.listing.isEmpty(), qPrintable(r.listing));
        // (random bytes may happen to read as records: then both roads show the log)
        if (r.opened && damage == QLatin1String("random bytes")) {
            QCOMPARE(r.pane + r.viewer, QStringList());
            return;
        }
        QVERIFY2(!r.opened, "View Data showed the log");
        QCOMPARE(r.pane.size(), 1);
        QCOMPARE(r.viewer, r.pane);
        if (damage == QLatin1String("no name"))
            QVERIFY2(r.pane.first().contains(QLatin1String("Log_head.Names")), qPrintable(r.pane.first()));
        if (types == clsAlarm::AlarmTypes) {
            for (const QString &cell : r.paneCells)
                QVERIFY2(!cell.contains(QLatin1String("OVER")) && !cell.contains(QLatin1String("%LEL")), qPrintable(cell));
            return;
        }
        // the stored summary, but for the head's value changed here and shown there (its name)
        QCOMPARE(r.paneCells.size(), clean.paneCells.size());
        const bool headChanged = damage == QLatin1String("no name");
        qsizetype changed = 0;
        for (qsizetype i = 0; i < r.paneCells.size(); ++i)
            changed += r.paneCells.at(i) != clean.paneCells.at(i) ? 1 : 0;
        QVERIFY2(headChanged ? changed > 0 : changed == 0, qPrintable(r.paneCells.join(u'|')));
    }

    // A trend log without a name counts records no file can hold: View Data says so, naming the
    // column, where it showed an empty table.
    void aTrendWithoutANameIsRefusedNamingTheColumn_data()
    {
        QTest::addColumn<int>("types");
        QTest::newRow("interval trend") << int(clsInterval::IntervalTypes);
        QTest::newRow("alarm trend") << int(clsAlarm::AlarmTypes);
    }
    void aTrendWithoutANameIsRefusedNamingTheColumn()
    {
        QFETCH(int, types);
        const qint32 log = TestSupport::firstLog(types);
        const KeptTables kept({QStringLiteral("Log_head")});
        QVERIFY(kept.ok());
        QVERIFY(setHead(QStringLiteral("Names"), QStringLiteral(""), log));
        const Roads r = seen(types, log);
        QVERIFY2(r.listing.isEmpty(), qPrintable(r.listing));
        QVERIFY(!r.opened);
        QCOMPARE(r.viewer.size(), 1);
        QVERIFY2(r.viewer.first().contains(QLatin1String("Log_head.Names")), qPrintable(r.viewer.first()));
    }

    // A range whose full scale or decimals are not stored, or stored as no number: the log is refused
    // naming the column, or each of the channel's readings is drawn as before or as a gap, as its
    // table shows none; never at a value the log does not hold (-101, or flat at a made-up scale).
    // The other channels are drawn as before.
    void aRangeNotStoredDrawsNoMadeUpReadings_data()
    {
        QTest::addColumn<int>("types");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        for (int types : {int(clsInterval::IntervalTypes), int(clsAlarm::AlarmTypes)})
            for (int n = 1; n <= 6; ++n)
                for (const char *field : {"Full", "Point"})
                    for (const QVariant &value : {QVariant(), QVariant(QStringLiteral("x")), QVariant(QString(""))})
                        QTest::addRow("%d Gas%d%s %s", types, n, field,
                                      value.isNull() ? "Null" : qPrintable("'" + value.toString() + "'"))
                            << types << QStringLiteral("Gas%1%2").arg(n).arg(field) << value;
    }
    void aRangeNotStoredDrawsNoMadeUpReadings()
    {
        QFETCH(int, types);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        const int channel = column.mid(3, 1).toInt() - 1;
        const qint32 log = TestSupport::firstLog(types);
        const KeptTables kept({QStringLiteral("Log_head")});
        QVERIFY(kept.ok());
        uclTsmGraph &g = *p.w->tsmGraph;
        const auto drawn = [&](const Roads &r) {
            if (!r.opened)
                return QList<QList<float>>();
            if (!g.SampleCount())
                p.w->optBrowse[1]->click();
            QList<QList<float>> series;
            for (int c = 0; c < 6; ++c) {
                QList<float> values;
                for (qint32 s = 0; s < g.SampleCount(); ++s)
                    values << g.valueY(c, s);
                series << values;
            }
            return series;
        };
        const QList<QList<float>> clean = drawn(seen(types, log));
        QCOMPARE(clean.size(), 6);
        QVERIFY(setHead(column, value, log));
        const Roads r = seen(types, log);
        if (!r.opened) {
            QCOMPARE(r.viewer.size(), 1);
            QVERIFY2(r.viewer.first().contains(column), qPrintable(r.viewer.first()));
            return;
        }
        const QList<QList<float>> now = drawn(r);
        QCOMPARE(now.size(), 6);
        for (int c = 0; c < 6; ++c) {
            if (c != channel) {
                QCOMPARE(now[c], clean[c]);
                continue;
            }
            QCOMPARE(now[c].size(), clean[c].size());
            for (qsizetype s = 0; s < now[c].size(); ++s)
                QVERIFY2(now[c][s] == clean[c][s] || now[c][s] == -0.01f,
                         qPrintable(QStringLiteral("sample %1 drawn at %2, stored %3").arg(s).arg(now[c][s]).arg(clean[c][s])));
        }
    }

    // An interval trend is listed whatever its Sampling or FolderID holds: the row is there to choose.
    void everyIntervalTrendIsListed_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("Sampling -5") << "Sampling" << QVariant(-5);
        QTest::newRow("Sampling 362.5") << "Sampling" << QVariant(362.5);
        QTest::newRow("Sampling 1e12") << "Sampling" << QVariant(1e12);
        QTest::newRow("Sampling 99999") << "Sampling" << QVariant(99999);
        QTest::newRow("Sampling x") << "Sampling" << QVariant(QStringLiteral("x"));
        QTest::newRow("FolderID 10 KB") << "FolderID" << QVariant(QString(10240, u'7'));
        QTest::newRow("FolderID x") << "FolderID" << QVariant(QStringLiteral("x"));
    }
    void everyIntervalTrendIsListed()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        const qint32 log = TestSupport::firstLog(clsInterval::IntervalTypes);
        const KeptTables kept({QStringLiteral("Log_head")});
        QVERIFY(kept.ok());
        QVERIFY(setHead(column, value, log));
        const Roads r = seen(clsInterval::IntervalTypes, log);
        QVERIFY2(r.listing.isEmpty(), qPrintable(r.listing));
        QCOMPARE(b->BrowseSelection().SeqNo, log);
        // it opens, or the user is told why not
        QVERIFY(r.opened || !(r.pane + r.viewer).isEmpty());
    }
};

QTEST_MAIN(TestTrendFileRoads)
#include "tst_trendfileroads.moc"
