/*
 * Turns a message number into text in the current language. The number is looked up in that
 * language's table, the ~ codes of the entry are expanded with the arguments, and the built-in
 * model name is then exchanged for the wanted one. The model name and the language are shared by
 * all callers, so a change of either affects only texts fetched afterwards.
 */
#include "core/ResourceStrings.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <optional>

#include "core/GeneralDate.h"
#include "core/ResourceTables.h"
#include "core/ValueCodes.h"

namespace {
const QString kModelString = QStringLiteral("QM-7T");

QString &modelName()
{
    static QString name = kModelString;
    return name;
}

std::optional<ResLanguage> &languageOverride()
{
    static std::optional<ResLanguage> language;
    return language;
}

// Null when the current language's table lacks the number; the other language is not tried. The
// binary search needs both tables in ascending order of id.
const char8_t *lookup(int id)
{
    const bool ja = CurrentResLanguage() == ResLanguage::Japanese;
    const ResourceEntry *begin = ja ? kResourceTableJa : kResourceTableEn;
    const ResourceEntry *end = begin + (ja ? kResourceTableJaSize : kResourceTableEnSize);
    const ResourceEntry *it =
        std::lower_bound(begin, end, id, [](const ResourceEntry &e, int key) { return e.id < key; });
    return it != end && it->id == id ? it->text : nullptr;
}

// One pass over the text, so a tilde inside an argument is not expanded again. With the argument
// 5, "Row ~1~c" gives "Row 5" and a CR LF. A tilde before any other character vanishes together
// with it, "~~" included.
QString expand(const QString &text, const QVariantList &args)
{
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('~')) {
            out += c;
            continue;
        }
        if (i + 1 >= text.size())
            break;  // a lone tilde at the end is dropped
        const QChar e = text.at(++i);
        if (e == QLatin1Char('c') || e == QLatin1Char('C')) {
            out += QLatin1String("\r\n");
        } else if (e == QLatin1Char('t') || e == QLatin1Char('T')) {
            out += QLatin1Char('\t');
        } else if (e.isDigit() && e.unicode() < 128) {
            const int n = e.unicode() - '0';
            // "~1" is args.at(0); "~0" and a number past the last argument add nothing.
            if (n >= 1 && n <= args.size())
                out += ResArgumentText(args.at(n - 1));
        }
    }
    return out;
}

QString fetch(int id, const QString &model, const QVariantList &args, bool *ok)
{
    const char8_t *raw = lookup(id);
    if (ok)
        *ok = raw != nullptr;
    if (!raw)
        return QString();
    QString text = expand(QString::fromUtf8(raw), args);
    // Done after the expansion, so the built-in name inside an argument is exchanged too.
    if (model != kModelString)
        text.replace(kModelString, model);
    return text;
}
}  // namespace

QString GetResText(int id, const QVariantList &args)
{
    return fetch(id, modelName(), args, nullptr);
}

// Zero and negative counts take manyId. The count itself is not inserted: the caller puts it in
// args where the text shows it.
QString GetCountResText(qint64 count, int oneId, int manyId, const QVariantList &args)
{
    return GetResText(count == 1 ? oneId : manyId, args);
}

QString GetResTextForModel(int id, const QString &model, const QVariantList &args)
{
    return fetch(id, model, args, nullptr);
}

QString GetResTextChecked(int id, bool *ok, const QVariantList &args)
{
    return fetch(id, modelName(), args, ok);
}

bool ResTextExists(int id)
{
    return lookup(id) != nullptr;
}

void SetResModelName(const QString &model)
{
    modelName() = model.isEmpty() ? kModelString : model;
}

QString ResModelName()
{
    return modelName();
}

ResLanguage ResLanguageForLocale(const QLocale &locale)
{
    return locale.language() == QLocale::Japanese ? ResLanguage::Japanese : ResLanguage::English;
}

void SetResLanguage(ResLanguage language)
{
    languageOverride() = language;
}

ResLanguage CurrentResLanguage()
{
    // The system's locale is asked only while no language is set; the answer is then kept until
    // SetResLanguage replaces it.
    if (!languageOverride())
        languageOverride() = ResLanguageForLocale(QLocale::system());
    return *languageOverride();
}

QString ResArgumentText(const QVariant &value)
{
    const QLocale locale = UserLocale();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return FormatGeneralNumber(value.toDouble(), 15);
    case QMetaType::Float:
        return FormatGeneralNumber(value.toFloat());
    case QMetaType::QDateTime:
        return FormatGeneralDate(value.toDateTime(), locale);
    case QMetaType::QDate:
        return FormatShortDate(value.toDate(), locale);
    case QMetaType::QTime:
        return FormatLongTime(value.toTime(), locale);
    default:
        // The type id of VbDate is not a constant like those of the cases above, so it is compared
        // here.
        if (value.metaType() == QMetaType::fromType<VbDate>())
            return FormatGeneralDate(value.value<VbDate>(), locale);
        return value.toString();
    }
}
