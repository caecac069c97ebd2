/*
 * Compares two setting images given as hexadecimal text and lists the settings that differ or
 * cannot be read, one line each with label, tab and value. getChangeData turns both texts into
 * bytes with a mark for unreadable ones, then walks two tables: the channel fields once per
 * channel block, and the instrument-wide fields once. A table row says where a setting lies, how
 * it is labelled and how it is rendered. Listed values come from the current image; the previous
 * one serves only for comparison.
 */
#include "logs/events/SettingChangeDecoder.h"

#include <QBitArray>

#include <cmath>
#include <initializer_list>

#include "core/Cp1252.h"
#include "core/ResourceStrings.h"
#include "core/Rounding.h"
#include "core/GasFormat.h"
#include "link/modBinaryDump.h"

namespace {

// The sizes and the tables depend on each other: five blocks of 34 bytes end at 170, where the
// instrument-wide fields begin, and the last of those, one byte at 247, ends the image at 248.
constexpr int kChannelBlockSize = 34;
constexpr int kChannelCount = 5;
constexpr int kImageSize = 248;

enum class Render { Decimal, BitPattern, Text, Point, GroupLetter, Date, Choice, Word, FourDigit };
enum class Prefix { None, Gas, StarGas };

// A coded byte: the text of each code from 0, and the text of every other code.
struct Choices {
    // An initializer_list only points at its array. The array lives as long as the constants below
    // because they are initialised in place; a Choices filled by assignment would be left with a
    // dangling list.
    std::initializer_list<const char *> texts;
    const char *otherwise;
};

// Code 1 gives ON, while 0 and any code from 2 up give OFF, the latter through the fallback text.
const Choices kOnOff{{"OFF", "ON"}, "OFF"};
const Choices kAction{{"使用を確認する", "使用不可"}, "何もしない"};
const Choices kGasChoice{{"4ガス"}, "ALLガス"};
const Choices kMarket{{"国内"}, "輸出"};
const Choices kDateFormat{{"Day/Month/Year", "Month/Day/Year"}, "Year/Month/Day"};
const Choices kLelTable{{"TSM", "IEC", "USA"}, ""};
const Choices kAlarmAction{{"自動リセット", "自己保持"}, "自動リセット"};
const Choices kTwaMode{{"TWA", "積算"}, "TWA"};
const Choices kBuzzer{{"LOW", "HI"}, "LOW"};
const Choices kConfirmation{{"OFF", "LED", "BUZZER", "LED+BUZZER"}, ""};

// The width is in bytes. A row rendered as Choice must have its choices set, because value follows
// the pointer without a check.
struct Field {
    int offset;
    int width;
    const char *label;
    Render render;
    const Choices *choices;
    Prefix prefix = Prefix::None;
};

// One gas channel's block; offsets within the block.
const Field kChannelFields[] = {
    {0, 1, " COMB", Render::Decimal, nullptr, Prefix::StarGas},
    {1, 1, " SUBCOMB", Render::Decimal, nullptr, Prefix::Gas},
    {2, 1, " 単位・小数桁", Render::BitPattern, nullptr, Prefix::Gas},
    {3, 10, " ガス名", Render::Text, nullptr, Prefix::Gas},
    {13, 2, " 1st警報点", Render::Point, nullptr, Prefix::Gas},
    {15, 2, " 2nd警報点", Render::Point, nullptr, Prefix::Gas},
    {17, 2, " 3rd警報点", Render::Point, nullptr, Prefix::Gas},
    {19, 2, " STEL警報点", Render::Point, nullptr, Prefix::Gas},
    {21, 2, " TWA警報点", Render::Point, nullptr, Prefix::Gas},
    {23, 2, " CAL濃度", Render::Point, nullptr, Prefix::Gas},
    {25, 1, " CALグループ", Render::GroupLetter, nullptr, Prefix::Gas},
    {26, 3, " メンテナンスお知らせ日", Render::Date, nullptr, Prefix::Gas},
    {29, 3, " センサ交換日", Render::Date, nullptr, Prefix::Gas},
    {32, 1, "サプレスのONOFF設定", Render::Choice, &kOnOff},
    {33, 1, "ゼロ追尾のONOFF設定", Render::Choice, &kOnOff},
};

// The instrument-wide settings after the channel blocks; offsets within the image.
const Field kInstrumentFields[] = {
    {170, 10, "SEP No", Render::Text, nullptr},
    {180, 1, "仕向け", Render::Choice, &kMarket},
    {181, 2, "バックライト時間", Render::FourDigit, nullptr},
    {183, 1, "自動バックライトONFF", Render::Choice, &kOnOff},
    {184, 1, "日付書式", Render::Choice, &kDateFormat},
    {185, 1, "LCD上下反転", Render::Choice, &kOnOff},
    {186, 1, "LCDバックグラウンド設定", Render::Choice, &kOnOff},
    {187, 1, "LCDコントラスト数値", Render::Decimal, nullptr},
    {188, 1, "ロングライフモードのONOFF設定", Render::Choice, &kOnOff},
    {189, 1, "可燃性LEL数値設定", Render::Choice, &kLelTable},
    {190, 1, "余力表示設定", Render::Choice, &kOnOff},
    {191, 1, "IRセンサ単位", Render::Decimal, nullptr},
    {192, 1, "IRｾﾝｻAir校正ONOFF", Render::Choice, &kOnOff},
    {193, 1, "UP校正フラグ", Render::Decimal, nullptr},
    {194, 1, "警報動作", Render::Choice, &kAlarmAction},
    {195, 1, "TWA / 積算", Render::Choice, &kTwaMode},
    {196, 1, "アラーム機能", Render::Choice, &kOnOff},
    {197, 1, "ステルス設定ONOFF", Render::Choice, &kOnOff},
    {198, 1, "ステルスモータ設定", Render::Choice, &kOnOff},
    {199, 1, "ブザー音量", Render::Choice, &kBuzzer},
    {200, 1, "ｺﾝﾌｧｰﾒｰｼｮﾝ選択", Render::Choice, &kConfirmation},
    {201, 1, "ｺﾝﾌｧｰﾒｰｼｮﾝ音時間", Render::Decimal, nullptr},
    {202, 1, "マンダウン", Render::Choice, &kOnOff},
    {203, 1, "パニック", Render::Choice, &kOnOff},
    {204, 1, "予備警報1の時間", Render::Decimal, nullptr},
    {205, 1, "予備警報2の時間", Render::Decimal, nullptr},
    {206, 1, "本警報の時間", Render::Decimal, nullptr},
    {207, 2, "校正期限", Render::Word, nullptr},
    {209, 1, "校正期限の表示", Render::Choice, &kOnOff},
    {210, 1, "校正期限ﾁｪｯｸ方法", Render::Choice, &kAction},
    {211, 1, "校正期限ﾁｪｯｸガス", Render::Choice, &kGasChoice},
    {212, 2, "バンプ期限設定値", Render::Word, nullptr},
    {214, 1, "バンプ期限 ONOFF", Render::Choice, &kOnOff},
    {215, 1, "バンプ期限切れ動作", Render::Choice, &kAction},
    {216, 1, "バンプ期限ﾁｪｯｸガス", Render::Choice, &kGasChoice},
    {217, 3, "バッテリー交換日", Render::Date, nullptr},
    {220, 1, "メンテナンスお知らせ表示", Render::Choice, &kOnOff},
    {221, 1, "メンテナンス切れ動作", Render::Choice, &kAction},
    {222, 1, "メンテナンスﾁｪｯｸガス", Render::Choice, &kGasChoice},
    {223, 2, "メンテナンスお知らせ日数", Render::Word, nullptr},
    {225, 1, "バンプ時間秒", Render::Decimal, nullptr},
    {226, 1, "バンプ許容差％", Render::Decimal, nullptr},
    {227, 1, "バンプ失敗後の校正時間", Render::Decimal, nullptr},
    {228, 1, "バンプ失敗後校正", Render::Choice, &kOnOff},
    {229, 1, "BLE機能ONOFF", Render::Choice, &kOnOff},
    {230, 1, "ID表示", Render::Choice, &kOnOff},
    {231, 1, "ゼロ追尾表示", Render::Choice, &kOnOff},
    {232, 1, "ゼロサプレス表示", Render::Choice, &kOnOff},
    {233, 1, "ランチブレーク", Render::Choice, &kOnOff},
    {234, 1, "キー操作音", Render::Choice, &kOnOff},
    {235, 1, "DISPモード設定ONOFF", Render::Choice, &kOnOff},
    {236, 1, "オートゼロ", Render::Choice, &kOnOff},
    {237, 1, "デマンドゼロ", Render::Choice, &kOnOff},
    {238, 1, "USERﾓｰﾄﾞﾊﾟｽﾜｰﾄﾞ", Render::Choice, &kOnOff},
    {239, 1, "MEINTEﾓｰﾄﾞﾊﾟｽﾜｰﾄﾞ", Render::Choice, &kOnOff},
    {240, 2, "USERﾓｰﾄﾞﾊﾟｽﾜｰﾄﾞ番号", Render::FourDigit, nullptr},
    {242, 2, "MEINTEﾓｰﾄﾞﾊﾟｽﾜｰﾄﾞ番号", Render::FourDigit, nullptr},
    {244, 1, "ﾊﾟｽﾜｰﾄﾞ保護", Render::Choice, &kOnOff},
    {245, 2, "インターバル周期", Render::Word, nullptr},
    {247, 1, "上書き設定", Render::Choice, &kOnOff},
};

// A setting image as read from its digits: the bytes, and which of them could not be read.
struct Image {
    QByteArray bytes;
    QBitArray unknown;

