#include "instrument/IdListFile.h"

#include <QFile>
#include <QSaveFile>

#include "core/Cp1252.h"
#include "core/clsToken.h"

namespace IdListFile {
bool Write(const QString &path, const QStringList &ids)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (int r = 0; r < ids.size(); ++r)
        file.write(EncodeCp1252(QString::number(r + 1) + QLatin1Char(',') + ids.at(r)) + "\r\n");
    return file.commit();
}

std::optional<QStringList> Read(const QString &path, int maxLines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    clsToken token;
    token.AddDelimiters(QStringLiteral(","));
    token.AddDelimiters(QStringLiteral("\t"));
    QStringList ids;
    while (ids.size() < maxLines && !file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        token.setSource(DecodeCp1252(line));
        QStringList fields;
        for (int i = 1; i < token.TokenCount(); ++i)
            fields << token.Tokens(i);
        ids << fields.join(QLatin1Char(','));
    }
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return ids;
}
}  // namespace IdListFile
