// The browse page's "Delete" command end to end on the main window: a right click on a list row or a
// tree node, the access password window, the confirmation, the deletion in the real database and
// data folder, and the tree and list shown afterwards; what a refusal or a failure leaves.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <tuple>

#include "browser/BrowseKinds.h"
#include "browser/LogBrowser.h"
#include "browser/frmPassword.h"
#include "core/BrowseKey.h"
#include "core/Database.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "logs/trend/modTrendFile.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "support/MainWindowFolder.h"
#include "support/TestSupport.h"

namespace {
const QString kOther = QStringLiteral("QM-7T'X");

QSqlDatabase db()
{
    return Database::connection(gDatabasePath);
}

void exec(const QString &sql, const QVariantList &binds = {})
{
    QString error;
    QVERIFY2(DbExec(db(), sql, binds, &error), qPrintable(error));
}

int count(const QString &sql)
{
    QSqlQuery q(db());
    return DbSelect(q, sql) && q.next() ? q.value(0).toInt() : -1;
}

QStringList names()
{
    QStringList out;
    QSqlQuery q(db());
    if (DbSelect(q, QStringLiteral("SELECT Names FROM Log_head ORDER BY SeqNo")))
        while (q.next())
            out << q.value(0).toString();
    return out;
}

// The keys of a list's rows, or of every node of the tree (made first where not opened yet).
QStringList keys(QTreeWidget *view)
{
    if (view->objectName() == QLatin1String("tvwLog"))
        view->window()->findChild<LogBrowser *>()->MakeEveryNode();
    QStringList out;
    for (QTreeWidgetItemIterator it(view); *it; ++it)
        out << (*it)->data(0, LogBrowser::KeyRole).toString();
    return out;
}

QStringList messages()
{
    QStringList out;
    for (const Dialogs::Shown &s : Dialogs::shown())
        if (s.kind == QLatin1String("message"))
            out << s.title + QStringLiteral(": ") + s.text;
    return out;
}

// The password window answered with what is typed, then "Continue" (an empty text closes it).
void answerPassword(const QStringList &typed)
{
    Dialogs::onNextModal([typed](QDialog *dialog) {
        auto *w = qobject_cast<frmPassword *>(dialog);
        for (const QString &text : typed) {
            if (!w || !w->isVisible())
                break;
            w->txtPass->setText(text);
            w->cmdPass[0]->click();
        }
        return dialog->result();
    });
}
}  // namespace

class TestDeleteCommand : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<frmMain> w;
    LogBrowser *b = nullptr;

    void addLog(int seqNo, int types, const QString &model, const QString &folder, const QString &names,
                const QString &table, const QString &serial = QStringLiteral("SN1"),
                const QString &station = QStringLiteral("S1"), const QString &user = QStringLiteral("U1"))
    {
        exec(QStringLiteral("INSERT INTO Log_head (SeqNo, Types, Model, SerialNo, UserID, StationID, FolderID, Names,"
                            " Dates, Interval, Sampling, Dcount, LunchBreak) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '2024-05-01 08:00:00', 0,"
                            " 0, 1, 0)"),
             {seqNo, types, model, serial, user, station, folder, names});
        storeChannels(seqNo);
        exec(QStringLiteral("INSERT INTO %1 (RelNo) VALUES (?)").arg(table), {seqNo});
        if (types == 1 || types == 2) {
            const QString path = TrendFilePath(folder, names);
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(QByteArray(32, '\1')) == 32);
        }
    }

    // Every channel column of the log holds a value, as a download stores them: a preview shows the
    // log, never a refusal of a value it lacks.
    void storeChannels(int seqNo)
    {
        QStringList columns;
        QSqlQuery q(db());
        QVERIFY(q.exec(QStringLiteral("PRAGMA table_info(Log_head)")));
        while (q.next())
            if (q.value(1).toString().startsWith(QLatin1String("Gas")))
                columns << q.value(1).toString();
        for (const QString &c : columns)
            exec(QStringLiteral("UPDATE Log_head SET %1 = ? WHERE SeqNo = ?").arg(c),
                 {c.endsWith(QLatin1String("Date")) ? QVariant(QStringLiteral("2024-05-01 08:00:00")) : QVariant(0),
                  seqNo});
    }

    bool trendFile(const QString &names) { return QFileInfo::exists(TrendFilePath(QStringLiteral("05/24"), names)); }

    // Right click on the list row or tree node of key (the tree's node first, for a row), then
    // "Delete" with the password typed and the confirmation answered.
    void deleteAt(const QString &key, const QStringList &password, int confirmation = Dialogs::Yes)
    {
        QTreeWidget *tree = w->tvwLog;
        QTreeWidget *list = w->lvwLog;
        QTreeWidgetItem *row = nullptr;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (LogBrowser::RowKey(list->topLevelItem(i)) == key)
                row = list->topLevelItem(i);
        if (row) {
            b->lvwLog_MouseDown(Qt::RightButton, list->visualItemRect(row).center());
        } else {
            QTreeWidgetItem *node = b->NodeOfKey(key);
            QVERIFY2(node, qPrintable(key));
            tree->scrollToItem(node);
            b->tvwLog_MouseDown(Qt::RightButton, tree->visualItemRect(node).center());
        }
        b->mnuDeletes->hide();
        QCOMPARE(b->mnuDelete->property("Tag").toString(), key);
        Dialogs::clearShown();
        answerPassword(password);
        Dialogs::queueAnswer(confirmation);
        b->mnuDelete->trigger();
        Dialogs::clearAnswers();
    }

    void showList(const QString &key)
    {
        QTreeWidgetItem *node = b->NodeOfKey(key);
        QVERIFY(node);
        b->tvwLog_NodeClick(node);
    }

