/*
 * Reads and writes the rows of T_CERTIFICATE and works out their running numbers.
 * PrepareCertificate fills a draft and reserves nothing; StoreCertificate later writes that draft,
 * and for a new one works out the number again inside its transaction. Both rely on nextNumber,
 * which weighs the counter row against the highest stored number. Reading and binding go by
 * position, so the column list, the text helpers and the SQL statements must keep one order.
 */
#include "print/CertificateStore.h"

#include <QSqlQuery>

#include <limits>

#include "core/Database.h"
#include "core/ResourceStrings.h"

namespace {
// textsOf reads by these positions: 0 is the number, 1 the identity, 2 to 8 the texts. A column
// put in between shifts them.
const QString kColumns = QStringLiteral(
    "C_NUMBER,CERTIFICATE,LABO_NAME,LABO_ADDRESS,STANDARD,TRACEABILITY,ENVIRONMENTAL,OBSERVATIONS,EXECUTOR");

void fail(QString *error, const QString &why)
{
    // The caller may pass no error pointer and still gets the false result.
    if (error)
        *error = GetResText(30013, {why});
}

CertificateTexts textsOf(const QSqlQuery &q)
{
    // A Null column reads as an empty text.
    return {q.value(2).toString(), q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
            q.value(6).toString(), q.value(7).toString(), q.value(8).toString()};
}

QVariantList textBinds(const CertificateTexts &t)
{
    // The order serves both the SET list of the UPDATE and the last seven columns of the INSERT.
    return {t.LaboName, t.LaboAddress, t.Standard, t.Traceability, t.Environmental, t.Observations, t.Executor};
}

// The last number issued, as the counter row holds it.
bool readCounter(QSqlDatabase db, QString *text, qint32 *value, QString *error)
{
    QSqlQuery q(db);
    QString why;
    if (!DbSelect(q, QStringLiteral("SELECT ADMIN FROM M_RIGHTUSE WHERE [OBJECT] = 'CERTIFICATE_COUNT'"), {}, &why)) {
        fail(error, why);
        return false;
    }
    if (!q.next()) {
        fail(error, GetResText(30014));
        return false;
    }
    *text = q.value(0).toString();
    bool ok = false;
    const qlonglong n = text->trimmed().toLongLong(&ok);
    // The counter must leave room for one more: 2147483646 is the highest accepted, since the next
    // number is computed in 32 bits. An empty or non-numeric text is refused too.
    if (!ok || n < 0 || n >= std::numeric_limits<qint32>::max()) {
        fail(error, GetResText(30015, {*text}));
        return false;
    }
    *value = qint32(n);
    return true;
}

// The number a new certificate takes: one above the counter, or above the highest number stored when
// the counter lags behind it (set back, or a database put together from two), so that a stored number
// is never offered again.
bool nextNumber(QSqlDatabase db, qint64 *number, QString *error)
{
    QString counter;
    qint32 last = 0;
    if (!readCounter(db, &counter, &last, error))
        return false;
    QSqlQuery q(db);
    QString why;
    if (!DbSelect(q, QStringLiteral("SELECT MAX(C_NUMBER) FROM T_CERTIFICATE"), {}, &why)) {
        fail(error, why);
        return false;
    }
    // MAX over an empty table gives one row holding Null; the counter then decides alone.
    if (q.next() && !q.value(0).isNull()) {
        const qlonglong highest = q.value(0).toLongLong();
        if (highest >= std::numeric_limits<qint32>::max()) {
            fail(error, GetResText(30015, {highest}));
            return false;
        }
        // Counter 12 with highest number 15 gives 16; counter 20 with highest 15 gives 21.
        last = qMax(last, qint32(highest));
    }
    *number = last + 1;
    return true;
}
}  // namespace