    // A single unreadable byte makes the whole setting unknown. The range must lie inside the
    // image, as testBit needs a valid index.
    bool known(int pos, int width) const
    {
        for (int i = pos; i < pos + width; ++i)
            if (unknown.testBit(i))
                return false;
        return true;
    }
};

class Images {
public:
    // getChangeData fills these two by position, so swapping them would list the old values as the
    // new ones.
    Image previous;
    Image current;

    // The cast matters where char is signed: without it byte 0xFF would read as -1 instead of 255.
    int byte(const QByteArray &image, int pos) const { return static_cast<quint8>(image.at(pos)); }
    // The high byte comes first: 0x01 0x2C is 300.
    int word(int pos) const { return byte(current.bytes, pos) * 256 + byte(current.bytes, pos + 1); }

    bool differs(const Field &f, int pos) const
    {
        // Text is compared as decoded, so bytes that differ but decode to the same text are no
        // change.
        if (f.render == Render::Text)
            return DumpText(previous.bytes, pos, f.width) != DumpText(current.bytes, pos, f.width);
        return previous.bytes.mid(pos, f.width) != current.bytes.mid(pos, f.width);
    }

    // Expects the setting's bytes to be known, since an unreadable byte is held as zero and would
    // pass for a real one. Only Point uses decimals.
    QString value(const Field &f, int pos, int decimals) const
    {
        const QByteArray &image = current.bytes;
        const int b = byte(image, pos);
        switch (f.render) {
        case Render::Decimal:
            return QString::number(b);
        case Render::BitPattern:
            // The padding keeps all eight bit positions visible: 5 becomes 00000101, and 0, for
            // which Dec2Bin returns no digits, becomes eight zeros.
            return Dec2Bin(static_cast<qint16>(b)).rightJustified(8, QLatin1Char('0'));
        case Render::Text:
            return DumpText(image, pos, f.width);
        case Render::Point:
            return pointValue(pos, decimals);
        case Render::GroupLetter:
            // Group 0 is A and 2 is C. Above 190 the sum no longer fits one byte, so the text is
            // empty instead of a wrapped character.
            return 65 + b <= 255 ? DecodeCp1252(QByteArray(1, static_cast<char>(65 + b))) : QString();
        case Render::Date:
            // The parts are joined in stored order without padding: bytes 24, 3, 9 give 24/3/9.
            return QStringLiteral("%1/%2/%3").arg(b).arg(byte(image, pos + 1)).arg(byte(image, pos + 2));
        case Render::Choice: {
            const auto &texts = f.choices->texts;
            return QString::fromUtf8(b < static_cast<int>(texts.size()) ? texts.begin()[b] : f.choices->otherwise);
        }
        case Render::Word:
            return QString::number(word(pos));
        case Render::FourDigit:
            // Keeps the last four digits and pads with zeros: 42 gives 0042 and 12345 gives 2345.
            return QStringLiteral("%1").arg(word(pos) % 10000, 4, 10, QLatin1Char('0'));
        }
        return QString();
    }

private:
    QString pointValue(int pos, int decimals) const
    {
        const int hi = byte(current.bytes, pos);
        const int lo = byte(current.bytes, pos + 1);
        // These three byte pairs are shown as they stand and never scaled. Both bytes must match:
        // 0xDD 0xDE goes on to be decoded as a number.
        if (hi == lo && (hi == 0xDD || hi == 0xFE || hi == 0xFF))
            return hi == 0xDD ? QStringLiteral("DDDD") : hi == 0xFE ? QStringLiteral("FEFE") : QStringLiteral("FFFF");
        const double decoded = DecodeRawCount(hi * 256 + lo);
        // A decoded count of 250 with one decimal becomes 25.0.
        const float v = static_cast<float>(decoded / std::pow(10.0, decimals));
        return FormatByDecimals(v, static_cast<qint16>(decimals));
    }
};

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// Byte k is digits 2k and 2k+1; a last lone digit is a byte of its own. A byte with a character
// that is not a hexadecimal digit is unknown; bytes past the text are zeros.
Image hexToBytes(const QString &text, int size)
{
    Image out{QByteArray(size, 0), QBitArray(size)};
    for (int k = 0; k < size; ++k) {
        int v = 0;
        // The upper bound stops at the end of the text: A5F gives byte 0 as 0xA5, byte 1 as 0x0F
        // from the lone digit, and zeros after that.
        for (qsizetype i = 2 * k; i < qMin<qsizetype>(2 * k + 2, text.size()); ++i) {
            const int d = hexDigit(text.at(i));
            if (d < 0)
                out.unknown.setBit(k);
            v = v * 16 + d;
        }
        // After a bad digit v is meaningless, so the byte is stored as zero; only the unknown bit
        // tells it from a real zero.
        out.bytes[k] = out.unknown.testBit(k) ? '\0' : static_cast<char>(v);
    }
    return out;
}

// The channel is counted from 1 and is ignored for labels without a prefix.
QString label(const Field &f, int channel)
{
    const QString text = QString::fromUtf8(f.label);
    switch (f.prefix) {
    case Prefix::Gas:
        return QStringLiteral("gas%1").arg(channel) + text;
    case Prefix::StarGas:
        return QStringLiteral("★ gas%1").arg(channel) + text;
    case Prefix::None:
        break;
    }
    return text;
}

}  // namespace