private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        Dialogs::setScripted(true);
    }

    // QM-7T: an interval and an alarm trend of May 2024 with their files, alarm events;
    // QM-7T'X: an interval trend of May 2024 with its file. No grouping box ticked.
    void init()
    {
        // A case tagged "ja" meets the Japanese window.
        if (QByteArray(QTest::currentDataTag()).startsWith("ja "))
            SetResLanguage(ResLanguage::Japanese);
        w = TestSupport::loadedMainWindow(m_dir.path());
        QVERIFY(w);
        b = w->findChild<LogBrowser *>();
        QVERIFY(b);
        gAccessPassword = QStringLiteral("qmt");
        addLog(1, 1, QStringLiteral("QM-7T"), QStringLiteral("05/24"), QStringLiteral("iv1"), QStringLiteral("Interval_Event"));
        addLog(2, 2, QStringLiteral("QM-7T"), QStringLiteral("05/24"), QStringLiteral("al1"), QStringLiteral("Alarm_Data"));
        addLog(3, 5, QStringLiteral("QM-7T"), QStringLiteral("-----"), QStringLiteral("ev1"), QStringLiteral("Alarm_Event"));
        addLog(4, 1, kOther, QStringLiteral("05/24"), QStringLiteral("ivX"), QStringLiteral("Interval_Event"));
        w->NewDataFlag = true;
        w->cmdInst_Click(2);
        QCOMPARE(keys(w->tvwLog), (QStringList{"0 #", "1.05/24 M", "1.05/24 I", "1.05/24 A", "1.----- M",
                                               "1.----- E", "1 #", "2.05/24 M", "2.05/24 I"}));
        Dialogs::clearShown();
    }

    void cleanup()
    {
        w.reset();
        Database::closeAll();
        SetResLanguage(ResLanguage::English);
    }

    // A wrong password (then giving up), or No at the confirmation: nothing is deleted, tree and list
    // stay; only the password's own message, or the confirmation, was shown.
    void refusedDeletesNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("password");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("wrong password, model") << "0 #" << QStringList{"qm", ""}
                                               << QStringList{"Password: Incorrect Password Entered"};
        QTest::newRow("no password, folder") << "1.05/24 I" << QStringList{""} << QStringList();
        QTest::newRow("not confirmed, log") << "1 G" << QStringList{"QMT"}
                                            << QStringList{"Delete Sample: Delete sample iv1.\r\nReady?"};
        QTest::newRow("not confirmed, folder") << "1.05/24 M" << QStringList{"qmt"}
                                               << QStringList{"Delete Data in Folder: Delete Samples in Folder.\r\nReady?"};
        QTest::newRow("not confirmed, model") << "1 #" << QStringList{"qmt"}
                                              << QStringList{"Delete Samples: Delete all samples.\r\nReady?"};
    }
    void refusedDeletesNothing()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, password);
        QFETCH(QStringList, shown);
        showList(QStringLiteral("1.05/24 I"));
        const QStringList tree = keys(w->tvwLog);
        deleteAt(key, password, Dialogs::No);
        QCOMPARE(messages(), shown);
        QCOMPARE(names(), (QStringList{"iv1", "al1", "ev1", "ivX"}));
        QVERIFY(trendFile("iv1") && trendFile("al1") && trendFile("ivX"));
        QCOMPARE(keys(w->tvwLog), tree);
    }

    // One log row: its rows and file go, its row leaves the list; the tree stays.
    void deleteLogRow()
    {
        showList(QStringLiteral("1.05/24 I"));
        QCOMPARE(keys(w->lvwLog), QStringList{"1 G"});
        deleteAt(QStringLiteral("1 G"), {QStringLiteral("qmt")});
        QCOMPARE(messages(), QStringList{"Delete Sample: Delete sample iv1.\r\nReady?"});
        QCOMPARE(names(), (QStringList{"al1", "ev1", "ivX"}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Interval_Event")), 1);
        QVERIFY(!trendFile("iv1") && trendFile("al1") && trendFile("ivX"));
        QVERIFY(keys(w->lvwLog).isEmpty());
        QVERIFY(b->NodeOfKey(QStringLiteral("1.05/24 I")));
    }

    // After a log row is deleted nothing names or opens the log that is gone: no row is chosen, the
    // pane is empty, "View Data" and "Instrument" wait for a row, which brings them back.
    void aDeletedLogIsNamedNoMore()
    {
        addLog(5, 1, QStringLiteral("QM-7T"), QStringLiteral("05/24"), QStringLiteral("iv2"), QStringLiteral("Interval_Event"));
        w->NewDataFlag = true;
        w->cmdInst_Click(2);
        showList(QStringLiteral("1.05/24 I"));
        QCOMPARE(keys(w->lvwLog), (QStringList{"1 G", "5 G"}));
        QTreeWidget *list = w->lvwLog;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
        QCOMPARE(b->BrowseSelection().SeqNo, 1);
        deleteAt(QStringLiteral("1 G"), {QStringLiteral("qmt")});
        QCOMPARE(names(), (QStringList{"al1", "ev1", "ivX", "iv2"}));
        QCOMPARE(keys(list), QStringList{"5 G"});
        QVERIFY(!list->currentItem());
        QVERIFY(list->selectedItems().isEmpty());
        QCOMPARE(b->BrowseSelection().Types, 0);
        QCOMPARE(b->BrowseSelection().SeqNo, 0);
        QCOMPARE(w->vfgLog->rows(), 2);
        QCOMPARE(w->vfgLog->textMatrix(1, 0), QString());
        QVERIFY(!w->cmdDetail->isEnabled() && !w->cmdLogInst->isEnabled());
        const QString screens = TestSupport::buildDir() + QStringLiteral("/screens/") + QGuiApplication::platformName();
        QVERIFY(QDir().mkpath(screens));
        QVERIFY(w->grab().save(screens + QStringLiteral("/browse_after_deletion.png")));
        Dialogs::clearShown();
        w->cmdDetail->click();
        QCOMPARE(w->shownPage(), 2);
        QVERIFY(Dialogs::shown().isEmpty());

        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
        QCOMPARE(b->BrowseSelection().SeqNo, 5);
        QVERIFY(w->cmdDetail->isEnabled() && w->cmdLogInst->isEnabled());
    }

    // After a folder or a whole model is deleted, nothing names or opens a log that is gone either:
    // the pane shows the folder sheet of the list shown anew, "View Data" and "Instrument" are off,
    // in both interfaces.
    void aDeletedFolderIsNamedNoMore_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("onlyModel");
        for (const auto language : {ResLanguage::English, ResLanguage::Japanese}) {
            const char *tag = language == ResLanguage::English ? "en" : "ja";
            QTest::addRow("%s month folder", tag) << "1.05/24 M" << false;
            QTest::addRow("%s model beside another", tag) << "0 #" << false;
            QTest::addRow("%s the only model", tag) << "0 #" << true;
        }
    }
    void aDeletedFolderIsNamedNoMore()
    {
        QFETCH(QString, key);
        QFETCH(bool, onlyModel);
        if (onlyModel) {
            exec(QStringLiteral("DELETE FROM Log_head WHERE Model = ?"), {kOther});
            w->NewDataFlag = true;
        }
        w->cmdInst_Click(2);
        showList(QStringLiteral("1.05/24 A"));
        QTreeWidget *list = w->lvwLog;
        QCOMPARE(keys(list), QStringList{"2 K"});
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
        QCOMPARE(b->BrowseSelection().SeqNo, 2);
        QVERIFY(w->vfgLog->rows() > 2);
        QVERIFY(w->cmdDetail->isEnabled() && w->cmdLogInst->isEnabled());

        deleteAt(key, {QStringLiteral("qmt")});
        QVERIFY(!names().contains(QStringLiteral("al1")));
        QCOMPARE(b->BrowseSelection().Types, 0);
        QCOMPARE(w->vfgLog->rows(), 2);
        QCOMPARE(w->vfgLog->textMatrix(0, 0), GetResText(5604));
        QCOMPARE(w->vfgLog->textMatrix(0, 1), GetResText(5605));
        QCOMPARE(w->vfgLog->textMatrix(1, 0), GetResText(5622));
        QCOMPARE(w->vfgLog->textMatrix(1, 1), GetResText(5623));
        QVERIFY(!w->cmdDetail->isEnabled() && !w->cmdLogInst->isEnabled());
        QVERIFY(b->LastClickedKey.isEmpty());
        // the highlighted row is one of the folders shown, never a log
        for (QTreeWidgetItem *row : list->selectedItems() + QList<QTreeWidgetItem *>{list->currentItem()})
            QVERIFY(!row || !KindOfItemLetter(KeyKind(LogBrowser::RowKey(row))));
        const QString screens = TestSupport::buildDir() + QStringLiteral("/screens/") + QGuiApplication::platformName();
        QVERIFY(QDir().mkpath(screens));
        QVERIFY(w->grab().save(screens + QStringLiteral("/browse_after_folder_deletion_%1.png")
                                             .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'))));
        Dialogs::clearShown();
        w->cmdDetail->click();
        w->cmdLogInst->click();
        QCOMPARE(w->shownPage(), 2);
        QVERIFY(Dialogs::shown().isEmpty());
    }

    // A folder: its logs go; the tree is built anew and the list shows the node that held the folder,
    // or the first model's when that position is gone.
    void deleteFolder_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QStringList>("list");
        QTest::newRow("kind folder") << "1.05/24 I" << QStringList{"al1", "ev1", "ivX"}
                                     << QStringList{"0 #", "1.05/24 M", "1.05/24 A", "1.----- M", "1.----- E", "1 #",
                                                    "2.05/24 M", "2.05/24 I"}
                                     << QStringList{"1.05/24 A"};
        QTest::newRow("month of QM-7T'X") << "2.05/24 M" << QStringList{"iv1", "al1", "ev1"}
                                          << QStringList{"0 #", "1.05/24 M", "1.05/24 I", "1.05/24 A", "1.----- M",
                                                         "1.----- E"}
                                          << QStringList{"1.05/24 M", "1.----- M"};
    }
    void deleteFolder()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, left);
        QFETCH(QStringList, tree);
        QFETCH(QStringList, list);
        deleteAt(key, {QStringLiteral("qmt")});
        QCOMPARE(names(), left);
        QCOMPARE(trendFile("iv1"), left.contains("iv1"));
        QCOMPARE(trendFile("ivX"), left.contains("ivX"));
        QCOMPARE(keys(w->tvwLog), tree);
        QCOMPARE(keys(w->lvwLog), list);
        QCOMPARE(messages().size(), 1);  // the confirmation alone
    }

    // With every grouping box ticked, a folder whose logs are the last of their group takes the group
    // nodes above it away too: the node shown is then the one that now stands where the folder's
    // parent stood among all the tree's nodes (each node counted before those below it), however few
    // of the tree's nodes were made; the first model's when the tree is shorter now.
    void deleteFolderOfGroups_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("everyNodeMade");
        const QList<std::tuple<const char *, const char *, const char *>> cases{
            {"kind folder beside another kind", "1.SN1S1U105/24 I", "1.SN1S1U105/24 M"},
            {"month beside another month", "1.SN1S1U105/24 M", "1.SN1S1U1 U"},
            // the next instrument's user node: its serial number's node takes the place of SN2's
            {"the only month of an instrument", "1.SN2S1U105/24 M", "1.SN3S2U2 U"},
            {"the only month of the model's last instrument", "1.SN3S2U205/24 M", "2.SN9S1 T"},
            {"the only month of the last model", "2.SN9S1U105/24 M", "0 #"},
        };
        for (const auto &[what, key, shown] : cases) {
            QTest::addRow("%s", what) << QString::fromLatin1(key) << QString::fromLatin1(shown) << false;
            QTest::addRow("%s, every node made", what) << QString::fromLatin1(key) << QString::fromLatin1(shown) << true;
        }
    }
    void deleteFolderOfGroups()
    {
        QFETCH(QString, key);
        QFETCH(QString, shown);
        QFETCH(bool, everyNodeMade);
        exec(QStringLiteral("UPDATE Log_head SET SerialNo = 'SN9' WHERE Model = ?"), {kOther});
        addLog(5, 1, QStringLiteral("QM-7T"), QStringLiteral("06/24"), QStringLiteral("iv5"), QStringLiteral("Interval_Event"));
        addLog(6, 1, QStringLiteral("QM-7T"), QStringLiteral("05/24"), QStringLiteral("iv6"), QStringLiteral("Interval_Event"),
               QStringLiteral("SN2"));
        addLog(7, 1, QStringLiteral("QM-7T"), QStringLiteral("05/24"), QStringLiteral("iv7"), QStringLiteral("Interval_Event"),
               QStringLiteral("SN3"), QStringLiteral("S2"), QStringLiteral("U2"));
        for (QCheckBox *box : w->chkLog)
            box->setChecked(true);
        if (everyNodeMade)
            b->MakeEveryNode();
        deleteAt(key, {QStringLiteral("qmt")});
        QVERIFY(!b->NodeOfKey(key));
        QVERIFY(w->tvwLog->currentItem());
        QCOMPARE(w->tvwLog->currentItem()->data(0, LogBrowser::KeyRole).toString(), shown);
        QCOMPARE(messages().size(), 1);
    }

    // A model beside another: its logs and files go, the other's stay. The only model: every log
    // table is emptied and the data folder made anew, empty; the tree keeps one bare root.
    void deleteModel()
    {
        deleteAt(QStringLiteral("1 #"), {QStringLiteral("qmt")});
        QCOMPARE(names(), (QStringList{"iv1", "al1", "ev1"}));
        QVERIFY(!trendFile("ivX") && trendFile("iv1"));
        QCOMPARE(keys(w->tvwLog), (QStringList{"0 #", "1.05/24 M", "1.05/24 I", "1.05/24 A", "1.----- M", "1.----- E"}));
        QCOMPARE(keys(w->lvwLog), (QStringList{"1.05/24 M", "1.----- M"}));

        deleteAt(QStringLiteral("0 #"), {QStringLiteral("qmt")});
        QVERIFY(names().isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Alarm_Data")), 0);
        QVERIFY(QFileInfo(gDataFolder).isDir());
        QVERIFY(QDir(gDataFolder).isEmpty());
        QCOMPARE(keys(w->tvwLog), QStringList{"0 #"});
        QVERIFY(keys(w->lvwLog).isEmpty());
        QCOMPARE(messages().size(), 1);
    }

    // Normal-operation snapshots of SN9 in a power-on period from May 31st 23:00 to June 1st 01:00: one
    // in May and one in June (each a row of its month's folder), or both in May. A row whose period
    // reaches into the other month names the whole period; the deletion takes both, and afterwards no
    // folder or row names either. A period within one month is confirmed and shown as before.
    void aPeriodAcrossMonthsGoesWhole_data()
    {
        QTest::addColumn<QString>("secondFolder");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("shown");
        QTest::newRow("en from May") << "06/24" << "1.05/24 O" << "6 c" << "1.05/24 M";
        QTest::newRow("en from June") << "06/24" << "1.06/24 O" << "7 c" << "1.----- M";
        QTest::newRow("ja from June") << "06/24" << "1.06/24 O" << "7 c" << "1.----- M";
        QTest::newRow("en within May") << "05/24" << "1.05/24 O" << "6 c" << "1.05/24 O";
    }
    void aPeriodAcrossMonthsGoesWhole()
    {
        QFETCH(QString, secondFolder);
        QFETCH(QString, folder);
        QFETCH(QString, row);
        QFETCH(QString, shown);
        const VbDate on = VbDate::fromParts(2024, 5, 31, 23, 0, 0);
        const VbDate off = on.addSeconds(7200);
        exec(QStringLiteral("INSERT INTO Log_head (SeqNo, Types, Model, SerialNo, UserID, StationID, FolderID, Names)"
                            " VALUES (5, 7, 'QM-7T', 'SN9', 'U1', 'S1', '-----', 'power')"));
        exec(QStringLiteral("INSERT INTO Power_Event (RelNo, Dates, Power_Type) VALUES (5, ?, 1), (5, ?, 0)"),
             {DbDate(on), DbDate(off)});
        const QList<std::tuple<int, QString, VbDate>> snaps{{6, QStringLiteral("05/24"), on.addSeconds(1800)},
                                                             {7, secondFolder, on.addSeconds(5400)}};
        for (const auto &[seqNo, folderId, at] : snaps) {
            exec(QStringLiteral("INSERT INTO Log_head (SeqNo, Types, Model, SerialNo, UserID, StationID, FolderID,"
                                " Names, Dates) VALUES (?, 11, 'QM-7T', 'SN9', 'U1', 'S1', ?, ?, ?)"),
                 {seqNo, folderId, QStringLiteral("snap%1").arg(seqNo), DbDate(at)});
            exec(QStringLiteral("INSERT INTO SnapShot (RelNo, SerialNo, UserID, StationID, Dates) VALUES (?, 'SN9', 'U1', 'S1', ?)"),
                 {seqNo, DbDate(at)});
        }
        w->NewDataFlag = true;
        w->cmdInst_Click(2);
        showList(folder);
        QCOMPARE(keys(w->lvwLog), QStringList{row});
        const QString name = w->lvwLog->topLevelItem(0)->text(0);
        deleteAt(row, {QStringLiteral("qmt")});

        const bool across = secondFolder != QLatin1String("05/24");
        const QString question = across ? GetResText(30770, {name, FormatGeneralDate(on), FormatGeneralDate(off)})
                                        : GetResText(5327, {name});
        QCOMPARE(messages(), QStringList{GetResText(5328) + QStringLiteral(": ") + question});
        if (QTest::currentDataTag() == QByteArray("en from May"))
            QCOMPARE(question, QStringLiteral("Delete sample snap6 with its whole power-on period, 5/31/2024 11:00:00 PM"
                                              " to 6/1/2024 1:00:00 AM.\r\nReady?"));
        QCOMPARE(names(), (QStringList{"iv1", "al1", "ev1", "ivX", "power"}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SnapShot")), 0);
        QCOMPARE(keys(w->lvwLog).contains(row), false);
        if (!across)
            return;  // the row alone leaves; the tree stays until it is built anew
        const QStringList tree = keys(w->tvwLog);
        for (const char *gone : {"1.05/24 O", "1.06/24 M", "1.06/24 O"})
            QVERIFY2(!tree.contains(QLatin1String(gone)), qPrintable(tree.join(u' ')));
        QCOMPARE(w->tvwLog->currentItem()->data(0, LogBrowser::KeyRole).toString(), shown);
        for (const QString &key : keys(w->lvwLog))
            QVERIFY2(!KindOfItemLetter(KeyKind(key)) && !key.endsWith(QLatin1String(" O")), qPrintable(key));
    }

    // A statement that fails: reported under the command's title, nothing deleted, the row stays.
    void failureIsReported()
    {
        exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Log_head BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        showList(QStringLiteral("1.05/24 I"));
        deleteAt(QStringLiteral("1 G"), {QStringLiteral("qmt")});
        const QStringList shown = messages();
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown.at(1).startsWith(QStringLiteral("Delete Sample: ")) && shown.at(1).contains("refused"),
                 qPrintable(shown.at(1)));
        QCOMPARE(names(), (QStringList{"iv1", "al1", "ev1", "ivX"}));
        QVERIFY(trendFile("iv1"));
        QCOMPARE(keys(w->lvwLog), QStringList{"1 G"});
    }

    // A trend file that cannot be removed: the log is gone, and the file is named to the user.
    void fileLeftIsReported()
    {
        const QString path = TrendFilePath(QStringLiteral("05/24"), QStringLiteral("iv1"));
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        showList(QStringLiteral("1.05/24 I"));
        deleteAt(QStringLiteral("1 G"), {QStringLiteral("qmt")});
        const QStringList shown = messages();
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown.at(1).contains(QDir::toNativeSeparators(path)), qPrintable(shown.at(1)));
        QCOMPARE(names(), (QStringList{"al1", "ev1", "ivX"}));
        QVERIFY(keys(w->lvwLog).isEmpty());
    }
};

QTEST_MAIN(TestDeleteCommand)
#include "tst_deletecommand.moc"
