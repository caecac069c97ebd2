/*
 * Takes a calibration record from the data viewer's table to a stored and printed certificate.
 * AttachCertificateIssue hooks the viewer's callback to btnCertificate_Click, which makes a form,
 * has IssueCertificate fill, number and store it, and prints only after a successful store. Two
 * globals carry state: gCertificateRow names the table row, and gCertificatePrint tells whether
 * the user chose to print.
 */
#include "print/CertificateIssue.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

#include <array>
#include <memory>

#include "browser/BrowseDatasType.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/LocaleNumbers.h"
#include "core/ResourceStrings.h"
#include "logs/LogStore.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "print/CertificateStore.h"
#include "print/frmCertificate.h"
#include "print/frmPrint.h"
#include "viewer/DataViewer.h"
#include "viewer/WaitCursor.h"

namespace {
constexpr int kGases = 5;
constexpr int kFirstGasCol = 3;
constexpr int kEntryCol = 9;

// The six text boxes are matched to the certificate's texts by position alone. boxesOf, showTexts,
// textsOf and setMaxLengths rely on the same order, so a change in one has to be made in all four.
struct TextBoxes {
    std::array<QTextEdit *, 6> lines;
    QLineEdit *executor;
};

TextBoxes boxesOf(frmCertificate &form)
{
    return {{form.txtLABO_NAME, form.txtLABO_ADR, form.txtSTD, form.txtTRACE, form.txtENV, form.txtOBSERV},
            form.txtEXEC};
}

void showTexts(frmCertificate &form, const CertificateTexts &t)
{
    const TextBoxes boxes = boxesOf(form);
    const std::array<QString, 6> lines{t.LaboName, t.LaboAddress, t.Standard, t.Traceability, t.Environmental,
                                       t.Observations};
    for (size_t i = 0; i < lines.size(); ++i)
        frmCertificate::setText(boxes.lines[i], lines[i]);
    boxes.executor->setText(t.Executor);
}

CertificateTexts textsOf(frmCertificate &form)
{
    const TextBoxes b = boxesOf(form);
    return {frmCertificate::Text(b.lines[0]), frmCertificate::Text(b.lines[1]), frmCertificate::Text(b.lines[2]),
            frmCertificate::Text(b.lines[3]), frmCertificate::Text(b.lines[4]), frmCertificate::Text(b.lines[5]),
            b.executor->text()};
}

void setMaxLengths(frmCertificate &form)
{
    const TextBoxes boxes = boxesOf(form);
    static constexpr std::array<int, 6> kLengths{116, 116, 116, 174, 174, 291};
    for (size_t i = 0; i < kLengths.size(); ++i)
        frmCertificate::setMaxLength(boxes.lines[i], kLengths[i]);
    boxes.executor->setMaxLength(26);
}
}  // namespace

void CertificateGas(const QString &title, QString *gas, QString *range)
{
    QString rest;
    QString number;
    SplitParenNumber(title, rest, number);
    *gas = rest;
    // For CH4(100%LEL) rest is CH4(%LEL) and number is 100. The part after the bracket, "%LEL)",
    // loses its last character, and the range becomes 0-100%LEL. The title has to end in its
    // closing bracket, since that character is cut without a check.
    QString unit = rest.mid(rest.indexOf(QLatin1Char('(')) + 1);
    unit.chop(1);
    *range = QStringLiteral("0-") + number + unit;
}

void FillCertificateForm(frmCertificate &form, const QmGrid &table, const QmGrid &summary, int beforeRow)
{
    // One record spans three rows: r - 1 holds the date and the gas titles, r the readings before
    // calibration and r + 1 those after it. So r needs a row on each side.
    const int r = beforeRow;
    // The date part of the calibration's general date: the short date of many locales holds blanks.
    form.lblDate_val->setText(GeneralDateFormat().datePart(table.textMatrix(r - 1, 1)));
    form.lblNumber_val->clear();
    form.lblSerial_val->setText(summary.textMatrix(1, 1));
    form.lblStation_val->setText(summary.textMatrix(2, 1));
    form.lblUser_val->setText(summary.textMatrix(3, 1));
    form.lblManu_val->setText(QStringLiteral("TALMO SEFRA"));
    form.lblModel_val->setText(QStringLiteral("QM-7T"));
    for (int i = 0; i < kGases; ++i) {
        const size_t g = size_t(i);
        const int c = kFirstGasCol + i;
        const QString after = table.textMatrix(r + 1, c);
        // A skipped gas keeps whatever its labels already hold, so the form has to come in fresh
        // for its column to be empty.
        if (after == QLatin1String("-----"))
            continue;
        QString gas;
        QString range;
        CertificateGas(table.textMatrix(r - 1, c), &gas, &range);
        form.lblGas[g]->setText(gas);
        form.lblGasRange[g]->setText(range);
        form.lblGasBefore[g]->setText(table.textMatrix(r, c));
        form.lblGasAfter[g]->setText(after);
        form.lblGasCons[g]->setText(after);
        form.lblResult[g]->setText(QStringLiteral("PASS"));
    }
}

