// Calibration certificates on a calibration history the program stored itself: the record is chosen
// with a right click on the data viewer's table, the form is completed through the scripted dialog
// service, and the certificate lands in a real SQLite file.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include "browser/LogBrowser.h"
#include "core/Database.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "imagebuilder/HistoryImageBytes.h"
#include "imagebuilder/MemoryImage.h"
#include "logs/history/clsHistorys.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "platform/Twips.h"
#include "print/CertificateIssue.h"
#include "print/frmCertificate.h"
#include "support/DatabaseQueries.h"
#include "support/EnglishWords.h"
#include "support/ImageLogs.h"
#include "support/MainWindowFolder.h"
#include "support/PdfPrint.h"
#include "support/PdfText.h"
#include "support/ViewStoredLog.h"
#include "viewer/DataViewer.h"

namespace {
QString counter()
{
    return TestSupport::dbScalar(QStringLiteral("SELECT ADMIN FROM M_RIGHTUSE WHERE [OBJECT] = 'CERTIFICATE_COUNT'")).toString();
}

int certificates()
{
    return TestSupport::dbScalar(QStringLiteral("SELECT COUNT(*) FROM T_CERTIFICATE")).toInt();
}

QList<Dialogs::Shown> shownOf(const QString &kind)
{
    QList<Dialogs::Shown> out;
    for (const Dialogs::Shown &s : Dialogs::shown())
        if (s.kind == kind)
            out << s;
    return out;
}

QStringList column(const std::array<QLabel *, 5> &labels)
{
    QStringList out;
    for (const QLabel *l : labels)
        out << l->text();
    return out;
}

}  // namespace