// True means the images were compared, not that something changed. Without changes chgDat still
// holds one empty string, so cnt has to be used to tell, not the list's size. The current text
// needs at least 495 characters, as (495 + 1) / 2 is 248.
bool getChangeData(const QString &oDat, const QString &dat, QStringList &chgDat, qint16 &cnt)
{
    chgDat = QStringList{QString()};
    cnt = 0;
    // Sized by the current image, which must hold every setting; a shorter previous one reads as
    // zeros past its end, and digits past the settings are not read. An image of which no byte
    // reads is no image.
    if ((dat.size() + 1) / 2 < kImageSize)
        return false;
    const Images images{hexToBytes(oDat, kImageSize), hexToBytes(dat, kImageSize)};
    if (images.current.unknown.count(true) == kImageSize)
        return false;

    // A setting that cannot be read in the current image is listed, as it may have changed; one
    // read there that cannot be read in the previous image is listed with its value, saying so. A
    // point is scaled by its channel's decimals (the byte at decimalsAt), so it cannot be read
    // without them either.
    QStringList lines;
    const auto check = [&](const Field &f, int pos, int channel, int decimalsAt) {
        const bool before = images.previous.known(pos, f.width);
        const bool now = images.current.known(pos, f.width);
        // Raw bytes are compared, so a change of a channel's decimals alone lists the decimals
        // byte but not the points scaled by it.
        if (before && now && !images.differs(f, pos))
            return;
        QString value = GetResText(30939);
        if (now && (f.render != Render::Point || images.current.known(decimalsAt, 1))) {
            // The low four bits of the byte hold the decimals: 0x32 gives 2. For settings other
            // than points the number is passed but not used.
            value = images.value(f, pos, images.byte(images.current.bytes, decimalsAt) & 0x0F);
            if (!before)
                value = GetResText(30940, {value});
        }
        lines.append(label(f, channel) + QLatin1Char('\t') + value);
    };
    for (int i = 0; i < kChannelCount; ++i) {
        // The third channel has i = 2 and base 68, so its decimals byte is at 70 and its first
        // alarm point at 81.
        const int base = kChannelBlockSize * i;
        for (const Field &f : kChannelFields)
            check(f, base + f.offset, i + 1, base + 2);
    }
    for (const Field &f : kInstrumentFields)
        check(f, f.offset, 0, 0);  // (no points among them)

    if (!lines.isEmpty()) {
        chgDat = lines;
        // The two tables yield fewer than 200 lines, so the count fits a qint16.
        cnt = static_cast<qint16>(lines.size());
    }
    return true;
}

