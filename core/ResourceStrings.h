#pragma once
#include <QLocale>
#include <QString>
#include <QVariant>
#include <QVariantList>

// Every user text is fetched by number from the table of the user's language (Japanese for a
// Japanese locale, English otherwise). Escapes: "~c"/"~C" line break (CR LF), "~t"/"~T" tab,
// "~1".."~9" the argument of that number (nothing when missing; "~0" is nothing), any other
// "~x" is dropped. Text an argument brings in is not scanned again. Then every "QM-7T" is replaced
// by the connected instrument's model name.
//
// An id that the table lacks is an error the caller can handle: GetResText returns an empty text
// and ResTextExists tells it apart (GetResTextChecked sets ok). It never throws or crashes.

enum class ResLanguage { English, Japanese };

QString GetResText(int id, const QVariantList &args = {});
QString GetResTextForModel(int id, const QString &model, const QVariantList &args = {});
// As GetResText; ok says whether the id exists.
QString GetResTextChecked(int id, bool *ok, const QVariantList &args = {});
bool ResTextExists(int id);
// A text that counts something: the text of oneId when count is 1 (its noun and verb in the
// singular), else that of manyId.
QString GetCountResText(qint64 count, int oneId, int manyId, const QVariantList &args = {});

// The link reports the connected instrument's model ("QM-7T" until one connects).
void SetResModelName(const QString &model);
QString ResModelName();

// The table in use: by default from QLocale::system(); tests set it.
ResLanguage ResLanguageForLocale(const QLocale &locale);
void SetResLanguage(ResLanguage language);
ResLanguage CurrentResLanguage();

// The text of one argument: numbers and dates in the user's locale form, as the original's
// standard conversion gives them.
QString ResArgumentText(const QVariant &value);