CertificateIssue::CertificateIssue(DataViewer *viewer) : QObject(viewer), m_viewer(viewer) {}

void CertificateIssue::report(const QString &error)
{
    Dialogs::message(error, int(Dialogs::OkOnly) + int(Dialogs::Exclamation), QString(), m_viewer->window());
}

void CertificateIssue::btnCertificate_Click()
{
    // Dropped at the end: the print window reads it only while it prints.
    const auto form = std::make_unique<frmCertificate>(m_viewer->window());
    if (IssueCertificate(*form))
        printCertificate(*form);
}

void CertificateIssue::printCertificate(frmCertificate &form)
{
    WaitCursor wait;
    frmPrint print;
    print.PrintType = false;
    print.DataType = frmPrint::Certificate;
    // Only a pointer is handed over; btnCertificate_Click owns the form and keeps it alive until
    // printing has returned.
    print.frmObj = &form;
    QString error;
    // A cancelled printer choice is no failure: the stored certificate can be printed again.
    if (!print.GoPrinter(&error) && !error.isEmpty())
        report(error);
}

bool CertificateIssue::IssueCertificate(frmCertificate &form)
{
    frmMain *w = m_viewer->window();
    const int r = gCertificateRow;
    FillCertificateForm(form, *w->vfgBrowse, *w->vfgSummary, r);

    bool entryOk = false;
    // The entry's sequence number comes from the table cell itself. A cell that is not a number
    // ends the issue here, before the database is opened.
    const qint32 entrySeqNo = w->vfgBrowse->textMatrix(r, kEntryCol).toInt(&entryOk);
    QSqlDatabase db;
    QString error;
    if (!entryOk) {
        report(GetResText(30013, {GetResText(30019)}));
        return false;
    }
    CertificateDraft draft;
    // The order matters: the draft is read through the connection opened just before it. If either
    // step fails, its error is reported and the form is never shown.
    if (!OpenLogDatabase(gDatabasePath, db, &error)
        || !PrepareCertificate(db, m_viewer->BrowseSelection().SeqNo, entrySeqNo, gDatabaseGuid, &draft, &error)) {
        report(error);
        return false;
    }
    showTexts(form, draft.Texts);
    form.lblNumber_val->setText(draft.NumberText());
    setMaxLengths(form);

    // What was typed stays until it is stored or the user leaves the form: a store that fails shows
    // the form again, with the next free number when another program took this one meanwhile.
    for (;;) {
        // Cleared before each showing, because the flag is global and a Print from an earlier
        // round would otherwise still count after the user closes the form.
        gCertificatePrint = false;
        Dialogs::exec(&form);
        if (!gCertificatePrint)
            return false;
        draft.Texts = textsOf(form);
        if (StoreCertificate(db, draft, &error))
            return true;
        report(error);
        CertificateDraft again;
        if (!PrepareCertificate(db, draft.RelNo, draft.SeqNo, gDatabaseGuid, &again, &error)) {
            report(error);
            return false;
        }
        // The fresh draft supplies the number, and the typed texts replace the ones it came with.
        // Only the number label needs updating, as the boxes still show what the user typed.
        again.Texts = draft.Texts;
        draft = again;
        form.lblNumber_val->setText(draft.NumberText());
    }
}

CertificateIssue *AttachCertificateIssue(DataViewer *viewer)
{
    // The viewer is the parent and deletes the object with itself. The callback keeps a bare
    // pointer to it, so a caller must not delete the returned object while the viewer can still
    // call it.
    auto *issue = new CertificateIssue(viewer);
    viewer->IssueCertificate = [issue] { issue->btnCertificate_Click(); };
    return issue;
}
