// The certificate page printed from a filled certificate form on the PDF printer and read back: the
// ruled bands, the text fields split into the lines their bands offer, and the alignment option.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <QDir>
#include <QGuiApplication>
#include <QtTest>

#include <algorithm>

#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "platform/Dialogs.h"
#include "print/frmCertificate.h"
#include "print/frmPrint.h"
#include "support/PdfPrint.h"
#include "support/PdfText.h"
#include "support/TestSupport.h"

using TestSupport::PdfPage;
using TestSupport::PdfWord;

namespace {
const PdfWord *findWord(const PdfPage &page, const QString &text)
{
    for (const PdfWord &w : page.words)
        if (w.text == text)
            return &w;
    return nullptr;
}

double centre(const PdfWord &w)
{
    return (w.xMin + w.xMax) / 2;
}

// The lines a text box shows: its paragraphs, and within them the places where a line is full.
QStringList shownLines(const QTextEdit *box)
{
    QStringList lines;
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
        lines << b.text().split(QChar(QChar::LineSeparator));
    if (lines == QStringList{QString()})
        return {};
    return lines;
}
}  // namespace

class TestCertificatePage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<TestSupport::PdfPrint> m_print;
    QString m_pdf;

    // Prints the form as the certificate flow does; the page read back.
    PdfPage print(frmCertificate &form)
    {
        frmPrint p;
        p.PrintType = false;
        p.DataType = frmPrint::Certificate;
        p.frmObj = &form;
        m_print->choosePdf();
        QString error;
        if (!p.GoPrinter(&error)) {
            qWarning() << "not printed:" << error;
            return {};
        }
        const auto pages = TestSupport::pdfLayout(m_pdf);
        return pages.size() == 1 ? pages.front() : PdfPage();
    }