// Digits come out lowest first and are put in front: 10 gives 1010. Zero and negative numbers give
// an empty string, so a caller wanting a fixed width has to pad.
QString Dec2Bin(qint16 hexNum)
{
    QString digits;
    for (int n = hexNum; n > 0; n /= 2)
        digits.prepend(QLatin1Char(n % 2 ? '1' : '0'));
    return digits;
}

bool Bin2Dec(const QString &binStr, qint16 &value)
{
    int result = 0;
    for (const QChar c : binStr) {
        // Any character other than 1 counts as a 0, so the text is not validated; an empty one
        // gives 0.
        result = result * 2 + (c == QLatin1Char('1') ? 1 : 0);
        // Tested at each digit, before the int itself could overflow. Fifteen ones give 32767 and
        // pass; one more digit is refused, and value then stays untouched.
        if (result > 32767)
            return false;
    }
    value = static_cast<qint16>(result);
    return true;
}

QString FormatByDecimals(float value, qint16 decimals)
{
    // Outside 0 to 3 decimals the value is shown as a whole number.
    const int places = decimals >= 0 && decimals <= 3 ? decimals : 0;
    // Round the value as written with a single's seven digits, not its binary neighbour.
    const double shown = QString::number(value, 'g', 7).toDouble();
    // Ties go to the even digit, so 2.5 without decimals gives 2 and 3.5 gives 4. Trailing zeros
    // are kept: 25 with one decimal reads 25.0.
    return QString::number(RoundHalfEven(shown, places), 'f', places);
}
