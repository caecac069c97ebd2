// The detail-settings window: its private copy, OK and Cancel against the simulator, the station
// and user lists with their key filter, colours and CSV files.
#include <QLabel>
#include <QPushButton>
#include <QStringEncoder>

#include <optional>

#include "OptionPageFixture.h"
#include "instrument/ui/OptionPage.h"
#include "instrument/ui/frmFsDialog.h"
#include "platform/Dialogs.h"
#include "support/InterfaceLanguage.h"
#include "support/UnreadableFile.h"

namespace {
QStringList messages()
{
    QStringList out;
    for (const Dialogs::Shown &s : Dialogs::shown())
        if (s.kind == QLatin1String("message"))
            out << s.text;
    return out;
}

QStringList fileLines(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).split("\r\n") : QStringList();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A record with a few station and user IDs and no raised flag.
void fillLists(clsInstrument &r)
{
    for (int e = 0; e < clsInstrument::ListEntries; ++e) {
        r.setStationList(e, e < 3 ? QStringLiteral("STATION-%1").arg(e) : QString(16, ' '));
        r.setUserList(e, e < 2 ? QStringLiteral("USER %1").arg(e) : QString(16, ' '));
    }
    r.setAlarmOnOff(-1);  // a code outside the row's list
    r.ClearChangeFlags();
}
// The window open on such a record, without a main window.
struct OpenDialog {
    OpenDialog()
    {
        fillLists(r);
        d.setInstrument(&r);
        d.Form_Load();
        d.show();
    }
    clsInstrument r;
    frmFsDialog d;
};
}  // namespace

class TestDetailDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        SetResModelName(QStringLiteral("QM-7T"));
        Dialogs::setScripted(true);
    }

    void init()
    {
        Dialogs::clearAnswers();
        Dialogs::clearShown();
    }

    void okWithoutEditsSendsNothing()
    {
        OptionPageFixture f;
        QVERIFY(f.start());
        QVERIFY(f.read());
        Dialogs::onNextModal([](QDialog *d) {
            auto *dialog = static_cast<frmFsDialog *>(d);
            if (dialog->vfgStation->textMatrix(0, 1).trimmed() != QLatin1String("STATION-A"))
                return int(QDialog::Rejected);
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
            return dialog->result();
        });
        QTest::mouseClick(f.w.cmdOptionDisp[7], Qt::LeftButton);
        QCOMPARE(Dialogs::shown().last().answer.toInt(), int(QDialog::Accepted));
        QTest::mouseClick(f.w.cmdOption[0], Qt::LeftButton);
        QVERIFY(f.writes().isEmpty());
    }

    void cancelDiscardsAndOkWritesTheEdit()
    {
        OptionPageFixture f;
        QVERIFY(f.start());
        QVERIFY(f.read());
        Dialogs::onNextModal([](QDialog *d) {
            auto *dialog = static_cast<frmFsDialog *>(d);
            typeIntoCell(dialog->vfgStation, 5, 1, QStringLiteral("discarded"));
            QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
            return dialog->result();
        });
        QTest::mouseClick(f.w.cmdOptionDisp[7], Qt::LeftButton);
        QCOMPARE(f.r().StationList(5), QString(16, ' '));
        QVERIFY(!f.r().Change_StationList(5));

        // the next opening shows the caller's list again; an edit and OK reach the instrument
        QString shownAgain;
        Dialogs::onNextModal([&](QDialog *d) {
            auto *dialog = static_cast<frmFsDialog *>(d);
            shownAgain = dialog->vfgStation->textMatrix(5, 1);
            typeIntoCell(dialog->vfgStation, 5, 1, QStringLiteral("dock 5"));
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
            return dialog->result();
        });
        QTest::mouseClick(f.w.cmdOptionDisp[7], Qt::LeftButton);
        QCOMPARE(shownAgain, QString(16, ' '));
        QCOMPARE(f.r().StationList(5), QStringLiteral("DOCK 5"));
        QVERIFY(f.r().Change_StationList(5));
        QTest::mouseClick(f.w.cmdOption[0], Qt::LeftButton);
        QCOMPARE(f.writes(), (QStringList{"XS,W,05,DOCK 5          ", "DW,W,"}));
    }

    void idCellKeysAndLabel()
    {
        OpenDialog o;
        frmFsDialog &d = o.d;
        QmGrid *g = d.vfgStation;
        g->setFocus();
        g->setRow(4);
        g->setCol(1);
        g->editCell();
        auto *editor = g->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->clear();
        QCOMPARE(d.lblSpaceCount->text(), QStringLiteral("(Left space 0)"));
        QTest::keyClicks(editor, QStringLiteral("  "));
        QCOMPARE(d.lblSpaceCount->text(), QStringLiteral("(Left space 2)"));
        QTest::keyClicks(editor, QStringLiteral("a#b"));
        QCOMPARE(editor->text(), QStringLiteral("  AB"));  // upper case, "#" refused
        QCOMPARE(d.lblSpaceCount->text(), QStringLiteral("(Left space 2)"));
        QTest::keyClicks(editor, QStringLiteral("CDEFGHIJKLMNOPQ"));
        QCOMPARE(editor->text().size(), 16);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QCOMPARE(editor->text().size(), 15);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(g->textMatrix(4, 1), QStringLiteral("  ABCDEFGHIJKLM"));
        QCOMPARE(g->cellBackColor(4, 1), frmFsDialog::ValidColor());
        g->setCol(0);
        QVERIFY(d.lblSpaceCount->text().isEmpty());
    }

    void exportAndImport()
    {
        QTemporaryDir dir;
        OpenDialog o;
        clsInstrument &r = o.r;
        frmFsDialog &d = o.d;

        const QString exported = dir.filePath("Station.csv");
        Dialogs::queueAnswer(exported);
        d.cmdStationExport_Click();
        const QStringList lines = fileLines(exported);
        QCOMPARE(lines.size(), 129);  // 128 lines, each ended by CR LF
        QCOMPARE(lines.at(0), QStringLiteral("1,STATION-0"));
        QCOMPARE(lines.at(127), QStringLiteral("128,") + QString(16, ' '));
        QCOMPARE(messages(), QStringList{"Export Complete"});

        // over a file there the program asks itself (the save dialog does not): No keeps it, Yes replaces it
        QVERIFY(writeFile(exported, "kept\r\n"));
        for (const int answer : {int(Dialogs::No), int(Dialogs::Yes)}) {
            Dialogs::clearShown();
            Dialogs::queueAnswer(exported);
            Dialogs::queueAnswer(answer);
            d.cmdStationExport_Click();
            QCOMPARE(fileLines(exported).size(), answer == Dialogs::No ? 2 : 129);
            QCOMPARE(messages().value(0), GetResText(5307));
            QCOMPARE(messages().size(), answer == Dialogs::No ? 1 : 2);
        }

        // the same file back: same texts, every entry flagged for the upload
        Dialogs::queueAnswer(exported);
        d.cmdStationImport_Click();
        QCOMPARE(d.vfgStation->textMatrix(2, 1), QStringLiteral("STATION-2"));
        QCOMPARE(d.vfgStation->textMatrix(3, 1), QString(16, ' '));
        QVERIFY(d.WorkInstrument().Change_StationList(0) && d.WorkInstrument().Change_StationList(127));

        // lines fill the rows in file order; fields after the first join with ","; TAB separates too
        const QString other = dir.filePath("User.csv");
        QVERIFY(writeFile(other, "7,AB,,CD\r\n3\t X\r\nONLY\r\n9,lower\r\n10,A#B\r\n"));
        Dialogs::queueAnswer(other);
        d.cmdUserImport_Click();
        QmGrid *u = d.vfgUser;
        QCOMPARE(u->textMatrix(0, 1), QStringLiteral("AB,CD"));
        QCOMPARE(u->textMatrix(1, 1), QStringLiteral(" X"));
        QCOMPARE(u->textMatrix(2, 1), QString());
        QCOMPARE(u->textMatrix(5, 1), QString(16, ' '));  // after the file's end: kept
        QCOMPARE(u->cellBackColor(0, 1), frmFsDialog::InvalidColor());  // "," is no ID character
        QCOMPARE(u->cellBackColor(1, 1), frmFsDialog::ValidColor());
        QCOMPARE(u->cellBackColor(3, 1), frmFsDialog::InvalidColor());  // lower case on the QM-7T
        QCOMPARE(u->cellBackColor(4, 1), frmFsDialog::InvalidColor());
        QVERIFY(d.WorkInstrument().Change_UserList(4) && !d.WorkInstrument().Change_UserList(5));

        // OK is refused while a red cell remains; the caller's record is untouched
        Dialogs::clearShown();
        d.cmdOK_Click();
        QCOMPARE(messages(), QStringList{"Improper data found  ( User List )"});
        QVERIFY(d.isVisible());
        QCOMPARE(r.UserList(0), QStringLiteral("USER 0"));
        for (int row : {0, 3, 4})
            QVERIFY(typeIntoCell(u, row, 1, QStringLiteral("OK%1").arg(row)));
        d.cmdOK_Click();
        QVERIFY(!d.isVisible());
        QCOMPARE(r.UserList(0), QStringLiteral("OK0"));
        QCOMPARE(r.UserList(1), QStringLiteral(" X"));
        QVERIFY(r.Change_UserList(1) && r.Change_StationList(127) && !r.Change_UserList(5));
        // a code outside a settings row's list is kept as it is
        QCOMPARE(r.AlarmOnOff(), -1);
        QVERIFY(!r.Change_AlarmOnOff());
    }

    void importOfManyLinesAndEmptyFile()
    {
        QTemporaryDir dir;
        OpenDialog o;
        frmFsDialog &d = o.d;
        QByteArray many;
        for (int i = 1; i <= 130; ++i)
            many += QByteArray::number(i) + ",S" + QByteArray::number(i) + "\r\n";
        QVERIFY(writeFile(dir.filePath("many.csv"), many));
        Dialogs::queueAnswer(dir.filePath("many.csv"));
        d.cmdStationImport_Click();
        QCOMPARE(d.vfgStation->textMatrix(127, 1), QStringLiteral("S128"));

        QVERIFY(writeFile(dir.filePath("empty.csv"), ""));
        Dialogs::queueAnswer(dir.filePath("empty.csv"));
        d.cmdUserImport_Click();
        QCOMPARE(d.vfgUser->textMatrix(0, 1), QStringLiteral("USER 0"));
        QVERIFY(!d.WorkInstrument().Change_UserList(0));
        QCOMPARE(d.vfgUser->cellBackColor(0, 1), frmFsDialog::ValidColor());

        // a file that cannot be read changes nothing and says so
        Dialogs::clearShown();
        Dialogs::queueAnswer(dir.filePath("missing.csv"));
        d.cmdUserImport_Click();
        QCOMPARE(messages().size(), 1);
        QCOMPARE(d.vfgUser->textMatrix(0, 1), QStringLiteral("USER 0"));
    }

    // A list file that cannot be read is named with the reason in the interface language, as the
    // export names one it cannot write; both lists stay as they were.
    void importThatCannotBeReadSaysWhy_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("reason");  // the reason's resource text
        QTest::addColumn<bool>("japanese");
        for (const bool japanese : {false, true}) {
            const QString language = japanese ? QStringLiteral(", Japanese") : QString();
            QTest::newRow(qPrintable("missing" + language)) << "missing" << 30203 << japanese;
            QTest::newRow(qPrintable("no permission to read" + language)) << "unreadable" << 30201 << japanese;
            QTest::newRow(qPrintable("a folder" + language)) << "folder" << 30205 << japanese;
        }
    }
    void importThatCannotBeReadSaysWhy()
    {
        QFETCH(QString, file);
        QFETCH(int, reason);
        QFETCH(bool, japanese);
        const TestSupport::InterfaceLanguage language(japanese);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("User.csv"));
        std::optional<UnreadableFile> unreadable;
        if (file == QLatin1String("unreadable"))
            QVERIFY(unreadable.emplace(path).isValid());
        else if (file == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        OpenDialog o;
        frmFsDialog &d = o.d;
        for (QPushButton *import : {d.cmdStationImport, d.cmdUserImport}) {
            Dialogs::queueAnswer(path);
            QTest::mouseClick(import, Qt::LeftButton);
        }
        const QString said = path + QStringLiteral(": ") + GetResText(reason);
        QCOMPARE(messages(), (QStringList{said, said}));
        QCOMPARE(d.vfgStation->textMatrix(0, 1), QStringLiteral("STATION-0"));
        QCOMPARE(d.vfgUser->textMatrix(0, 1), QStringLiteral("USER 0"));
        QVERIFY(!d.WorkInstrument().Change_UserList(0) && !d.WorkInstrument().Change_StationList(0));
    }

    // A list saved by a Linux editor (UTF-8 without its mark, LF) is imported as written; one whose
    // last character was cut changes nothing, and the message names the file and why.
    void importAsAnEditorSavedIt()
    {
        QTemporaryDir dir;
        OpenDialog o;
        frmFsDialog &d = o.d;
        QVERIFY(writeFile(dir.filePath("linux.csv"), QStringLiteral(u"1,CAF\u00C9\n2,\u00C5SA\n").toUtf8()));
        Dialogs::queueAnswer(dir.filePath("linux.csv"));
        QTest::mouseClick(d.cmdUserImport, Qt::LeftButton);
        QCOMPARE(d.vfgUser->textMatrix(0, 1), QStringLiteral(u"CAF\u00C9"));
        QCOMPARE(d.vfgUser->textMatrix(1, 1), QStringLiteral(u"\u00C5SA"));

        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        const QString cut = dir.filePath("cut.csv");
        QVERIFY(writeFile(cut, QByteArray(utf16.encode(QStringLiteral("1,NEW\r\n2,NEXT"))).chopped(1)));
        Dialogs::clearShown();
        Dialogs::queueAnswer(cut);
        QTest::mouseClick(d.cmdStationImport, Qt::LeftButton);
        QCOMPARE(messages(), QStringList{cut + QStringLiteral(": ")
                                         + GetResText(30380, {QStringLiteral("Windows-1252")})});
        QCOMPARE(d.vfgStation->textMatrix(0, 1), QStringLiteral("STATION-0"));
        QVERIFY(!d.WorkInstrument().Change_StationList(0));
    }

    void stationExportRefusedWithInvalidCell()
    {
        QTemporaryDir dir;
        OpenDialog o;
        frmFsDialog &d = o.d;
        QVERIFY(writeFile(dir.filePath("bad.csv"), "1,A#\r\n"));
        Dialogs::queueAnswer(dir.filePath("bad.csv"));
        d.cmdStationImport_Click();
        Dialogs::queueAnswer(dir.filePath("out.csv"));
        d.cmdStationExport_Click();
        QCOMPARE(messages(), QStringList{"Improper data found  ( Station List )"});
        QVERIFY(!QFile::exists(dir.filePath("out.csv")));
    }

    // The user list's export writes its cells as they are, each after its number and a comma, commas
    // and quotes as they are; only an ID that would not read back so is quoted. The import reads every
    // one back, and a leading quote of a plain line as the ID's own. A file that cannot be written
    // names the reason.
    void idsWithCommasAndQuotesReadBack()
    {
        QTemporaryDir dir;
        OpenDialog o;
        frmFsDialog &d = o.d;
        const QStringList ids{"O'B,100%", "A \"J\";x", "\"LEAD", ",EDGE", "A,,B", "\",X\"", " LEAD"};
        for (int r = 0; r < ids.size(); ++r)
            d.vfgUser->setTextMatrix(r, 1, ids[r]);
        const QString exported = dir.filePath("User.csv");
        Dialogs::queueAnswer(exported);
        d.cmdUserExport_Click();
        QCOMPARE(fileLines(exported).mid(0, ids.size()),
                 (QStringList{"1,O'B,100%", "2,A \"J\";x", "3,\"LEAD", "4,\",EDGE\"", "5,\"A,,B\"", "6,\"\"\",X\"\"\"",
                              "7, LEAD"}));
        for (int r = 0; r < ids.size(); ++r)
            d.vfgUser->setTextMatrix(r, 1, QString());
        Dialogs::queueAnswer(exported);
        d.cmdUserImport_Click();
        for (int r = 0; r < ids.size(); ++r)
            QCOMPARE(d.vfgUser->textMatrix(r, 1), ids[r]);

        // quotes of a plain list are the IDs' own
        QVERIFY(writeFile(exported, "1,\"AB\"\r\n2,\"Q,R\"\r\n"));
        Dialogs::queueAnswer(exported);
        d.cmdUserImport_Click();
        QCOMPARE(d.vfgUser->textMatrix(0, 1), QStringLiteral("\"AB\""));
        QCOMPARE(d.vfgUser->textMatrix(1, 1), QStringLiteral("\"Q,R\""));

        Dialogs::clearShown();
        Dialogs::queueAnswer(dir.filePath("missing/User.csv"));
        d.cmdUserExport_Click();
        QCOMPARE(messages(), QStringList{dir.filePath("missing/User.csv: No such file or directory")});
    }

    void screenshot()
    {
        OpenDialog o;
        frmFsDialog &d = o.d;
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(typeIntoCell(d.vfgUser, 2, 1, QStringLiteral("  NEW USER")));
        QVERIFY(d.grab().save(screensFolder() + QStringLiteral("/detail_settings.png")));
    }
};

QTEST_MAIN(TestDetailDialog)
#include "tst_detaildialog.moc"
