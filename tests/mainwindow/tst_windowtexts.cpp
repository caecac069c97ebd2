// Every page and window as a user meets them, in English and in Japanese, at the first-start size,
// at 1280 x 800 (with "-7T" and "-DEBUG" at 1280 x 900) and at 1280 x 1024, before and after a Power
// Off restart: every shown text fits its room in its own font, every control draws in the
// program's faces, no control lies over a neighbour, every enabled button can be clicked. The
// pictures go to the build's screens folder.
#include <QCheckBox>
#include <QDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QScrollBar>
#include <QTextEdit>
#include <QtTest>

#include <memory>

#include "browser/frmPassword.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "download/frmUpload.h"
#include "logs/trend/clsAlarm.h"
#include "mainwindow/frmMain.h"
#include "platform/AppFont.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/QmGrid.h"
#include "platform/Twips.h"
#include "print/frmCertificate.h"
#include "print/frmSetPrinter.h"
#include "support/DownloadedProgram.h"
#include "support/LayoutCheck.h"
#include "viewer/TrendSearch.h"
#include "viewer/trendsearch/frmIntermittence.h"

namespace {
using TestSupport::datesOf;
using TestSupport::firstLog;

struct FontSeen {
    QString family;
    double points = 0;
    bool operator==(const FontSeen &) const = default;
};

FontSeen fontOf(const QWidget *w)
{
    return {QFontInfo(w->font()).family(), w->font().pointSizeF()};
}

QString captionOf(const QWidget *control)
{
    if (const auto *b = qobject_cast<const QAbstractButton *>(control))
        return b->text();
    return static_cast<const QLabel *>(control)->text();
}

char *toString(const FontSeen &f)
{
    return QTest::toString(QStringLiteral("%1 %2").arg(f.family).arg(f.points));
}
}  // namespace

class TestWindowTexts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Dialogs::setScripted(true); }
    void cleanup() { SetResLanguage(ResLanguage::English); }

    void everyPageAndWindow_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("switches");  // "-7T" and "-DEBUG": their boxes and buttons show
        QTest::newRow("English") << int(ResLanguage::English) << false;
        QTest::newRow("Japanese") << int(ResLanguage::Japanese) << false;
        QTest::newRow("English -7T -DEBUG") << int(ResLanguage::English) << true;
    }

    void everyPageAndWindow()
    {
        QFETCH(int, language);
        QFETCH(bool, switches);
        SetResLanguage(ResLanguage(language));
        m_language = language == int(ResLanguage::English) ? QStringLiteral("en") : QStringLiteral("ja");
        if (switches)
            m_language += QStringLiteral("_7T_DEBUG");
        m_faults.clear();
        TestSupport::DownloadedProgram p;
        QVERIFY(p.start(switches ? QStringLiteral("-7T -DEBUG") : QString()));
        QVERIFY(p.download());
        frmMain &w = *p.w;
        m_program = &p;

        const QSize firstStart = w.size();
        const FontSeen started = fontOf(&w);
        const FontSeen pane = fontOf(w.rtbLog);
        for (const QString &phase : {QStringLiteral("start"), QStringLiteral("restarted")}) {
            for (const QSize &size : {firstStart, QSize(1280, switches ? 900 : 800), QSize(1280, 1024)}) {
                w.resize(size);
                QCoreApplication::processEvents();
                m_context = QStringLiteral("%1_%2_%3x%4").arg(m_language, phase).arg(size.width()).arg(size.height());
                visitPages(w);
                openWindows(w);
            }
            if (phase == QLatin1String("start")) {
                Dialogs::queueAnswer(Dialogs::Yes);
                w.cmdInst_Click(0);
                QVERIFY(w.cmdDown[4]->isEnabled());
                QTest::mouseClick(w.cmdDown[4], Qt::LeftButton);  // Power Off: the window starts afresh
                // the fonts the window started with
                QCOMPARE(fontOf(&w), started);
                QCOMPARE(fontOf(w.rtbLog), pane);
                QCOMPARE(QFontInfo(w.lblStatus[0]->font()).family(), started.family);
            }
        }
        for (const QString &fault : std::as_const(m_faults))
            qWarning().noquote() << fault;
        QVERIFY2(m_faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(m_faults.size())));
    }

