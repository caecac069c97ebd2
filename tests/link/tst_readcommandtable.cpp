/*
 * Pins the read command table by position: its size, sample entries and the count of filled slots.
 */
#include <QtTest>

#include "link/ReadCommandTable.h"

class TestReadCommandTable : public QObject {
    Q_OBJECT
private slots:
    void entries()
    {
        const std::vector<QByteArray> &t = ReadCommandTable();
        // A failed compare returns here, before the fixed indexes below could overrun a shorter
        // table.
        QCOMPARE(t.size(), size_t(488));
        QCOMPARE(t[3], QByteArray("IN,R,"));
        QCOMPARE(t[5], QByteArray("XS,R,**"));
        QCOMPARE(t[6], QByteArray("XZ,R,**"));
        QCOMPARE(t[94], QByteArray("XS,R,0A"));
        QCOMPARE(t[339], QByteArray("XZ,R,7F"));
        QCOMPARE(t[341], QByteArray("LI,R,00,01"));
        QCOMPARE(t[369], QByteArray("LI,R,00,1D"));
        // The LI samples fit 341 + 29 * first + second - 1 (04,1D: 341 + 116 + 28 = 485); XA sits
        // where 01,01 would fall.
        QCOMPARE(t[370], QByteArray("XA,R,"));
        QCOMPARE(t[371], QByteArray("LI,R,01,02"));
        QCOMPARE(t[485], QByteArray("LI,R,04,1D"));
        QVERIFY(t[0].isEmpty() && t[486].isEmpty() && t[487].isEmpty());
        int used = 0;
        for (const QByteArray &c : t)
            used += c.isEmpty() ? 0 : 1;
        // So 52 slots are empty, three of them checked by index above.
        QCOMPARE(used, 436);
    }
};

QTEST_GUILESS_MAIN(TestReadCommandTable)
#include "tst_readcommandtable.moc"