private slots:
    void initTestCase()
    {
        ResetGlobals();
        SetResLanguage(ResLanguage::English);
        Dialogs::setScripted(true);
        m_print = std::make_unique<TestSupport::PdfPrint>();
        m_pdf = m_print->file;
    }

    void cleanupTestCase() { m_print.reset(); }

    // Every heading, row label and the page marker, on one page, whatever the form holds; a gas
    // column with data prints its cells, the empty ones nothing.
    void frameAndLabels()
    {
        frmCertificate form;
        form.lblGas[0]->setText(QStringLiteral("CH4(%LEL)"));
        form.lblGasRange[0]->setText(QStringLiteral("0-100%LEL"));
        form.lblResult[0]->setText(QStringLiteral("PASS"));
        form.lblNumber_val->setText(QStringLiteral("GUID-7"));
        // a combined sensor's long title goes on over a second line of its cell, whole
        form.lblGas[1]->setText(QStringLiteral("H2_CO-H2(2000.0ppm)"));
        form.lblGasRange[1]->setText(QStringLiteral("0-2000.0ppm"));
        const PdfPage page = print(form);
        QStringList words;
        for (const PdfWord &w : page.words)
            words << w.text;
        const QString all = words.join(u' ');
        QVERIFY2(words.contains(QStringLiteral("H2_CO-H2(2000.0ppm)"))
                     || (words.contains(QStringLiteral("H2_CO-H2")) && words.contains(QStringLiteral("(2000.0ppm)"))),
                 qPrintable(all));
        const QStringList faults = TestSupport::pdfLayoutFaults({page});
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        const QStringList unreadable = TestSupport::pdfUnreadableWords(m_pdf, {page}, m_dir.filePath(QStringLiteral("page")));
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(u'\n')));
        for (const char *text : {"CALIBRATION REPORT", "ISSUE DATE", "LABORATORY NAME", "LABORATORY ADDRESS",
                                 "REPORT NUMBER", "GAS DETECTOR DATA", "STANDARD OR REGULATION USED", "TRACEABILITY",
                                 "CALIBRATION RESULT", "ENVIRONMENTAL CONDITIONS", "OBSERVATIONS", "EXECUTOR",
                                 "Serial", "Manufacturer", "Model", "Station ID", "User ID", "GAS", "CH4(%LEL)",
                                 "Range", "0-100%LEL",
                                 "Reading before calibration", "Result", "PASS", "GUID-7", "1/1"})
            QVERIFY2(all.contains(QLatin1String(text)), text);
        QCOMPARE(words.count(QStringLiteral("PASS")), 1);
        // The title is centred on the page, above the frame.
        const PdfWord *title = findWord(page, QStringLiteral("CALIBRATION"));
        const PdfWord *issue = findWord(page, QStringLiteral("ISSUE"));
        QVERIFY(title && issue && title->yMax < issue->yMin);
        const PdfWord *report = findWord(page, QStringLiteral("REPORT"));
        QVERIFY(qAbs((title->xMin + report->xMax) / 2 - page.width / 2) < 20);
    }

    // Which lines a text field prints: a short text one line, a longer one split at its line breaks
    // or after 59 characters, or earlier where a line of wide characters would not fit its place at
    // the smallest readable size; no more lines than its band offers, the rest not printed.
    void fieldLines_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        const QString a59(59, u'a');
        QTest::newRow("59 characters") << "txtTRACE" << a59 << QStringList{a59};
        QTest::newRow("60 characters") << "txtTRACE" << a59 + "b" << QStringList{a59, "b"};
        QTest::newRow("two lines") << "txtLABO_NAME" << "abc\r\ndef" << QStringList{"abc", "def"};
        QTest::newRow("long first line of a two-line field")
            << "txtLABO_NAME" << QString(65, u'a') + "\r\n" + "bbb" << QStringList{a59, "aaaaaa"};
        QTest::newRow("break beyond 59 characters")
            << "txtTRACE" << a59 + QString(10, u'b') + "\r\nccc\r\nddd" << QStringList{a59, QString(10, u'b'), "ccc"};
        QTest::newRow("empty last line") << "txtENV" << "abc\r\n" << QStringList{"abc"};
        QTest::newRow("five lines at most")
            << "txtOBSERV"
            << a59 + QString(59, u'b') + QString(59, u'c') + QString(59, u'd') + QString(59, u'e') + QString(105, u'f')
            << QStringList{a59, QString(59, u'b'), QString(59, u'c'), QString(59, u'd'), QString(59, u'e')};
        QTest::newRow("wide letters")
            << "txtENV" << QString(59, u'W') + "\r\nabc" << QStringList{QString(54, u'W'), "WWWWW", "abc"};
        QTest::newRow("Japanese") << "txtLABO_ADR" << QString(59, u'\u6771') + "\r\nabc"
                                  << QStringList{QString(51, u'\u6771'), QString(8, u'\u6771')};
    }
    void fieldLines()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        frmCertificate form;
        auto *box = form.findChild<QTextEdit *>(field);
        QVERIFY(box);
        frmCertificate::setText(box, text);
        const PdfPage page = print(form);
        static const QRegularExpression ours(QStringLiteral("^[a-fW\u6771]+$"));
        std::vector<PdfWord> printed;
        for (const PdfWord &w : page.words)
            if (ours.match(w.text).hasMatch())
                printed.push_back(w);
        std::stable_sort(printed.begin(), printed.end(), [](const PdfWord &l, const PdfWord &r) {
            return qAbs(l.yMin - r.yMin) > 1 ? l.yMin < r.yMin : l.xMin < r.xMin;
        });
        // the first word of each line, and the lines' texts
        std::vector<PdfWord> starts;
        QStringList got;
        for (const PdfWord &w : printed) {
            if (starts.empty() || qAbs(w.yMin - starts.back().yMin) > 1) {
                starts.push_back(w);
                got << w.text;
            } else {
                got.last() += u' ' + w.text;
            }
        }
        QCOMPARE(got, lines);
        // Lines follow one another at one step (a line printed smaller stays centred on its own),
        // left-aligned at one edge, inside the frame.
        const auto middle = [&starts](size_t k) { return (starts[k].yMin + starts[k].yMax) / 2; };
        for (size_t k = 2; k < starts.size(); ++k)
            QVERIFY(qAbs((middle(k) - middle(k - 1)) - (middle(1) - middle(0))) < 0.5);
        for (const PdfWord &w : starts)
            QVERIFY(qAbs(w.xMin - starts.front().xMin) < 0.5);
        for (const PdfWord &w : printed)
            QVERIFY2(w.xMax < page.width - 1200 / 20.0, qPrintable(w.text));
        // One field, one size, the size its widest line needs and none below 6 points: the sizes the
        // page sets for the field's lines.
        QList<double> sizes;
        for (TestSupport::PdfRun &r : TestSupport::pdfRuns(m_pdf))
            if (ours.match(r.text.remove(u' ')).hasMatch())
                sizes << r.size;
        QVERIFY(sizes.size() >= lines.size());
        for (double size : sizes) {
            QVERIFY2(size >= 6 - 0.01, qPrintable(QString::number(size)));
            QCOMPARE(size, sizes.front());
        }
        // The form showed these lines, one to a line of its box.
        QStringList shown = shownLines(box);
        if (shown.size() > lines.size() && shown.last().isEmpty())
            shown.removeLast();  // an empty last line prints nothing to read back
        QCOMPARE(shown, lines);
    }

    // Typed into the form, a field takes no more than it prints: full lines go on at the next one,
    // a third line of a two-line field is refused; what it shows is what prints.
    void typedFieldShowsWhatPrints_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << int(ResLanguage::English);
        QTest::newRow("Japanese") << int(ResLanguage::Japanese);
    }
    void typedFieldShowsWhatPrints()
    {
        QFETCH(int, language);
        SetResLanguage(ResLanguage(language));
        frmCertificate form;
        SetResLanguage(ResLanguage::English);
        frmCertificate::setMaxLength(form.txtLABO_NAME, 116);
        frmCertificate::setMaxLength(form.txtOBSERV, 291);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QString words = QStringLiteral("Calibrated with certified gas mixtures traceable to national standards ");
        QTest::keyClicks(form.txtLABO_NAME, words + words);
        QTest::keyClick(form.txtLABO_NAME, Qt::Key_Return);
        QTest::keyClicks(form.txtLABO_NAME, QStringLiteral("more"));
        const QString name = (words + words).left(116);
        QCOMPARE(frmCertificate::Text(form.txtLABO_NAME), name);
        QCOMPARE(shownLines(form.txtLABO_NAME), (QStringList{name.left(59), name.mid(59)}));
        // Backspace at the start of the second line takes the first line's last character, which the
        // second line's first then joins.
        QTextCursor second(form.txtLABO_NAME->document());
        second.setPosition(60);
        form.txtLABO_NAME->setTextCursor(second);
        QTest::keyClick(form.txtLABO_NAME, Qt::Key_Backspace);
        QCOMPARE(frmCertificate::Text(form.txtLABO_NAME), name.left(58) + name.mid(59));
        QCOMPARE(shownLines(form.txtLABO_NAME), (QStringList{name.left(58) + name.at(59), name.mid(60)}));
        QTest::keyClicks(form.txtLABO_NAME, name.mid(58, 1));
        QCOMPARE(frmCertificate::Text(form.txtLABO_NAME), name);
        // a line break and text of its own in the observations
        QTest::keyClicks(form.txtOBSERV, QStringLiteral("Zero checked"));
        QTest::keyClick(form.txtOBSERV, Qt::Key_Return);
        QTest::keyClicks(form.txtOBSERV, QString(70, u'W'));
        QCOMPARE(frmCertificate::Text(form.txtOBSERV), QStringLiteral("Zero checked\r\n") + QString(70, u'W'));
        QCOMPARE(shownLines(form.txtOBSERV), (QStringList{"Zero checked", QString(54, u'W'), QString(16, u'W')}));
        // each line of the box on one line of its own, whole in the box
        for (QTextEdit *box : {form.txtLABO_NAME, form.txtOBSERV}) {
            int shown = 0;
            for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
                shown += b.layout()->lineCount();
            QCOMPARE(shown, int(shownLines(box).size()));
            QVERIFY(box->document()->size().width() <= box->viewport()->width());
        }
        const QString screens = TestSupport::buildDir() + QStringLiteral("/screens/") + QGuiApplication::platformName();
        QVERIFY(QDir().mkpath(screens));
        QVERIFY(form.grab().save(screens + QStringLiteral("/certificate_overfull_field_%1.png").arg(QTest::currentDataTag())));

        const PdfPage page = print(form);
        QStringList printed;
        for (const PdfWord &w : page.words)
            printed << w.text;
        const QString all = printed.join(u' ');
        QVERIFY2(all.contains(name.left(59).simplified()), qPrintable(all));
        QVERIFY(printed.contains(QString(54, u'W')) && printed.contains(QString(16, u'W')));
        QVERIFY(!all.contains(QStringLiteral("more")));
    }

    // "Left" starts the text fields at the content column's edge; "Center" centres each line on the
    // column, where the report number stands; the identity values stay where they are.
    void alignment_data()
    {
        QTest::addColumn<bool>("left");
        QTest::newRow("Left") << true;
        QTest::newRow("Center") << false;
    }
    void alignment()
    {
        QFETCH(bool, left);
        frmCertificate form;
        form.lblNumber_val->setText(QStringLiteral("NUMBER-1"));
        form.lblSerial_val->setText(QStringLiteral("SN0001"));
        frmCertificate::setText(form.txtLABO_NAME, QStringLiteral("lab"));
        frmCertificate::setText(form.txtOBSERV, QString(59, u'x') + QStringLiteral("\r\nobs"));
        form.txtEXEC->setText(QStringLiteral("executor"));
        if (left)
            form.optLeft->click();
        else
            form.optCenter->click();
        const PdfPage page = print(form);
        const PdfWord *number = findWord(page, QStringLiteral("NUMBER-1"));
        const PdfWord *serialLabel = findWord(page, QStringLiteral("Serial"));
        const PdfWord *serial = findWord(page, QStringLiteral("SN0001"));
        QVERIFY(number && serialLabel && serial);
        for (const QString &text : {QStringLiteral("lab"), QString(59, u'x'), QStringLiteral("obs")}) {
            const PdfWord *w = findWord(page, text);
            QVERIFY2(w, qPrintable(text));
            if (left)
                QVERIFY(qAbs(w->xMin - serialLabel->xMin) < 0.5);
            else
                QVERIFY(qAbs(centre(*w) - centre(*number)) < 1);
        }
        QVERIFY(serial->xMin > serialLabel->xMax);
        const PdfWord *executor = findWord(page, QStringLiteral("executor"));
        QVERIFY(executor);
        // Left: just inside the executor column; centred: further right, in its middle.
        QCOMPARE(executor->xMin < centre(*number), left);
    }
};

QTEST_MAIN(TestCertificatePage)
#include "tst_certificatepage.moc"
