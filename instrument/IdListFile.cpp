#include "instrument/IdListFile.h"

#include <QFile>
#include <QIODevice>

#include "core/AnsiCodePage.h"
#include "core/FileErrorText.h"
#include "core/FileText.h"
#include "core/ResourceStrings.h"
#include "core/SaveFileCommit.h"

namespace {
bool isDelimiter(QChar c)
{
    return c == u',' || c == u'\t';
}

// The fields of one line: split at every delimiter, empty fields dropped.
QStringList plainFields(QStringView line)
{
    QStringList fields;
    QString field;
    for (QChar c : line) {
        if (!isDelimiter(c)) {
            field += c;
            continue;
        }
        if (!field.isEmpty())
            fields << field;
        field.clear();
    }
    if (!field.isEmpty())
        fields << field;
    return fields;
}

QString plainId(QStringView line)
{
    return plainFields(line).mid(1).join(QLatin1Char(','));
}

// The text after the line's first field and the delimiter behind it.
QStringView afterNumber(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && isDelimiter(line[i]))
        ++i;
    while (i < line.size() && !isDelimiter(line[i]))
        ++i;
    return i < line.size() ? line.mid(i + 1) : QStringView();
}

// Whole in double quotes, each quote inside doubled.
bool isQuoted(QStringView text)
{
    if (text.size() < 2 || text.front() != u'"' || text.back() != u'"')
        return false;
    const qsizetype end = text.size() - 1;
    for (qsizetype i = 1; i < end; ++i) {
        if (text[i] != u'"')
            continue;
        if (i + 1 == end || text[i + 1] != u'"')
            return false;
        ++i;
    }
    return true;
}

QString unquoted(QStringView text)
{
    return text.mid(1, text.size() - 2).toString().replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

// An ID that its plain line would not give back (a comma at its start or end, two in a row, a TAB),
// or that would be taken for such an ID written in quotes.
bool needsQuotes(const QString &id)
{
    if (plainId(QStringLiteral("1,") + id) != id)
        return true;
    return isQuoted(id) && needsQuotes(unquoted(id));
}

QString lineId(QStringView line)
{
    const QStringView text = afterNumber(line);
    if (isQuoted(text)) {
        const QString id = unquoted(text);
        if (needsQuotes(id))
            return id;
    }
    return plainId(line);
}
}  // namespace

namespace IdListFile {
bool Write(const QString &path, const QStringList &ids, QString *error)
{
    const QString comma = QStringLiteral(",");
    QString text;
    for (int r = 0; r < ids.size(); ++r) {
        const QString &id = ids.at(r);
        text += QString::number(r + 1) + comma
                + (needsQuotes(id) ? u'"' + QString(id).replace(u'"', QStringLiteral("\"\"")) + u'"' : id)
                + QStringLiteral("\r\n");
    }
    const QByteArray bytes = FileTextBytes(text);
    return WriteFileWhole(path, [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); }, error);
}

std::optional<QStringList> Read(const QString &path, int maxLines, QString *error)
{
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const std::optional<QString> text =
        file.error() == QFileDevice::NoError ? DecodeFileText(bytes) : std::nullopt;
    if (!text) {
        if (error)
            *error = file.error() != QFileDevice::NoError
                         ? FileFailureText(file)
                         : FileFailureText(path, UndecodedFileText());
        return std::nullopt;
    }
    QStringList ids;
    for (const QString &line : TextLines(*text).mid(0, maxLines))
        ids << lineId(line);
    return ids;
}
}  // namespace IdListFile
