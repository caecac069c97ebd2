/*
 * Checks the two helpers that fill identity widgets: one copies an instrument's serial number,
 * station and user to labels, the other lists the serial numbers stored in a database. Each test
 * builds its own widgets, and the list test works on a database in a temporary folder.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "core/Database.h"
#include "core/Globals.h"
#include "download/IdentityLabels.h"
#include "instrument/clsInstrument.h"

class tst_IdentityLabels : public QObject {
    Q_OBJECT
private slots:
    void identityIsBlankUntilAnInstrumentIsLive()
    {
        QGroupBox page;
        QLabel serial(&page), station(&page), user(&page);
        QLineEdit suffix;
        gFactoryRecordSuffix = QStringLiteral("_F");
        clsInstrument inst;
        inst.setSerialNo(QStringLiteral("SN42"));
        inst.setStationID(QStringLiteral("ST1"));
        inst.setUserID(QStringLiteral("U1"));
        page.show();
        // The last argument alone keeps the serial blank here, since inst already holds SN42; the
        // suffix comes from the global and is filled even so.
        IdentityLabels::ShowInstrumentIdentity(&page, &serial, &station, &user, &suffix, inst, true);
        QCOMPARE(serial.text(), QString());
        QCOMPARE(suffix.text(), QStringLiteral("_F"));
        IdentityLabels::ShowInstrumentIdentity(&page, &serial, &station, &user, &suffix, inst, false);
        QCOMPARE(QStringList({serial.text(), station.text(), user.text()}), QStringList({"SN42", "ST1", "U1"}));
        QVERIFY(page.isVisible());
    }

    void serialListHoldsDistinctSerialsAndSkipsNulls()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/QM7T.mdb";
        QSqlDatabase db = Database::connection(path);
        QVERIFY(DbExec(db, "CREATE TABLE Log_head (SeqNo INTEGER, SerialNo TEXT)"));
        QComboBox list;
        // Attached before the first fill, so its count covers both fills.
        QSignalSpy changed(&list, &QComboBox::currentIndexChanged);
        QVERIFY(IdentityLabels::FillSerialList(nullptr, &list, path));  // no rows: empty, nothing selected
        QCOMPARE(list.count(), 0);
        QCOMPARE(list.currentIndex(), -1);

        // Four rows give two entries: the second B is a duplicate and the null serial adds no
        // blank line.
        for (const QVariant &s : {QVariant("A"), QVariant("B"), QVariant("B"), QVariant()})
            QVERIFY(DbExec(db, "INSERT INTO Log_head (SerialNo) VALUES (?)", {s}));
        QVERIFY(IdentityLabels::FillSerialList(nullptr, &list, path));
        QCOMPARE(list.count(), 2);
        // Unlike the empty fill, which leaves -1, a filled list has its first entry selected.
        QCOMPARE(list.currentIndex(), 0);
        QVERIFY(changed.count() > 0);
        Database::close(path);
    }
};

QTEST_MAIN(tst_IdentityLabels)
#include "tst_identitylabels.moc"
