#pragma once
#include <QObject>
#include <QString>

class DataViewer;
class QmGrid;
class frmCertificate;

// The gas title of the calibration table split into the certificate's gas name and range:
// CH4(100%LEL) gives CH4(%LEL) and 0-100%LEL.
void CertificateGas(const QString &title, QString *gas, QString *range);

// Fills the form's date, identity and result table from the data viewer's calibration table (the
// record whose before row is beforeRow) and summary sheet. A gas without a reading after
// calibration leaves its column empty.
void FillCertificateForm(frmCertificate &form, const QmGrid &table, const QmGrid &summary, int beforeRow);

// The certificate of a calibration record, from the data viewer's pop-up item "Report" to the
// printout: the form is filled, numbered from the database (or shows the certificate stored for the
// record), completed by the user and, when the user presses Print, stored and handed to the print
// window. A number is taken only by a stored certificate: closing the form takes none.
class CertificateIssue : public QObject {
    Q_OBJECT
public:
    explicit CertificateIssue(DataViewer *viewer);

    // The pop-up item: a new form for the record gCertificateRow names, issued and printed.
    void btnCertificate_Click();
    // Fills, numbers and shows the form; stores the certificate when the user pressed Print. True
    // only when it was stored; a failure is reported to the user, stores nothing and shows the form
    // again with what was typed (renumbered when its number was taken meanwhile).
    bool IssueCertificate(frmCertificate &form);

private:
    void report(const QString &error);
    // The print window prints the page from the form.
    void printCertificate(frmCertificate &form);

    DataViewer *m_viewer;
};

// Lets the data viewer's pop-up item "Report" issue certificates.
CertificateIssue *AttachCertificateIssue(DataViewer *viewer);
