#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>

// The seven texts the user completes on a calibration certificate.
struct CertificateTexts {
    QString LaboName;
    QString LaboAddress;
    QString Standard;
    QString Traceability;
    QString Environmental;
    QString Observations;
    QString Executor;
};

// The certificate of one calibration record: the one stored for it, or a new one with the number
// it takes when it is stored.
struct CertificateDraft {
    qint32 RelNo = 0;  // Log_head.SeqNo of the calibration-history log
    qint32 SeqNo = 0;  // the record's cHistory row
    bool New = true;
    qint64 Number = 0;  // as stored: a stored certificate's number is never cut to fit
    QString Guid;       // the identity of the database the number belongs to
    CertificateTexts Texts;

    // The number as printed: identity, a hyphen and the running number. Without its identity a
    // stored number would read as a negative one ("-1"), so no number is shown then.
    QString NumberText() const
    {
        return Guid.trimmed().isEmpty() ? QString() : Guid + QLatin1Char('-') + QString::number(Number);
    }
};

// The record's stored certificate, or a new one: numbered one above the counter of M_RIGHTUSE (above
// the highest stored number when the counter lags behind it), under guid (the database's identity),
// and starting with the texts of the latest certificate. Nothing is written. False with the reason
// when the database cannot give a number.
bool PrepareCertificate(QSqlDatabase db, qint32 relNo, qint32 seqNo, const QString &guid, CertificateDraft *draft,
                        QString *error);

// Stores the certificate in one transaction: a new one moves the counter to its number and adds its
// row, a stored one gets its texts. A new one whose number is no longer the next free one (taken
// meanwhile) is refused.
bool StoreCertificate(QSqlDatabase db, const CertificateDraft &draft, QString *error);