private:
    void checkWindow(QWidget *window, const QString &name)
    {
        QCoreApplication::processEvents();
        const QString shot = m_context + QLatin1Char('_') + name;
        for (const QString &fault : TestSupport::layoutFaults(window))
            m_faults << shot + QStringLiteral(": ") + fault;
        // The grids reach their edges, but the calibration grid, whose layout leaves room, and the
        // time summary, whose layout sets no widths.
        static const QStringList keepRoom{"vfgCal", "vfgTimeSummary"};
        for (const QmGrid *grid : window->findChildren<QmGrid *>()) {
            if (!grid->isVisible() || keepRoom.contains(grid->objectName()))
                continue;
            if (const QString fault = TestSupport::columnsEdgeFault(grid); !fault.isEmpty())
                m_faults << shot + QStringLiteral(": ") + fault;
        }
        // a caption drawn smaller than the captions beside it, in its frame's size
        for (const QWidget *control : window->findChildren<QWidget *>()) {
            const QWidget *frame = control->parentWidget();
            const bool captioned = qobject_cast<const QAbstractButton *>(control) || qobject_cast<const QLabel *>(control);
            if (captioned && control->isVisible() && frame && control->font().pointSizeF() < frame->font().pointSizeF())
                m_faults << shot + QStringLiteral(": %1 \"%2\" drawn at %3 pt beside %4 pt")
                                       .arg(control->objectName(), captionOf(control))
                                       .arg(control->font().pointSizeF())
                                       .arg(frame->font().pointSizeF());
        }
        // every control in the program's faces: a style sheet of its own would resolve its font
        // alone, in the platform's default face
        QList<QWidget *> controls = window->findChildren<QWidget *>();
        controls << window;
        for (const QWidget *control : std::as_const(controls)) {
            const QStringList faces = control->font().families();
            if (control->isVisible() && (!control->styleSheet().isEmpty() || faces != ProgramFaces(faces.value(0))))
                m_faults << shot + QStringLiteral(": %1 (%2) drawn in %3%4")
                                       .arg(control->objectName(), QString::fromLatin1(control->metaObject()->className()),
                                            faces.join(QStringLiteral(", ")),
                                            control->styleSheet().isEmpty() ? QString() : QStringLiteral(" by a style sheet"));
        }
        if (!TestSupport::saveScreenshot(window, shot))
            m_faults << shot + QStringLiteral(": no screenshot");
    }

    void visitPages(frmMain &w)
    {
        const char *names[] = {"download", "instruments", "browse", "", "history", "option", "time_summary"};
        for (int i : {0, 1, 2, 3, 4, 6}) {
            w.cmdInst_Click(i);
            if (i == 2)
                m_program->chooseAlarmTrend();
            checkWindow(&w, QStringLiteral("page%1_%2").arg(i == 3 ? 4 : i == 4 ? 5 : i).arg(names[i == 3 ? 4 : i == 4 ? 5 : i]));
        }
        // the history lists' other views, the long record view first
        w.cmdInst_Click(3);
        for (int view : {2, 1, 0}) {
            w.optHistory[size_t(view)]->click();
            w.optBumpHistory[size_t(view)]->click();
            checkWindow(&w, QStringLiteral("page4_history_view%1").arg(view));
        }
        // the data viewer, as "View Data" opens it, as a table and as a graph
        m_program->viewAlarmTrend();
        if (!w.fraMenu[3]->isVisible()) {
            m_faults << m_context + QStringLiteral(": the data viewer did not open");
            return;
        }
        w.optBrowse[0]->click();
        checkWindow(&w, QStringLiteral("page3_viewer_table"));
        w.optBrowse[1]->click();
        checkWindow(&w, QStringLiteral("page3_viewer_graph"));
        w.optBrowse[0]->click();
    }

    void openWindows(frmMain &w)
    {
        // the detail-settings dialog from the option page
        w.cmdInst_Click(4);
        Dialogs::onNextModal([this](QDialog *d) {
            checkWindow(d, QStringLiteral("detail_settings"));
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(w.cmdOptionDisp[7], Qt::LeftButton);

        Dialogs::onNextModal([this](QDialog *d) {
            checkWindow(d, QStringLiteral("access_password"));
            return int(QDialog::Rejected);
        });
        AskAccessPassword(&w);

        // the entry of a PDF file named in advance, with its whole path
        Printers::setPdfFile(m_program->dir.filePath(QStringLiteral("printouts/calibration report.pdf")));
        frmSetPrinter printers(&w);
        Printers::setPdfFile(QString());
        printers.show();
        checkWindow(&printers, QStringLiteral("print"));
        printers.hide();

        // The certificate with every text box holding the lines its place on paper takes, in the
        // interface's language: each shows them whole.
        frmCertificate certificate(&w);
        certificate.lblDate_val->setText(QStringLiteral("2024/05/03"));
        const QString line = m_language == QLatin1String("ja") ? QString::fromUtf8("東京都千代田区丸の内一丁目")
                                                                : QStringLiteral("Laboratory Street 1, Springfield");
        const std::pair<QTextEdit *, int> boxes[] = {{certificate.txtLABO_NAME, 2}, {certificate.txtLABO_ADR, 2},
                                                     {certificate.txtSTD, 2},       {certificate.txtTRACE, 3},
                                                     {certificate.txtENV, 3},       {certificate.txtOBSERV, 5}};
        for (const auto &[box, lines] : boxes)
            frmCertificate::setText(box, QStringList(lines, line).join(QStringLiteral("\r\n")));
        certificate.show();
        checkWindow(&certificate, QStringLiteral("certificate"));
        for (const auto &[box, lines] : boxes)
            if (box->verticalScrollBar()->maximum() > 0)
                m_faults << m_context + QStringLiteral(": certificate: %1 does not show its %2 lines")
                                            .arg(box->objectName())
                                            .arg(lines);
        // the issue date's cell is as wide as the other value cells
        if (certificate.lblDate_val->width() != certificate.lblNumber_val->width())
            m_faults << m_context + QStringLiteral(": certificate: the issue date's cell is cut short");
        certificate.hide();

        const qint32 trend = firstLog(clsAlarm::AlarmTypes);
        gTrendSearchTarget = TrendSearchTargetType{trend, clsAlarm::AlarmTypes, datesOf(trend)};
        if (auto *search = w.findChild<TrendSearch *>()) {
            frmIntermittence &t = search->window();
            t.setModelName(QStringLiteral("QM-7T"));
            QString error;
            if (!t.Form_Load(&error))
                m_faults << m_context + QStringLiteral(": trend search: ") + error;
            t.show();
            checkWindow(&t, QStringLiteral("trend_search"));
            t.hide();
        } else {
            m_faults << m_context + QStringLiteral(": no trend search");
        }

        frmUpload &progress = *w.findChild<frmUpload *>();
        gBusyState = BusyCompleteDownload;
        progress.showModeless();
        progress.setMessage(QStringLiteral("Get FLASH Image 0132"));
        progress.setBlocks(132, 582);
        checkWindow(&progress, QStringLiteral("progress"));
        progress.Unload();
        gBusyState = BusyIdle;
    }

    TestSupport::DownloadedProgram *m_program = nullptr;
    QString m_language;
    QString m_context;
    QStringList m_faults;
};

QTEST_MAIN(TestWindowTexts)
#include "tst_windowtexts.moc"
