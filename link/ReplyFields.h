#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <stdexcept>

// A field that does not convert: decoding of the reply stops there (what was stored stays).
struct ReplyConversionError : std::runtime_error {
    ReplyConversionError() : std::runtime_error("reply field does not convert") {}
};

// The data fields of a reply: split at commas (CRs are commas by now), runs of delimiters give no
// empty field, a field past the last reads "". Blanks are kept.
class ReplyFields {
public:
    explicit ReplyFields(const QString &data);
    int count() const { return static_cast<int>(m_fields.size()); }
    QString operator[](int i) const { return i >= 0 && i < count() ? m_fields.at(i) : QString(); }

    // A number written with "." as decimal mark (whatever the PC's locale), blanks around.
    static bool isNumber(const QString &f);
    // "&H" followed by the field is a number: one to eight hexadecimal digits.
    static bool isHex(const QString &f);
    // Decimal 16/32-bit whole numbers (halves to even); throw when not a number or too wide.
    static int toDec(const QString &f);
    static qint32 toDec32(const QString &f);
    // Hexadecimal, two's complement, at most 4 (8) significant digits; throw otherwise.
    static int toHex(const QString &f);
    static qint32 toHex32(const QString &f);
    // A selector field read as hex (hex 32): its value, or nothing when it does not convert.
    static std::optional<qint64> hexSelector(const QString &f);
    static std::optional<qint64> hex32Selector(const QString &f);
    // 1 when the field begins with "1", else 0.
    static int toFlag(const QString &f) { return f.startsWith(QLatin1Char('1')) ? 1 : 0; }
    // A number written with "." as decimal mark; throws when not a number.
    static float toNumber(const QString &f);
    // "********" or a number written with "." as decimal mark.
    static bool isValueToken(const QString &f);
    // A value field: the number, the code of its word, -101 for a failed sensor or no reading.
    static float toValue(const QString &f);
    // A number with "." as decimal mark; throws when it is none.
    static float toDotNumber(const QString &f);

private:
    QStringList m_fields;
};