bool PrepareCertificate(QSqlDatabase db, qint32 relNo, qint32 seqNo, const QString &guid, CertificateDraft *draft,
                        QString *error)
{
    *draft = CertificateDraft();
    draft->RelNo = relNo;
    draft->SeqNo = seqNo;
    QSqlQuery q(db);
    QString why;
    if (!DbSelect(q, QStringLiteral("SELECT %1 FROM T_CERTIFICATE WHERE RELNO = ? AND SEQNO = ?").arg(kColumns),
                  {relNo, seqNo}, &why)) {
        fail(error, why);
        return false;
    }
    // A stored certificate keeps its own number and identity, so the guid passed in plays no part
    // here.
    if (q.next()) {
        draft->New = false;
        draft->Number = q.value(0).toLongLong();
        draft->Guid = q.value(1).toString();
        draft->Texts = textsOf(q);
        return true;
    }

    // A new certificate starts with the texts of the latest one.
    if (!DbSelect(q,
                  QStringLiteral("SELECT %1 FROM T_CERTIFICATE WHERE C_NUMBER = (SELECT MAX(C_NUMBER) FROM T_CERTIFICATE)")
                      .arg(kColumns),
                  {}, &why)) {
        fail(error, why);
        return false;
    }
    // With no certificate stored yet there is no row, and the texts stay empty.
    if (q.next())
        draft->Texts = textsOf(q);
    if (guid.isEmpty()) {
        fail(error, GetResText(30016));
        return false;
    }
    draft->Guid = guid;
    // The number is only an offer; another certificate may take it before this one is stored.
    return nextNumber(db, &draft->Number, error);
}

bool StoreCertificate(QSqlDatabase db, const CertificateDraft &draft, QString *error)
{
    // Each return before tx.commit() leaves the work uncommitted, so counter and row change
    // together.
    DbTransaction tx(db);
    if (!tx.ok()) {
        fail(error, tx.error());
        return false;
    }
    QString why;
    if (!draft.New) {
        QVariantList binds = textBinds(draft.Texts);
        binds << draft.RelNo << draft.SeqNo;
        QSqlQuery q(db);
        // The UPDATE runs on a query held here, because numRowsAffected is asked of it next.
        if (!DbSelect(q,
                      QStringLiteral("UPDATE T_CERTIFICATE SET LABO_NAME = ?, LABO_ADDRESS = ?, STANDARD = ?, "
                                     "TRACEABILITY = ?, ENVIRONMENTAL = ?, OBSERVATIONS = ?, EXECUTOR = ? "
                                     "WHERE RELNO = ? AND SEQNO = ?"),
                      binds, &why)) {
            fail(error, why);
            return false;
        }
        // Zero rows means the record's certificate is no longer there; the user's texts would
        // otherwise be lost without a word.
        if (q.numRowsAffected() != 1) {
            fail(error, GetResText(30017, {QString::number(draft.Number)}));
            return false;
        }
    } else {
        // The counter moves only to the number the certificate was given, while that is the next free one.
        qint64 next = 0;
        if (!nextNumber(db, &next, error))
            return false;
        // Two drafts may both hold 17. Storing the first moves the next number to 18, so the
        // second is refused.
        if (next != draft.Number) {
            fail(error, GetResText(30018, {QString::number(draft.Number)}));
            return false;
        }
        // The counter is written as text, the form readCounter parses.
        if (!DbExec(db, QStringLiteral("UPDATE M_RIGHTUSE SET ADMIN = ? WHERE [OBJECT] = 'CERTIFICATE_COUNT'"),
                    {QString::number(draft.Number)}, &why)) {
            fail(error, why);
            return false;
        }
        QVariantList binds{draft.RelNo, draft.SeqNo, draft.Number, draft.Guid};
        binds << textBinds(draft.Texts);
        if (!DbExec(db,
                    QStringLiteral("INSERT INTO T_CERTIFICATE (RELNO, SEQNO, C_NUMBER, CERTIFICATE, LABO_NAME, "
                                   "LABO_ADDRESS, STANDARD, TRACEABILITY, ENVIRONMENTAL, OBSERVATIONS, EXECUTOR) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    binds, &why)) {
            fail(error, why);
            return false;
        }
    }
    if (!tx.commit()) {
        fail(error, tx.error());
        return false;
    }
    return true;
}
