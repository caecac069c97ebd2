#include "instrument/IdListFile.h"

#include <QFile>
#include <QSaveFile>

#include "core/AnsiCodePage.h"
#include "core/CsvCell.h"
#include "core/FileErrorText.h"
#include "core/SaveFileCommit.h"

namespace {
bool isDelimiter(QChar c)
{
    return c == u',' || c == u'\t';
}

// The fields of one line: split at every delimiter outside quotes, empty fields dropped.
QStringList lineFields(const QString &line)
{
    QStringList fields;
    QString field;
    bool quoted = false;  // the field began with a quote, which is still open
    bool wasQuoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c != u'"')
                field += c;
            else if (i + 1 < line.size() && line.at(i + 1) == u'"')
                field += line.at(++i);
            else
                quoted = false;
        } else if (isDelimiter(c)) {
            if (!field.isEmpty() || wasQuoted)
                fields << field;
            field.clear();
            wasQuoted = false;
        } else if (c == u'"' && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else {
            field += c;
        }
    }
    if (!field.isEmpty() || wasQuoted)
        fields << field;
    return fields;
}
}  // namespace

namespace IdListFile {
bool Write(const QString &path, const QStringList &ids, QString *error)
{
    const QString comma = QStringLiteral(",");
    QString text;
    for (int r = 0; r < ids.size(); ++r)
        text += QString::number(r + 1) + comma + CsvCell(ids.at(r), comma) + QStringLiteral("\r\n");
    const QByteArray bytes = EncodeKeptText(text);
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    if (written && CommitSaveFile(file))
        return true;
    if (error)
        *error = FileFailureText(file);
    return false;
}

std::optional<QStringList> Read(const QString &path, int maxLines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const bool utf8 = file.peek(kUtf8Bom.size()) == kUtf8Bom;
    if (utf8)
        file.skip(kUtf8Bom.size());
    QStringList ids;
    while (ids.size() < maxLines && !file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        const QStringList fields = lineFields(utf8 ? QString::fromUtf8(line) : DecodeAnsi(line));
        ids << fields.mid(1).join(QLatin1Char(','));
    }
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return ids;
}
}  // namespace IdListFile
