#include <QSemaphore>
#include <QSqlQuery>
#include <QThread>
#include <QThreadPool>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <tuple>
#include <vector>

#include "core/Cp1252.h"
#include "core/Database.h"
#include "core/Rounding.h"
#include "core/ShareOut.h"
#include "core/VbDate.h"
#include "support/DatabaseHolder.h"

class TestFoundation : public QObject {
    Q_OBJECT
private slots:
    void dayNumbers_data()
    {
        QTest::addColumn<double>("days");
        QTest::addColumn<QString>("iso");
        QTest::newRow("origin") << 0.0 << "1899-12-30 00:00:00";
        QTest::newRow("empty date") << 2.0 << "1900-01-01 00:00:00";
        QTest::newRow("noon") << 36526.5 << "2000-01-01 12:00:00";
        QTest::newRow("before origin, time forward") << -1.25 << "1899-12-29 06:00:00";
    }
    void dayNumbers()
    {
        QFETCH(double, days);
        QFETCH(QString, iso);
        const VbDate d = VbDate::fromDays(days);
        QCOMPARE(d.toIso(), iso);
        QCOMPARE(d.toDays(), days);
        QCOMPARE(VbDate::fromIso(iso), d);
    }
    // A stored date reads as it stands, whatever the local time zone: also a time that a change to
    // summer time skips there. Anything but the stored forms is refused.
    void storedDatesReadAsTheyStand()
    {
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
        bool ok = false;
        QCOMPARE(VbDate::fromIso("2024-03-31 02:30:00", &ok).toIso(), QStringLiteral("2024-03-31 02:30:00"));
        QVERIFY(ok);
        QCOMPARE(VbDate::fromIso(" 2024-03-31 ", &ok), VbDate::fromParts(2024, 3, 31));
        QVERIFY(ok);
        for (const char *bad : {"2021-02-30", "2024-13-01 00:00:00", "2024-01-01 24:00:00", "2024-01-01 10:00",
                                "2024-1-01", "2024-01-01T10:00:00", "", "first of May"}) {
            VbDate::fromIso(QString::fromLatin1(bad), &ok);
            QVERIFY2(!ok, bad);
        }
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
    }
    // The one rule every reader of a stored date or yes/no takes: what does not read as one is
    // nothing, never another date or a no; nor is Null a date or a no.
    void storedValuesReadOrRefused_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("date");  // ISO, empty when refused
        QTest::addColumn<int>("yesNo");     // 1 yes, 0 no, -1 refused
        QTest::newRow("Null") << QVariant() << "" << -1;
        QTest::newRow("ISO text") << QVariant(QStringLiteral("2024-03-05 10:00:00")) << "2024-03-05 10:00:00" << -1;
        QTest::newRow("day number") << QVariant(45356.5) << "2024-03-05 12:00:00" << 1;
        QTest::newRow("day number as text") << QVariant(QStringLiteral("45356")) << "2024-03-05 00:00:00" << 1;
        QTest::newRow("zero") << QVariant(0) << "1899-12-30 00:00:00" << 0;
        QTest::newRow("a half") << QVariant(QStringLiteral("0.5")) << "1899-12-30 12:00:00" << 1;
        QTest::newRow("a word") << QVariant(QStringLiteral("yes")) << "" << -1;
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << "" << -1;
        QTest::newRow("past the year 9999") << QVariant(1e300) << "" << 1;
        QTest::newRow("not a number") << QVariant(std::nan("")) << "" << -1;
    }
    void storedValuesReadOrRefused()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, date);
        QFETCH(int, yesNo);
        const std::optional<VbDate> d = DbReadDate(stored);
        QCOMPARE(d ? d->toIso() : QString(), date);
        const std::optional<bool> y = DbReadYesNo(stored);
        QCOMPARE(y ? int(*y) : -1, yesNo);
    }

    void emptyDateAndParts()
    {
        QVERIFY(VbDate::emptyDate().isEmptyDate());
        bool ok = true;
        VbDate::fromParts(2021, 2, 30, 0, 0, 0, &ok);
        QVERIFY(!ok);
        const VbDate d = VbDate::fromParts(2024, 2, 29, 23, 59, 59, &ok);
        QVERIFY(ok);
        QCOMPARE(d.addSeconds(1).toIso(), QStringLiteral("2024-03-01 00:00:00"));
        QVERIFY(d < d.addSeconds(1));
    }
    // The stored text of a date is worked out by hand: it must agree with the calendar everywhere.
    void isoTextAgreesWithTheCalendar()
    {
        const qint64 first = VbDate::fromParts(1, 1, 1).toSeconds(), last = VbDate::fromParts(9999, 12, 31, 23, 59, 59).toSeconds();
        for (qint64 s = first; s <= last; s += 86400 * 13 + 3607) {
            const VbDate d = VbDate().addSeconds(s);
            QCOMPARE(d.toIso(), d.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        }
        for (const auto &[y, m, day] : {std::tuple{1900, 2, 28}, {1900, 3, 1}, {2000, 2, 29}, {2100, 3, 1}, {1600, 2, 29}})
            QCOMPARE(VbDate::fromParts(y, m, day, 23, 59, 59).toIso(),
                     QStringLiteral("%1-%2-%3 23:59:59").arg(y, 4, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0')));
        QCOMPARE(VbDate::fromParts(9999, 12, 31, 23, 59, 59).addSeconds(1).toIso(),
                 VbDate::fromParts(9999, 12, 31, 23, 59, 59).addSeconds(1).toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    void roundsHalfToEven()
    {
        // as nearbyint in the default rounding mode, also past the range a shift can round
        for (const double v : {0.5, 1.5, 2.5, -2.5, -0.3, 0.49999999999999994, 4503599627370495.5, 4503599627370497.0,
                               -4503599627370497.0, 1e300, 123456.5, -123457.5})
            QCOMPARE(RoundHalfEven(v), std::nearbyint(v));
        QVERIFY(std::signbit(RoundHalfEven(-0.3)));
        QVERIFY(std::isnan(RoundHalfEven(std::nan(""))));
        QCOMPARE(ToWhole(3.5), int64_t(4));
    }
    void singleByteText()
    {
        const QByteArray raw("\xB0\x43 \x80\x9F\x81", 6);
        const QString text = DecodeCp1252(raw);
        QCOMPARE(text, QString::fromUtf8("\u00B0C \u20AC\u0178\u0081"));
        QCOMPARE(EncodeCp1252(text), raw);
        QCOMPARE(EncodeCp1252(QString::fromUtf8("\u65E5")), QByteArray("?"));
    }
    void transactionIsAllOrNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.db"));
        QSqlDatabase db = Database::connection(path);
        QVERIFY(db.isOpen());
        QVERIFY(DbExec(db, QStringLiteral("Create Table T (SeqNo Integer PRIMARY KEY, Dates Date, Flag YesNo)")));
        {
            DbTransaction t(db);
            QVERIFY(DbExec(db, QStringLiteral("Insert Into T Values (?,?,?)"),
                           {1, DbDate(VbDate::fromParts(2020, 1, 2, 3, 4, 5)), DbBool(true)}));
            // dropped without commit: rolled back
        }
        {
            DbTransaction t(db);
            QVERIFY(DbExec(db, QStringLiteral("Insert Into T Values (?,?,?)"), {2, DbDate(VbDate::emptyDate()), DbBool(false)}));
            QVERIFY(t.commit());
        }
        QSqlQuery q(db);
        QVERIFY(DbSelect(q, QStringLiteral("Select SeqNo, Dates, Flag From T")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        QVERIFY(DbReadDate(q.value(1)).value().isEmptyDate());
        QVERIFY(!DbReadYesNo(q.value(2)).value());
        QVERIFY(!q.next());
        QCOMPARE(Database::connection(path).connectionName(), db.connectionName());
        q = QSqlQuery();
        db = QSqlDatabase();
        Database::close(path);
    }
    // A transaction begun inside another is a savepoint: an inner rollback drops only its own rows,
    // an outer rollback drops everything, an outer commit lands every committed inner one.
    void nestedTransactions_data()
    {
        QTest::addColumn<bool>("outerCommits");
        QTest::addColumn<QList<int>>("kept");
        QTest::newRow("outer commit") << true << QList<int>{1, 2, 4};
        QTest::newRow("outer rollback") << false << QList<int>{};
    }
    void nestedTransactions()
    {
        QFETCH(bool, outerCommits);
        QFETCH(QList<int>, kept);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.db"));
        QSqlDatabase db = Database::connection(path);
        QVERIFY(DbExec(db, QStringLiteral("Create Table T (SeqNo Integer PRIMARY KEY)")));
        const auto insert = [&](int n) { return DbExec(db, QStringLiteral("Insert Into T Values (?)"), {n}); };
        {
            DbTransaction outer(db);
            QVERIFY(outer.ok() && insert(1));
            for (int n = 2; n <= 4; ++n) {
                DbTransaction inner(db);
                QVERIFY(inner.ok() && insert(n));
                if (n == 3) {
                    // a record that fails half-way: its rows go, the outer transaction goes on
                    DbTransaction innermost(db);
                    QVERIFY(innermost.ok() && insert(30));
                    QVERIFY(innermost.commit());
                    continue;
                }
                QVERIFY(inner.commit());
            }
            if (outerCommits)
                QVERIFY(outer.commit());
        }
        QList<int> stored;
        QSqlQuery q(db);
        QVERIFY(DbSelect(q, QStringLiteral("Select SeqNo From T Order By SeqNo")));
        while (q.next())
            stored << q.value(0).toInt();
        QCOMPARE(stored, kept);
        // nothing is left open: a new transaction is an outer one again and its rollback drops its rows
        {
            DbTransaction again(db);
            QVERIFY(again.ok() && insert(9));
        }
        QVERIFY(DbSelect(q, QStringLiteral("Select Count(*) From T Where SeqNo = 9")) && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        q = QSqlQuery();
        db = QSqlDatabase();
        Database::close(path);
    }

    // Another program that reads the file (the sqlite3 shell inside a transaction) lets a writing
    // transaction begin and holds up its commit; a whole one is refused at its beginning, after one
    // wait, and once begun keeps every reader out, so that its commit waits for nobody.
    void aWholeTransactionMeetsReadersOnlyAtItsBeginning()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.db"));
        QSqlDatabase db = Database::connection(path);
        QVERIFY(DbExec(db, QStringLiteral("Create Table T (SeqNo Integer PRIMARY KEY)")));
        {
            const TestSupport::DatabaseHolder reader(path, TestSupport::DatabaseHolder::Reader);
            QVERIFY(reader.held());
            DbTransaction writing(db);
            QVERIFY(writing.ok() && DbExec(db, QStringLiteral("Insert Into T Values (1)")));
            QVERIFY(!writing.commit());
        }
        {
            const TestSupport::DatabaseHolder reader(path, TestSupport::DatabaseHolder::Reader);
            QVERIFY(reader.held());
            DbTransaction whole(db, DbTransaction::Whole);
            QVERIFY(!whole.ok());
            QVERIFY(whole.busy());
        }
        {
            DbTransaction whole(db, DbTransaction::Whole);
            QVERIFY(whole.ok() && DbExec(db, QStringLiteral("Insert Into T Values (2)")));
            const TestSupport::DatabaseHolder reader(path, TestSupport::DatabaseHolder::Reader);
            QVERIFY(!reader.held());
            QVERIFY(whole.commit());
        }
        QSqlQuery q(db);
        QVERIFY(DbSelect(q, QStringLiteral("Select SeqNo From T")) && q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        QVERIFY(!q.next());
        q = QSqlQuery();
        db = QSqlDatabase();
        Database::close(path);
    }

    // Work shared out over the pool's threads: every chunk runs once and the call returns when all
    // have; with every thread of the pool held by other work, this thread does it all alone.
    void sharedOutWorkRunsEachChunkOnce_data()
    {
        QTest::addColumn<bool>("poolBusy");
        QTest::newRow("idle pool") << false;
        QTest::newRow("every pool thread held") << true;
    }

    void sharedOutWorkRunsEachChunkOnce()
    {
        QFETCH(bool, poolBusy);
        QThreadPool *pool = QThreadPool::globalInstance();
        QSemaphore held, release;
        if (poolBusy) {
            for (int t = 0; t < pool->maxThreadCount(); ++t)
                pool->start([&] {
                    held.release();
                    release.acquire();
                });
            held.acquire(pool->maxThreadCount());
        }
        constexpr int kChunks = 500;
        std::vector<std::atomic<int>> runs(kChunks);
        std::atomic<int> elsewhere{0};
        const Qt::HANDLE caller = QThread::currentThreadId();
        ShareOut(kChunks, [&](int i) {
            runs[size_t(i)].fetch_add(1);
            if (QThread::currentThreadId() != caller)
                elsewhere.fetch_add(1);
        });
        const bool once = std::all_of(runs.begin(), runs.end(), [](const std::atomic<int> &n) { return n == 1; });
        if (poolBusy) {
            release.release(pool->maxThreadCount());
            pool->waitForDone();
            QCOMPARE(elsewhere.load(), 0);
        }
        QVERIFY(once);
    }
};

QTEST_GUILESS_MAIN(TestFoundation)
#include "tst_foundation.moc"