class TestCertificate : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<frmMain> w;
    DataViewer *v = nullptr;
    CertificateIssue *issue = nullptr;
    std::unique_ptr<TestSupport::PdfPrint> m_print;
    QString m_pdf;

    // Three calibrations, newest first in the table: one of every gas, one of the first two gases
    // only, and one whose H2S has a reading before but none after.
    void storeCalibrations()
    {
        MemoryImage image;
        const VbDate day = VbDate::fromParts(2024, 5, 3, 10, 0, 0);
        const QList<QList<HistoryEntrySpec>> calibrations{
            {{0x60, 50, 100, 1, 0}, {0x61, 209, 250, 1, 0}, {0x62, 0, 250, 1, 0}, {0x63, 0, 500, 1, 0}},
            {{0x60, 40, 100, 1, 0}, {0x61, 200, 209, 1, 0}},
            {{0x60, 45, 100, 1, 0}, {0x62, 100, 0xFFFF, 1, 0}}};
        for (int i = 0; i < calibrations.size(); ++i) {
            HistoryBlockSpec block;
            block.header = FourGasHeader(day.addDays(-i));
            block.entries = calibrations.at(i);
            image.write(0x70000 + 0x100 * i, EncodeHistoryBlock(block));
        }
        storeImage(image);
    }

    void storeImage(const MemoryImage &image)
    {
        QVERIFY(image.save(w->DumpFilePath));
        const QString why = TestSupport::storeImageLogs<clsHistorys>(w->DumpFilePath, &w->CurrentInstrument());
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    void viewHistory(int types)
    {
        const QString why = TestSupport::viewStoredLog(*w, *w->findChild<LogBrowser *>(), types);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    void rightClick(int row, int col, Qt::MouseButton button = Qt::RightButton)
    {
        QmGrid *t = w->vfgBrowse;
        t->showCell(row, col);
        const QRect cell = t->visualRect(t->model()->index(row, col));
        QVERIFY(!cell.isEmpty());
        QTest::mouseClick(t->viewport(), button, {}, cell.center());
    }

    // Right-clicks the record's names row and chooses "Report"; fill answers the form, and the
    // printer choice takes the PDF printer or, without printer, is cancelled.
    void report(int record, std::function<void(frmCertificate &)> fill, bool printer = true)
    {
        QFile::remove(m_pdf);
        v->mnuCertificate->hide();
        rightClick(3 * record + 1, 3);
        QVERIFY(v->mnuCertificate->isVisible());
        QCOMPARE(gCertificateRow, 3 * record + 2);
        Dialogs::onNextModal([fill](QDialog *d) {
            fill(*qobject_cast<frmCertificate *>(d));
            return d->result();
        });
        if (printer)
            m_print->choosePdf();
        v->btnCertificate->trigger();
        v->mnuCertificate->hide();
        Dialogs::clearAnswers();  // what a form left without Print did not ask
    }

    QString printed() const { return TestSupport::pdfPages(m_pdf).join(u'\n'); }

    static void type(frmCertificate &f, const QString &laboName, const QString &executor)
    {
        frmCertificate::setText(f.txtLABO_NAME, laboName);
        frmCertificate::setText(f.txtOBSERV, QStringLiteral("line one\r\nline two"));
        f.txtEXEC->setText(executor);
    }

private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Dialogs::setScripted(true);
    }

    void init()
    {
        w = TestSupport::loadedMainWindow(m_dir.path());
        QVERIFY(w);
        v = w->findChild<DataViewer *>();
        issue = w->findChild<CertificateIssue *>();
        QVERIFY(v && issue);
        m_print = std::make_unique<TestSupport::PdfPrint>();
        m_pdf = m_print->file;
        storeCalibrations();
        viewHistory(3);
        QCOMPARE(w->vfgBrowse->rows(), 1 + 3 * 3);
        Dialogs::clearShown();
    }

    void cleanup()
    {
        m_print.reset();
        Dialogs::clearAnswers();
        SetResLanguage(ResLanguage::English);
        w.reset();
        Database::closeAll();
    }

    // The issue date is the calibration's day as the locale writes its short date, also where that
    // holds blanks ("24. 5. 3.") or reads right to left.
    void issueDateInEveryDateForm_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *name : {"ko_KR", "sk_SK", "hu_HU", "ar_EG", "ar_AE", "fa_IR"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void issueDateInEveryDateForm()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        viewHistory(3);
        const QString expected = FormatShortDate(QDate(2024, 5, 3));
        QString shown;
        report(0, [&](frmCertificate &f) { shown = f.lblDate_val->text(); }, false);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(shown, expected);
    }

    // New, second and repeated certificates: numbers from the counter, texts from the latest one,
    // a stored certificate keeping its number.
    void numberingAndStorage()
    {
        const QString guid = gDatabaseGuid;
        QCOMPARE(guid.size(), 36);
        QmGrid *t = w->vfgBrowse;
        const QString before = t->textMatrix(2, 3);
        const QString after = t->textMatrix(3, 3);

        report(0, [&](frmCertificate &f) {
            QCOMPARE(f.lblNumber_val->text(), guid + "-1");
            QCOMPARE(f.lblDate_val->text(), QStringLiteral("5/3/2024"));
            QCOMPARE(f.lblSerial_val->text(), w->vfgSummary->textMatrix(1, 1));
            QCOMPARE(f.lblStation_val->text(), QStringLiteral("STATION1"));
            QCOMPARE(f.lblUser_val->text(), QStringLiteral("USER1"));
            QCOMPARE(f.lblManu_val->text(), QStringLiteral("TALMO SEFRA"));
            QCOMPARE(f.lblModel_val->text(), QStringLiteral("QM-7T"));
            QCOMPARE(f.lblGas[0]->text(), QStringLiteral("CH4(%LEL)"));
            QCOMPARE(f.lblGasRange[0]->text(), QStringLiteral("0-100%LEL"));
            QCOMPARE(f.lblGasBefore[0]->text(), before);
            QCOMPARE(f.lblGasAfter[0]->text(), after);
            QCOMPARE(f.lblGasCons[0]->text(), after);
            QCOMPARE(column(f.lblResult), (QStringList{"PASS", "PASS", "PASS", "PASS", ""}));
            QVERIFY(frmCertificate::Text(f.txtLABO_NAME).isEmpty());
            // Bound values: an apostrophe is kept as typed.
            type(f, QStringLiteral("O'Brien Lab"), QStringLiteral("J. D'Arc"));
            f.cmdPrint->click();
        });
        QCOMPARE(counter(), QStringLiteral("1"));
        QSqlQuery q(Database::connection(gDatabasePath));
        QVERIFY(DbSelect(q, QStringLiteral("SELECT C_NUMBER, CERTIFICATE, RELNO, SEQNO, LABO_NAME, OBSERVATIONS, "
                                           "EXECUTOR FROM T_CERTIFICATE")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toString(), guid);
        QCOMPARE(q.value(2).toInt(), w->findChild<LogBrowser *>()->BrowseSelection().SeqNo);
        QCOMPARE(q.value(3).toInt(), t->textMatrix(2, 9).toInt());
        QCOMPARE(q.value(4).toString(), QStringLiteral("O'Brien Lab"));
        QCOMPARE(q.value(5).toString(), QStringLiteral("line one\r\nline two"));
        QCOMPARE(q.value(6).toString(), QStringLiteral("J. D'Arc"));
        QVERIFY(printed().contains(guid + "-1"));
        QVERIFY(printed().contains(QStringLiteral("O'Brien Lab")));

        // The second record: only the gases with a result, the latest texts, the next number.
        report(1, [&](frmCertificate &f) {
            QCOMPARE(f.lblNumber_val->text(), guid + "-2");
            QCOMPARE(column(f.lblResult), (QStringList{"PASS", "PASS", "", "", ""}));
            QCOMPARE(column(f.lblGasRange), (QStringList{"0-100%LEL", "0-25.0vol%", "", "", ""}));
            QCOMPARE(frmCertificate::Text(f.txtLABO_NAME), QStringLiteral("O'Brien Lab"));
            QCOMPARE(frmCertificate::Text(f.txtOBSERV), QStringLiteral("line one\r\nline two"));
            QCOMPARE(f.txtEXEC->text(), QStringLiteral("J. D'Arc"));
            f.cmdPrint->click();
        });
        QCOMPARE(counter(), QStringLiteral("2"));
        QCOMPARE(certificates(), 2);
        QVERIFY(printed().contains(guid + "-2"));

        // The first record again: its own number and texts; new texts replace them.
        report(0, [&](frmCertificate &f) {
            QCOMPARE(f.lblNumber_val->text(), guid + "-1");
            QCOMPARE(frmCertificate::Text(f.txtLABO_NAME), QStringLiteral("O'Brien Lab"));
            frmCertificate::setText(f.txtLABO_NAME, QStringLiteral("Second Lab"));
            f.cmdPrint->click();
        });
        QCOMPARE(counter(), QStringLiteral("2"));
        QCOMPARE(certificates(), 2);
        QCOMPARE(TestSupport::dbScalar(QStringLiteral("SELECT LABO_NAME FROM T_CERTIFICATE WHERE C_NUMBER = 1")).toString(),
                 QStringLiteral("Second Lab"));
        QVERIFY(printed().contains(guid + "-1"));
        QVERIFY(printed().contains(QStringLiteral("Second Lab")));
        QVERIFY(shownOf(QStringLiteral("message")).isEmpty());
    }

    // Every way of leaving the form but Print stores nothing, prints nothing and takes no number.
    void leavingWithoutPrint_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Close") << 0;
        QTest::newRow("close box") << 1;
        QTest::newRow("Esc") << 2;
        QTest::newRow("no answer") << 3;
    }
    void leavingWithoutPrint()
    {
        QFETCH(int, way);
        report(0, [way](frmCertificate &f) {
            type(f, QStringLiteral("Lab"), QStringLiteral("Me"));
            switch (way) {
            case 0: f.cmdClose->click(); break;
            case 1: f.close(); break;
            case 2: QTest::keyClick(&f, Qt::Key_Escape); break;
            default: break;
            }
        });
        QCOMPARE(certificates(), 0);
        QCOMPARE(counter(), QStringLiteral("0"));
        QVERIFY(!QFile::exists(m_pdf));
        report(0, [](frmCertificate &f) {
            QVERIFY(f.lblNumber_val->text().endsWith(QLatin1String("-1")));
            QVERIFY(frmCertificate::Text(f.txtLABO_NAME).isEmpty());
        });
    }

    // Print pressed, the printer choice cancelled: the certificate is kept with its number, and
    // asking again for the record prints it under that number.
    void printerChoiceCancelled()
    {
        report(0, [](frmCertificate &f) {
            type(f, QStringLiteral("Lab"), QStringLiteral("Me"));
            f.cmdPrint->click();
        }, false);
        QVERIFY(!QFile::exists(m_pdf));
        QCOMPARE(counter(), QStringLiteral("1"));
        QCOMPARE(certificates(), 1);
        report(0, [](frmCertificate &f) {
            QVERIFY(f.lblNumber_val->text().endsWith(QLatin1String("-1")));
            QCOMPARE(frmCertificate::Text(f.txtLABO_NAME), QStringLiteral("Lab"));
            f.cmdPrint->click();
        });
        QVERIFY(printed().contains(gDatabaseGuid + "-1"));
        QCOMPARE(counter(), QStringLiteral("1"));
        QVERIFY(shownOf(QStringLiteral("message")).isEmpty());
    }

    // A database that cannot number or store the certificate: the reason is shown and nothing of the
    // certificate is kept, the counter included.
    void failuresKeepNothing_data()
    {
        QTest::addColumn<QString>("before");  // run before the right click
        QTest::addColumn<QString>("during");  // run while the form is open
        QTest::addColumn<bool>("formShown");
        QTest::addColumn<bool>("japanese");  // with -DEBUG, which offers the certificate there
        for (const bool japanese : {false, true}) {
            const char *in = japanese ? ", Japanese" : "";
            QTest::addRow("counter not a number%s", in)
                << "UPDATE M_RIGHTUSE SET ADMIN = 'x' WHERE [OBJECT] = 'CERTIFICATE_COUNT'" << "" << false << japanese;
            QTest::addRow("no counter%s", in)
                << "DELETE FROM M_RIGHTUSE WHERE [OBJECT] = 'CERTIFICATE_COUNT'" << "" << false << japanese;
        }
    }
    void failuresKeepNothing()
    {
        QFETCH(QString, before);
        QFETCH(QString, during);
        QFETCH(bool, formShown);
        QFETCH(bool, japanese);
        SetResLanguage(japanese ? ResLanguage::Japanese : ResLanguage::English);
        gShowDebugControls = japanese;
        if (!before.isEmpty())
            QVERIFY(TestSupport::dbExec(before));
        const QString counterBefore = counter();
        const int rowsBefore = certificates();
        bool shown = false;
        report(0, [&](frmCertificate &f) {
            shown = true;
            if (!during.isEmpty())
                QVERIFY(TestSupport::dbExec(during));
            f.cmdPrint->click();
        });
        gShowDebugControls = false;
        QCOMPARE(shown, formShown);
        QCOMPARE(shownOf(QStringLiteral("message")).size(), 1);
        const QString told = shownOf(QStringLiteral("message")).at(0).text;
        QVERIFY2(told.startsWith(GetResText(30013).left(3)), qPrintable(told));
        if (japanese)
            QVERIFY2(TestSupport::englishWords(told).isEmpty(), qPrintable(told));
        QVERIFY(!QFile::exists(m_pdf));
        QCOMPARE(certificates(), rowsBefore);
        QCOMPARE(counter(), counterBefore);
    }

    // A number that is stored already is never offered: a counter behind the stored numbers (set
    // back, or another program's certificate) gives way to the next free number before the form is
    // filled; one taken while the form is open is said, and the form comes back renumbered with what
    // was typed, which Print then stores.
    void storedNumbersAreNeverOfferedAgain_data()
    {
        QTest::addColumn<QString>("before");  // run before the right click
        QTest::addColumn<QString>("during");  // run while the form is open
        QTest::addColumn<QStringList>("offered");  // the numbers the form shows, in turn
        QTest::addColumn<QString>("counterAfter");
        QTest::addColumn<bool>("japanese");  // with -DEBUG, which offers the certificate there
        const QString other = QStringLiteral("INSERT INTO T_CERTIFICATE (C_NUMBER, CERTIFICATE, RELNO, SEQNO) VALUES (%1, 'other', 0, 0)");
        QTest::newRow("counter behind a stored number") << other.arg(1) << "" << QStringList{"2"} << "2" << false;
        QTest::newRow("counter set back below several") << other.arg(5) + ";" + other.arg(3) << ""
                                                        << QStringList{"6"} << "6" << false;
        for (const bool japanese : {false, true}) {
            const char *in = japanese ? ", Japanese" : "";
            QTest::addRow("number taken meanwhile%s", in) << "" << other.arg(1) << QStringList{"1", "2"} << "2" << japanese;
            QTest::addRow("counter moved meanwhile%s", in)
                << "" << "UPDATE M_RIGHTUSE SET ADMIN = '7' WHERE [OBJECT] = 'CERTIFICATE_COUNT'" << QStringList{"1", "8"}
                << "8" << japanese;
        }
    }
    void storedNumbersAreNeverOfferedAgain()
    {
        QFETCH(QString, before);
        QFETCH(QString, during);
        QFETCH(QStringList, offered);
        QFETCH(QString, counterAfter);
        QFETCH(bool, japanese);
        SetResLanguage(japanese ? ResLanguage::Japanese : ResLanguage::English);
        gShowDebugControls = japanese;
        for (const QString &sql : before.split(u';', Qt::SkipEmptyParts))
            QVERIFY(TestSupport::dbExec(sql));
        const int rowsBefore = certificates();
        QStringList shownNumbers;
        QStringList typedSeen;
        // the first showing is typed into; a showing after a failed store finds what was typed
        Dialogs::onNextModal([&](QDialog *d) {
            auto &f = *qobject_cast<frmCertificate *>(d);
            shownNumbers << f.lblNumber_val->text().section(u'-', -1);
            type(f, QStringLiteral("Typed Lab"), QStringLiteral("Typed Me"));
            if (!during.isEmpty())
                TestSupport::dbExec(during);
            f.cmdPrint->click();
            return d->result();
        });
        if (offered.size() > 1) {
            Dialogs::onNextModal([&](QDialog *d) {
                auto &f = *qobject_cast<frmCertificate *>(d);
                shownNumbers << f.lblNumber_val->text().section(u'-', -1);
                typedSeen << frmCertificate::Text(f.txtLABO_NAME) << f.txtEXEC->text();
                f.cmdPrint->click();
                return d->result();
            });
        }
        QFile::remove(m_pdf);
        rightClick(1, 3);
        m_print->choosePdf();
        v->btnCertificate->trigger();
        v->mnuCertificate->hide();
        Dialogs::clearAnswers();
        gShowDebugControls = false;

        QCOMPARE(shownNumbers, offered);
        QCOMPARE(shownOf(QStringLiteral("message")).size(), offered.size() - 1);
        if (offered.size() > 1) {
            QCOMPARE(typedSeen, (QStringList{"Typed Lab", "Typed Me"}));
            const QString told = shownOf(QStringLiteral("message")).at(0).text;
            QCOMPARE(told, GetResText(30013, {GetResText(30018, {offered.first()})}));
            if (japanese)
                QVERIFY2(TestSupport::englishWords(told).isEmpty(), qPrintable(told));
        }
        QCOMPARE(counter(), counterAfter);
        QCOMPARE(certificates(), rowsBefore + 1 + (during.startsWith(QLatin1String("INSERT")) ? 1 : 0));
        QCOMPARE(TestSupport::dbScalar(QStringLiteral("SELECT LABO_NAME FROM T_CERTIFICATE WHERE C_NUMBER = %1")
                                           .arg(offered.last()))
                     .toString(),
                 QStringLiteral("Typed Lab"));
        QVERIFY(printed().contains(gDatabaseGuid + u'-' + offered.last()));
    }

    // A stored certificate with one column Null, each in turn: the form and the paper show what the
    // row holds, and a Null is an empty text, never a made-up value. Without its database identity
    // the number is not shown at all ("-1" would read as a number); a row whose record numbers are
    // Null belongs to no record, so the record gets a new certificate. C_NUMBER is the row's key and
    // cannot be Null.
    void aStoredCertificateWithANullColumn_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("number");  // the number shown and printed: "stored", "none" or "new"
        QTest::addColumn<int>("emptyText");   // the text box that shows empty, -1: none
        QTest::newRow("CERTIFICATE") << "CERTIFICATE" << "none" << -1;
        QTest::newRow("RELNO") << "RELNO" << "new" << -1;
        QTest::newRow("SEQNO") << "SEQNO" << "new" << -1;
        const char *texts[] = {"LABO_NAME", "LABO_ADDRESS", "STANDARD", "TRACEABILITY", "ENVIRONMENTAL", "OBSERVATIONS",
                               "EXECUTOR"};
        for (int i = 0; i < 7; ++i)
            QTest::newRow(texts[i]) << texts[i] << "stored" << i;
    }
    void aStoredCertificateWithANullColumn()
    {
        QFETCH(QString, column);
        QFETCH(QString, number);
        QFETCH(int, emptyText);
        const QStringList typed{"Lab Alpha", "Street Bravo", "Norm Charlie", "Trace Delta", "Room Echo", "Fine Foxtrot", "Jo Golf"};
        const auto boxes = [](frmCertificate &f) {
            QStringList out;
            for (const QTextEdit *box : {f.txtLABO_NAME, f.txtLABO_ADR, f.txtSTD, f.txtTRACE, f.txtENV, f.txtOBSERV})
                out << frmCertificate::Text(box);
            return out << f.txtEXEC->text();
        };
        report(0, [&](frmCertificate &f) {
            int i = 0;
            for (QTextEdit *box : {f.txtLABO_NAME, f.txtLABO_ADR, f.txtSTD, f.txtTRACE, f.txtENV, f.txtOBSERV})
                frmCertificate::setText(box, typed.at(i++));
            f.txtEXEC->setText(typed.last());
            f.cmdPrint->click();
        });
        QCOMPARE(certificates(), 1);
        QVERIFY(TestSupport::dbExec(QStringLiteral("UPDATE T_CERTIFICATE SET %1 = NULL").arg(column)));

        QString shownNumber;
        QStringList shownTexts;
        report(0, [&](frmCertificate &f) {
            shownNumber = f.lblNumber_val->text();
            shownTexts = boxes(f);
            f.cmdPrint->click();
        });
        const QString expectedNumber = number == QLatin1String("none")  ? QString()
                                       : number == QLatin1String("new") ? gDatabaseGuid + QStringLiteral("-2")
                                                                         : gDatabaseGuid + QStringLiteral("-1");
        QStringList expectedTexts = typed;
        if (emptyText >= 0)
            expectedTexts[emptyText].clear();
        QCOMPARE(shownNumber, expectedNumber);
        QCOMPARE(shownTexts, expectedTexts);
        // the paper says what the form said
        const QStringList words = printed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        QVERIFY(!words.contains(QStringLiteral("-1")));
        QVERIFY(!words.contains(QStringLiteral("-2")));
        if (!expectedNumber.isEmpty())
            QVERIFY(words.contains(expectedNumber));
        else
            QVERIFY(!printed().contains(gDatabaseGuid));
        for (const QString &text : expectedTexts)
            for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
                QVERIFY2(words.contains(word), qPrintable(word));
        if (emptyText >= 0)
            QVERIFY(!words.contains(typed.at(emptyText).section(u' ', -1)));
        QCOMPARE(certificates(), number == QLatin1String("new") ? 2 : 1);
        QCOMPARE(counter(), number == QLatin1String("new") ? QStringLiteral("2") : QStringLiteral("1"));
    }

    // When the pop-up menu is offered, and which row it keeps.
    void menuOffered_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<int>("kept");  // -1: no menu
        QTest::newRow("names row") << 4 << int(Qt::RightButton) << false << false << 5;
        QTest::newRow("before row") << 5 << int(Qt::RightButton) << false << false << 5;
        QTest::newRow("after row") << 6 << int(Qt::RightButton) << false << false << 5;
        QTest::newRow("left button") << 4 << int(Qt::LeftButton) << false << false << -1;
        QTest::newRow("Japanese") << 4 << int(Qt::RightButton) << true << false << -1;
        QTest::newRow("Japanese, debugging") << 4 << int(Qt::RightButton) << true << true << 5;
        QTest::newRow("a gas without result") << 8 << int(Qt::RightButton) << false << false << -1;
    }
    void menuOffered()
    {
        QFETCH(int, row);
        QFETCH(int, button);
        QFETCH(bool, japanese);
        QFETCH(bool, debug);
        QFETCH(int, kept);
        SetResLanguage(japanese ? ResLanguage::Japanese : ResLanguage::English);
        gShowDebugControls = debug;
        gCertificateRow = -1;
        rightClick(row, 4, Qt::MouseButton(button));
        QCOMPARE(v->mnuCertificate->isVisible(), kept >= 0);
        QCOMPARE(gCertificateRow, kept);
        v->mnuCertificate->hide();
    }

    void noMenuOnBumpTests()
    {
        MemoryImage image;
        HistoryBlockSpec bump;
        bump.header = FourGasHeader(VbDate::fromParts(2024, 5, 4, 10, 0, 0));
        bump.entries = {{0x70, 50, 48, 1, 0}};
        image.write(0x90000, EncodeHistoryBlock(bump));
        storeImage(image);
        viewHistory(10);
        rightClick(1, 3);
        QVERIFY(!v->mnuCertificate->isVisible());
    }

    // The form on a screen as high as its page and in a window lower than it, its alignment options
    // and length limits.
    void formScrollsAlignsAndLimits()
    {
        frmCertificate f(w.get());
        QVERIFY(Twips::fromPixelsY(f.screen()->availableGeometry().height()) >= frmCertificate::PageHeight + 650);
        f.show();
        QVERIFY(!f.VScroll1->isEnabled());
        QCOMPARE(f.height(), f.pic2->height());
        f.resize(f.width(), f.height() / 2);
        QVERIFY(f.VScroll1->isEnabled());
        // Scrolled to the end, the page's bottom edge is the window's.
        f.VScroll1->setValue(f.VScroll1->maximum());
        QVERIFY(qAbs(f.pic2->y() + f.pic2->height() - f.height()) <= 1);

        QVERIFY(f.optLeft->isChecked());
        f.optCenter->click();
        for (QTextEdit *box : {f.txtLABO_NAME, f.txtLABO_ADR, f.txtSTD, f.txtTRACE, f.txtENV, f.txtOBSERV})
            QCOMPARE(box->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
        QVERIFY(f.txtEXEC->alignment() & Qt::AlignHCenter);
        f.optLeft->click();
        QCOMPARE(f.txtOBSERV->document()->defaultTextOption().alignment(), Qt::AlignLeft);

        // A line end counts two characters and is never cut in half.
        frmCertificate::setMaxLength(f.txtLABO_NAME, 5);
        QTest::keyClicks(f.txtLABO_NAME, QStringLiteral("abcd"));
        QTest::keyClick(f.txtLABO_NAME, Qt::Key_Return);
        QCOMPARE(frmCertificate::Text(f.txtLABO_NAME), QStringLiteral("abcd"));
        f.txtLABO_NAME->clear();
        QTest::keyClicks(f.txtLABO_NAME, QStringLiteral("abc"));
        QTest::keyClick(f.txtLABO_NAME, Qt::Key_Return);
        QTest::keyClicks(f.txtLABO_NAME, QStringLiteral("xy"));
        QCOMPARE(frmCertificate::Text(f.txtLABO_NAME), QStringLiteral("abc\r\n"));
    }

    // The title as the calibration table shows it, in the locale's digits and decimal mark; a
    // Persian title kept whole in the gas name put its full scale twice on paper.
    void gasNameAndRange_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("gas");
        QTest::addColumn<QString>("range");
        QTest::newRow("whole number") << "en_US" << "CH4(100%LEL)" << "CH4(%LEL)" << "0-100%LEL";
        QTest::newRow("decimals") << "en_US" << "O2(25.0vol%)" << "O2(vol%)" << "0-25.0vol%";
        QTest::newRow("no digits") << "en_US" << "---(---)" << "---(---)" << "0----";
        QTest::newRow("decimal comma") << "de_DE" << "O2(25,0vol%)" << "O2(vol%)" << "0-25,0vol%";
        QTest::newRow("Persian digits") << "fa_IR" << QString::fromUtf8("O2(۲۵٫۰vol%)") << "O2(vol%)"
                                        << QString::fromUtf8("0-۲۵٫۰vol%");
        QTest::newRow("Arabic digits") << "ar_EG" << QString::fromUtf8("CO(٥٠٠ppm)") << "CO(ppm)"
                                       << QString::fromUtf8("0-٥٠٠ppm");
        QTest::newRow("Bengali digits") << "bn_BD" << QString::fromUtf8("CH4(১০০%LEL)") << "CH4(%LEL)"
                                        << QString::fromUtf8("0-১০০%LEL");
    }
    void gasNameAndRange()
    {
        QFETCH(QString, locale);
        QFETCH(QString, title);
        QFETCH(QString, gas);
        QFETCH(QString, range);
        QLocale::setDefault(QLocale(locale));
        QString gasOut;
        QString rangeOut;
        CertificateGas(title, &gasOut, &rangeOut);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(gasOut, gas);
        QCOMPARE(rangeOut, range);
    }
};

QTEST_MAIN(TestCertificate)
#include "tst_certificate.moc"
