#include "core/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QIODevice>

#include <cmath>
#include <limits>

#include "core/AnsiCodePage.h"
#include "core/Cp1252.h"
#include "core/FileErrorText.h"
#include "core/FileText.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/LocaleNumbers.h"
#include "core/ResourceStrings.h"
#include "core/SaveFileCommit.h"
#include "core/clsToken.h"
#include "instrument/clsInstrument.h"

namespace {
const QChar kEscapedQuote(0xE000);  // stands for a doubled "'" inside a quoted text while tokenizing

// The program reads LIMITDAYS but never writes it: the line the user put in is written back as it
// stood, so that the warning window survives the program's own rewrite of the file.
QString &keptLimitDaysLine()
{
    static QString line;
    return line;
}

// A DataLocation line whose value does not read as one folder: said at start, and written back as it
// stood, so that the program never puts another folder in the place of the one the user named.
QString &unreadableDataLocationLine()
{
    static QString line;
    return line;
}

// Lines of a key that the tokenizer could not take (too long, too many values), by lineIdentity, as
// they stood; and the line the program would have written in the place of each right after reading.
// Written back as they stood unless the program's own line has changed since.
struct KeptLines {
    QMap<QString, QString> asRead;
    QMap<QString, QString> programLines;
};
KeptLines &unparsedLines()
{
    static KeptLines lines;
    return lines;
}

// Why the file at start could not be read; such a file is never written over.
QString &unreadReason()
{
    static QString reason;
    return reason;
}

// The access password is scrambled twice in pieces of this many bytes: the first pass of a piece
// then gives only ASCII letters (a byte of 255 at its last position gives 70 + 766 / 16), which
// read the same in every code page, and the second stays within single bytes (70 + 1140 / 16).
// A password of up to this many bytes is one piece, as older versions stored every password.
constexpr qsizetype kPasswordPiece = 512;
// Ends a piece: no scrambled character, those are 70 and above.
const QChar kPasswordPieceEnd(u'-');

// Each byte, plus its position, as two bytes: (s remainder 16) + 70, then s / 16 + 70.
QByteArray scrambledBytes(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size() * 2);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int s = static_cast<int>(i) + static_cast<unsigned char>(bytes.at(i));
        out.append(char(s % 16 + 70)).append(char(s / 16 + 70));
    }
    return out;
}

// The inverse; a last unpaired byte is ignored. Nothing when a pair gives no byte (a broken value).
std::optional<QByteArray> unscrambledBytes(const QByteArray &bytes)
{
    QByteArray out;
    for (qsizetype k = 0; 2 * k + 1 < bytes.size(); ++k) {
        const int a = static_cast<unsigned char>(bytes.at(2 * k));
        const int b = static_cast<unsigned char>(bytes.at(2 * k + 1));
        const int code = (b - 70) * 16 + (a - 70) % 16 - static_cast<int>(k);
        if (code < 0 || code > 255)
            return std::nullopt;
        out.append(char(code));
    }
    return out;
}

// ---- reading -------------------------------------------------------------------------------------

// What follows the key and the TABs around it.
QString valueAfterKey(const QString &line)
{
    const QChar tab(QLatin1Char('\t'));
    qsizetype i = 0;
    while (i < line.size() && line.at(i) == tab)
        ++i;
    while (i < line.size() && line.at(i) != tab)
        ++i;
    while (i < line.size() && line.at(i) == tab)
        ++i;
    return line.mid(i);
}

// The folder of a DataLocation value. A quoted text takes doubled apostrophes and may be followed by a
// comment. A plain text, as older versions wrote every folder, is taken whole, apostrophes and blanks
// included, up to a TAB that only a comment may follow; a ";" in it leaves unclear where it ends.
// Blanks alone, quoted or not, name no folder.
bool dataLocationValue(const QString &value, QString *folder)
{
    const auto onlyComment = [](const QString &rest) {
        const QString r = rest.trimmed();
        return r.isEmpty() || r.startsWith(QLatin1Char(';'));
    };
    if (value.startsWith(QLatin1Char('\''))) {
        QString text;
        for (qsizetype i = 1; i < value.size(); ++i) {
            if (value.at(i) != QLatin1Char('\'')) {
                text += value.at(i);
            } else if (i + 1 < value.size() && value.at(i + 1) == QLatin1Char('\'')) {
                text += QLatin1Char('\'');
                ++i;
            } else {
                *folder = text;
                return !text.trimmed().isEmpty() && onlyComment(value.mid(i + 1));
            }
        }
        return false;  // never closed
    }
    const qsizetype tab = value.indexOf(QLatin1Char('\t'));
    *folder = value.left(tab);
    return !folder->trimmed().isEmpty() && !folder->contains(QLatin1Char(';'))
           && (tab < 0 || onlyComment(value.mid(tab)));
}

// The DataLocation line read from its text, not from the tokens: the tokenizer would take an
// apostrophe inside a plain folder for the start of a quote and a ";" for a comment.
void readDataLocation(const QString &line)
{
    const QString value = valueAfterKey(line);
    if (value.isEmpty() || value.startsWith(QLatin1Char(';')))
        return;  // no value: the line is ignored
    QString folder;
    if (dataLocationValue(value, &folder)) {
        gDataLocation = folder;
        unreadableDataLocationLine().clear();
    } else {
        unreadableDataLocationLine() = line;
    }
}

// A number of the file: written with the decimal mark of the locale it was written under, and no
// group separators, so that a "," is a decimal mark under every locale, also after a change of locale.
float fileNumber(const QString &text, bool *ok)
{
    return ParseSingle(QString(text).replace(QLatin1Char(','), QLatin1Char('.')), ok);
}

// The upper-case keys the reader knows.
const QStringList &knownKeys()
{
    static const QStringList keys{"EXECUTE COUNT", "SERIAL LOG FILE", "FACTORY RECORD SUFFIX", "IRCOMM NUM",
        "COMM SETTINGS", "TIMEOUT", "DELAY", "RETRY", "AUTO LOAD MODE", "FONT", "GRAPH COLOR", "CALIB. RANGE",
        "DEFAULTVALUE1", "DEFAULTVALUE2", "GAS INST", "CHGGAS", "CALUNITONWAIT", "CALSPANONWAIT", "CALSPANOFFWAIT",
        "DATA SELECT", "SIZE VALUES", "PRT WIDTH", "COMPLETELY VIEW", "TREND SEARCH", "COMPLETELY READ", "QM-7T",
        "DATALOCATION", "LIMITDAYS"};
    return keys;
}

// Which setting a line holds, from its text alone: the key upper-cased, and for a channel's or a
// catalogue entry's line the numbers naming it; empty for a line of no known key.
QString lineIdentity(const QString &line)
{
    const QStringList fields = line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
    const QString key = fields.value(0).toUpper();
    if (!knownKeys().contains(key))
        return QString();
    const int numbers = key == QLatin1String("GAS INST") ? 1 : key == QLatin1String("CHGGAS") ? 2 : 0;
    QString identity = key;
    for (int i = 1; i <= numbers; ++i) {
        bool ok = false;
        const double n = fileNumber(fields.value(i), &ok);
        identity += QLatin1Char('\t') + (ok ? QString::number(std::nearbyint(n)) : fields.value(i));
    }
    return identity;
}

// Doubled quotes inside a quoted text become a placeholder so that the tokenizer keeps them.
QString markEscapedQuotes(const QString &line)
{
    QString out;
    out.reserve(line.size());
    bool inQuote = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char(';') && !inQuote) {
            out += line.mid(i);
            break;
        }
        if (c == QLatin1Char('\'')) {
            if (inQuote && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('\'')) {
                out += kEscapedQuote;
                ++i;
                continue;
            }
            inQuote = !inQuote;
        }
        out += c;
    }
    return out;
}

// The values of one line; a value the line lacks reads as empty. Any value out of its target's
// range marks the line bad, and nothing of a bad line is applied.
class Values {
public:
    explicit Values(const clsToken &t) : m_t(t) {}
    bool bad = false;

    QString text(int i) const
    {
        return i < m_t.TokenCount() ? m_t.Tokens(i).replace(kEscapedQuote, QLatin1Char('\'')) : QString();
    }
    bool word(int i) const { return text(i).toUpper() == QLatin1String("TRUE"); }
    bool isNumeric(int i) const
    {
        bool ok = false;
        fileNumber(text(i), &ok);
        return ok;
    }
    qint16 whole16(int i, qint16 fallback) { return static_cast<qint16>(whole(i, fallback, -32768, 32767)); }
    qint32 whole32(int i, qint32 fallback)
    {
        return static_cast<qint32>(whole(i, fallback, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    }
    float number(int i, float fallback)
    {
        bool ok = false;
        const float v = fileNumber(text(i), &ok);
        return ok ? v : fallback;
    }

private:
    qint64 whole(int i, qint64 fallback, qint64 lo, qint64 hi)
    {
        bool ok = false;
        const double v = static_cast<double>(fileNumber(text(i), &ok));
        if (!ok)
            return fallback;
        const double r = std::nearbyint(v);
        if (r < static_cast<double>(lo) || r > static_cast<double>(hi)) {
            bad = true;
            return fallback;
        }
        return static_cast<qint64>(r);
    }
    const clsToken &m_t;
};

float noneToNoValue(float v)
{
    return v == -1.0f ? -101.0f : v;
}

// The password line's value; false when it is broken (nothing applied).
bool readPassword(const QString &value)
{
    const std::optional<QString> password = UnscrambledPassword(value);
    if (password)
        gAccessPassword = *password;
    return password.has_value();
}

// Applies one line; false when it is bad (nothing applied).
bool applyLine(const QString &key, Values &v)
{
    clsInstrument &inst = gDefaultInstrument;
    if (key == QLatin1String("EXECUTE COUNT")) {
        const qint32 n = v.whole32(1, 0);
        if (v.bad)
            return false;
        gExecuteCount = n;
    } else if (key == QLatin1String("SERIAL LOG FILE")) {
        gKeepSerialLogs = v.text(1).toUpper() == QLatin1String("ON");
    } else if (key == QLatin1String("FACTORY RECORD SUFFIX")) {
        gFactoryRecordSuffix = v.text(1);
    } else if (key == QLatin1String("IRCOMM NUM") || key == QLatin1String("TIMEOUT") || key == QLatin1String("DELAY")
               || key == QLatin1String("RETRY") || key == QLatin1String("CALUNITONWAIT")
               || key == QLatin1String("CALSPANONWAIT") || key == QLatin1String("CALSPANOFFWAIT")
               || key == QLatin1String("LIMITDAYS")) {
        struct Target { const char *key; qint16 *value; qint16 fallback; };
        const Target targets[] = {{"IRCOMM NUM", &gCommPortNumber, 4}, {"TIMEOUT", &gCommTimeout, 3},
            {"DELAY", &gCommDelay, 100}, {"RETRY", &gCommRetry, 3}, {"CALUNITONWAIT", &gCalUnitOnWait, 120},
            {"CALSPANONWAIT", &gCalSpanOnWait, 120}, {"CALSPANOFFWAIT", &gCalSpanOffWait, 30},
            {"LIMITDAYS", &gLimitDays, 0}};
        for (const Target &t : targets) {
            if (key != QLatin1String(t.key))
                continue;
            const qint16 n = v.whole16(1, t.fallback);
            if (v.bad)
                return false;
            *t.value = n;
        }
    } else if (key == QLatin1String("COMM SETTINGS")) {
        gCommSettings = v.text(1);
    } else if (key == QLatin1String("AUTO LOAD MODE")) {
        gAutoLoad = v.word(1);
        gAutoRemoveData = v.word(2);
        gAutoTerminate = v.word(3);
    } else if (key == QLatin1String("FONT")) {
        AppFontDesc f = gAppFont;
        f.name = v.text(1);
        f.size = v.number(2, 9);
        f.bold = v.word(3);
        f.italic = v.word(4);
        f.underline = v.word(5);
        gAppFont = f;
        gAppFontCreated = true;
    } else if (key == QLatin1String("GRAPH COLOR")) {
        const qint32 fallbacks[9] = {1, 15790320, 16728128, 0, 0, 0, 0, 0, 0};
        qint32 c[9];
        for (int i = 0; i < 9; ++i)
            c[i] = v.whole32(i + 1, fallbacks[i]);
        if (v.bad)
            return false;
        gMainWindowSettings.GraphScaleColor = c[0];
        gMainWindowSettings.GraphBackColor = c[1];
        gMainWindowSettings.GraphCursorColor = c[2];
        for (int i = 0; i < 6; ++i)
            gGraphColors[i] = c[i + 3];
    } else if (key == QLatin1String("CALIB. RANGE")) {
        std::array<float, kGasChannels> r;
        for (int i = 0; i < 6; ++i)
            r[i] = static_cast<float>(v.whole32(i + 1, 0));
        if (v.bad)
            return false;
        gCalibRange = r;
    } else if (key == QLatin1String("DEFAULTVALUE1")) {
        const qint16 a = v.whole16(1, 90), b = v.whole16(2, 30), c = v.whole16(3, 1), d = v.whole16(4, 5),
                     e = v.whole16(5, 0), f = v.whole16(6, 0);
        if (v.bad)
            return false;
        inst.setCalLimit(a);
        inst.setLcdBackLight(b);
        inst.setAlarmMode(c);
        inst.setIntervals(d);
        inst.setDispCalLimit(e);
        inst.setCalCheck(f);
    } else if (key == QLatin1String("DEFAULTVALUE2")) {
        const qint16 a = v.whole16(1, 1), b = v.whole16(2, 128), c = v.whole16(3, 1), d = v.whole16(4, 0),
                     e = v.whole16(5, 1);
        if (v.bad)
            return false;
        inst.setLogOverWrite(a);
        inst.setFlowValue(b);
        inst.setAlarmO2(c);
        inst.setAutoZero(d);
        inst.setDemandZero(e);
    } else if (key == QLatin1String("GAS INST")) {
        if (!v.isNumeric(1))
            return true;  // ignored, not bad
        const qint16 n = v.whole16(1, 0);
        const int ch = n - 1;
        const qint16 points = v.whole16(5, 0);
        const qint32 color = v.whole32(15, 0);
        if (v.bad || ch < 0 || ch >= kGasChannels)
            return false;
        inst.setgasName(ch, v.text(2));
        inst.setGasEnabled(ch, v.word(3));
        gGasLocked[ch] = v.word(4);
        inst.setGasPoint(ch, points);
        inst.setGasUnit(ch, v.text(6));
        inst.setWarning(ch, v.number(7, 0));
        inst.setAlarm(ch, v.number(8, 0));
        inst.setStel(ch, noneToNoValue(v.number(9, 0)));
        inst.setTwa(ch, noneToNoValue(v.number(10, 0)));
        inst.setGasDesit(ch, v.number(11, 0));
        inst.setGasFullScale(ch, v.number(12, 0));
        inst.setAutoCalib(ch, v.number(13, 0));
        gFactAutoCal[ch] = v.number(14, 0);
        gGraphColors[ch] = color;
    } else if (key == QLatin1String("CHGGAS")) {
        if (!v.isNumeric(1) || !v.isNumeric(2))
            return true;
        const int g = v.whole16(1, 0) - 1;
        const int e = v.whole16(2, 0) - 1;
        GasCatalogEntry entry;
        entry.Name = v.text(3);
        entry.Enabled = v.word(4);
        entry.Locked = v.word(5);
        entry.Points = v.whole16(6, 0);
        entry.Unit = v.text(7);
        entry.Warning = v.number(8, 0);
        entry.Alarm = v.number(9, 0);
        entry.STEL = noneToNoValue(v.number(10, 0));
        entry.TWA = noneToNoValue(v.number(11, 0));
        entry.Digit = v.number(12, 0);
        entry.FullScale = v.number(13, 0);
        entry.AutoCal = v.number(14, 0);
        if (v.bad || g < 0 || g >= kGasChannels || e < 0 || e >= kCatalogEntries)
            return false;
        gGasCatalog[g][e] = entry;
    } else if (key == QLatin1String("DATA SELECT")) {
        gMainWindowSettings.DataSelect = {v.word(1), v.word(2), v.word(3)};
    } else if (key == QLatin1String("SIZE VALUES")) {
        const qint16 state = v.whole16(1, 1);
        if (v.bad)
            return false;
        gMainWindowSettings.WindowState = state;
        gMainWindowSettings.Width = v.number(2, 7680);
        gMainWindowSettings.Height = v.number(3, 5760);
    } else if (key == QLatin1String("PRT WIDTH")) {
        gPrintLineWidths = {v.number(1, 1), v.number(2, 1)};
    } else if (key == QLatin1String("COMPLETELY VIEW")) {
        gCompletelyView = v.word(1);
    } else if (key == QLatin1String("TREND SEARCH")) {
        const qint16 before = v.whole16(1, 0), after = v.whole16(2, 0);
        if (v.bad)
            return false;
        gTrendSearchBefore = before;
        gTrendSearchAfter = after;
    } else if (key == QLatin1String("COMPLETELY READ")) {
        gCompletelyRead = v.word(1);
    } else if (key == QLatin1String("QM-7T")) {
        return readPassword(v.text(1));
    }
    return true;
}

// ---- writing -------------------------------------------------------------------------------------

// A CR or LF would end the line, and the reader refuses a file that holds a NUL: a text (the suffix,
// typed or pasted into its box, can hold them) is written without them.
QString lineText(const QString &text)
{
    return QString(text).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QChar(0));
}

QString quoted(const QString &text)
{
    return QLatin1Char('\'') + lineText(text).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
}

// Plain text, quoted only when it holds a character the reader would take apart.
QString plain(const QString &value)
{
    const QString text = lineText(value);
    const bool special = text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char(';'))
                         || text.contains(QLatin1Char('\'')) || text.startsWith(QLatin1Char(' '))
                         || text.endsWith(QLatin1Char(' '));
    return special ? quoted(text) : text;
}

// A number with the decimal mark of the user's locale, as the program's other files write it.
QString withFileMark(QString dotted)
{
    return dotted.replace(QLatin1Char('.'), PlainDecimalMark());
}

QString num(float v)
{
    return withFileMark(SingleToText(v));
}

QString whole(qint64 v)
{
    return QString::number(v);
}

QString word(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

QString upperWord(bool b)
{
    return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

QString fontSize(double size)
{
    QString t = QString::number(size, 'f', 4);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return withFileMark(t);
}

// "None" is written as -1, as the reader takes -1 back to -101.
float noValueToNone(float v)
{
    return v == -101.0f ? -1.0f : v;
}

QString keyLine(const QString &key, const QStringList &values)
{
    return key + QLatin1Char('\t') + values.join(QLatin1Char('\t'));
}

QStringList settingsLines()
{
    const clsInstrument &inst = gDefaultInstrument;
    QStringList l;
    l << ";" << ";            QM-7T Data logger program"
      << ";      Last update = " + FormatFileDate(QDateTime::currentDateTime()) << ";         Delimiter is tab,comma(,) character"
      << ";           This file is changed set menu" << ";"
      << "; Written by the program at exit: edit it only while the program is closed." << ";" << "";
    l << keyLine("Execute Count", {whole(qint64(gExecuteCount) + 1)})
      << keyLine("Serial Log File", {gKeepSerialLogs ? "ON" : "OFF"})
      << keyLine("Factory Record Suffix", {plain(gFactoryRecordSuffix)})
      << keyLine("IrCOMM Num", {whole(gCommPortNumber)}) << keyLine("COMM Settings", {plain(gCommSettings)})
      << keyLine("Timeout", {whole(gCommTimeout ? gCommTimeout : 3)})
      << keyLine("Delay", {whole(gCommDelay ? gCommDelay : 100)})
      << keyLine("Retry", {whole(gCommRetry ? gCommRetry : 3)});
    l << "" << ";" << "; Formats = Autoload enable, Auto remove data enable" << ";"
      << keyLine("Auto Load Mode", {word(gAutoLoad), word(gAutoRemoveData), word(gAutoTerminate)});
    l << "" << ";" << "; Formats = Name , Size , Bold , Italic , Underline (Font setting)" << ";"
      << keyLine("Font", {quoted(gAppFont.name), fontSize(gAppFont.size), word(gAppFont.bold), word(gAppFont.italic),
                          word(gAppFont.underline)});
    QStringList colors{whole(gMainWindowSettings.GraphScaleColor), whole(gMainWindowSettings.GraphBackColor),
                       whole(gMainWindowSettings.GraphCursorColor)};
    for (qint32 c : gGraphColors)
        colors << whole(c);
    l << "" << ";" << "; Formats = Scale , Back , Cursor (RGB) (Color datas), Gas1, Gas2, Gas3, Gas4, Gas5, Gas6" << ";"
      << keyLine("Graph Color", colors);
    QStringList ranges;
    for (float r : gCalibRange)
        ranges << num(r);
    l << "" << ";" << "; Formats = Gas1...Gas6 (Calibration Range ... Serial Value Format)" << ";"
      << keyLine("Calib. Range", ranges);
    l << "" << ";" << "; Gas Instrument Information." << ";"
      << "; CalibLimit, BackLightTime, AlarmPattern, IntervalCycle, Cal Disp,  Cal Proc"
      << keyLine("DefaultValue1", {whole(inst.CalLimit()), whole(inst.LcdBackLight()), whole(inst.AlarmMode()),
                                   whole(inst.Intervals()), whole(inst.DispCalLimit()), whole(inst.CalCheck())});
    l << "; Overwrite, FlowDA, Oxy alarm type, Auto Zero, Demand Zero, Enabled UserPassword"
      << keyLine("DefaultValue2", {whole(inst.LogOverWrite()), whole(inst.FlowValue()), whole(inst.AlarmO2()),
                                   whole(inst.AutoZero()), whole(inst.DemandZero())});
    l << ";" << "; Gas Instrument Information."
      << "; Format = No , Name , Enabled , Locked , Points , Unit , Warning , Alarm , STEL , TWA , Digit , FullSacle , "
         "AutoCal ,  Fact AutoCal. , GraphColor"
      << ";";
    for (int ch = 0; ch < 5; ++ch)
        l << keyLine("Gas Inst", {whole(ch + 1), quoted(inst.gasName(ch)), upperWord(inst.GasEnabled(ch)),
                                  word(gGasLocked[ch]), whole(inst.GasPoint(ch)), quoted(inst.GasUnit(ch)),
                                  num(inst.Warning(ch)), num(inst.Alarm(ch)), num(noValueToNone(inst.Stel(ch))),
                                  num(noValueToNone(inst.Twa(ch))), num(inst.GasDesit(ch)), num(inst.GasFullScale(ch)),
                                  num(inst.AutoCalib(ch)), num(gFactAutoCal[ch]), whole(gGraphColors[ch])});
    l << "" << ";" << ";Changed Gas Lists"
      << "; Format = GasNo , No , Name , Enabled , Locked , Points , Unit , Warning , Alarm , STEL , TWA , Digit , "
         "FullSacle , AutoCal"
      << ";";
    for (int g = 0; g < 5; ++g) {
        l << "; GasNo " + whole(g + 1);
        for (int e = 0; e < 8; ++e) {
            const GasCatalogEntry &c = gGasCatalog[g][e];
            l << keyLine("ChgGas", {whole(g + 1), whole(e + 1), quoted(c.Name), upperWord(c.Enabled), word(c.Locked),
                                    whole(c.Points), quoted(c.Unit), num(c.Warning), num(c.Alarm),
                                    num(noValueToNone(c.STEL)), num(noValueToNone(c.TWA)), num(c.Digit),
                                    num(c.FullScale), num(c.AutoCal)});
        }
    }
    l << ";" << "; Calibration Timer 1 : Cal.Unit On After Zero Calib, Bitween wait time."
      << keyLine("CalUnitOnWait", {whole(gCalUnitOnWait)})
      << "; Calibration Timer 2 : Span Gas valve On To Span Calib, Bitween wait time."
      << keyLine("CalSpanOnWait", {whole(gCalSpanOnWait)})
      << "; Calibration Timer 3 : Span valve Off After Cal.Unit Off, Bitween wait time."
      << keyLine("CalSpanOffWait", {whole(gCalSpanOffWait)});
    const auto &sel = gMainWindowSettings.DataSelect;
    l << "" << "; " << "; Format = SerialNo,StationID,UserID"
      << keyLine("Data Select", {word(sel[0]), word(sel[1]), word(sel[2])});
    l << "" << ";" << "; Formats = Form status , Form width , Form height (Twips value)" << ";"
      << keyLine("Size Values", {whole(gMainWindowSettings.WindowState), num(gMainWindowSettings.Width),
                                 num(gMainWindowSettings.Height)});
    l << "" << ";" << "; Formats = Printing Data Line Width, Printing Scale Line Width" << ";"
      << keyLine("Prt Width", {num(gPrintLineWidths[0]), num(gPrintLineWidths[1])});
    l << "" << ";" << "; Format = True or False" << ";" << keyLine("Completely View", {word(gCompletelyView)});
    l << "" << ";" << "; ; Format = Before Event , After Event" << ";"
      << keyLine("Trend Search", {whole(gTrendSearchBefore), whole(gTrendSearchAfter)});
    l << "" << ";" << keyLine("Completely Read", {word(gCompletelyRead)});
    l << ";" << keyLine("QM-7T", {ScrambledPassword(gAccessPassword)});
    l << ";";
    // A line break (LF or CR) cannot stand in a line: only the program folder, the default, can hold
    // one, and a key without a value leaves the default to the next start. A line not read stays as it
    // was.
    if (!unreadableDataLocationLine().isEmpty())
        l << unreadableDataLocationLine();
    else if (gDataLocation.contains(QLatin1Char('\n')) || gDataLocation.contains(QLatin1Char('\r')))
        l << QStringLiteral("DataLocation");
    else
        l << keyLine("DataLocation", {plain(gDataLocation)});
    if (!keptLimitDaysLine().isEmpty())
        l << keptLimitDaysLine();
    return l;
}

// The lines of the file as the program writes it, a line it could not read kept as it stood.
QStringList fileLines()
{
    QStringList lines = settingsLines();
    const KeptLines &unparsed = unparsedLines();
    if (unparsed.programLines.isEmpty())
        return lines;
    for (QString &line : lines) {
        const QString identity = lineIdentity(line);
        if (unparsed.programLines.contains(identity) && unparsed.programLines.value(identity) == line)
            line = unparsed.asRead.value(identity);
    }
    return lines;
}

// What the last reading kept of the file, forgotten before the next.
void forgetFileLines()
{
    unreadReason().clear();
    keptLimitDaysLine().clear();
    unreadableDataLocationLine().clear();
    unparsedLines() = KeptLines();
}

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}
}  // namespace

QString SettingsFilePath()
{
    return QDir(gStartFolder).filePath(QStringLiteral("QM7T.ini"));
}

bool ReadSettingsBytes(const QByteArray &bytes)
{
    forgetFileLines();
    // A file that does not decode whole is not taken in part: it is said, and kept as it stands.
    const std::optional<QString> text = DecodeFileText(bytes);
    if (!text) {
        unreadReason() = UndecodedFileText();
        return false;
    }

    clsToken token;
    token.ClearComments();
    token.ClearDelimiters();
    token.ClearStrings();
    token.AddComments(QStringLiteral(";"));
    token.AddDelimiters(QStringLiteral("\t"));
    token.AddStrings(QStringLiteral("'"));

    KeptLines &unparsed = unparsedLines();
    for (const QString &line : TextLines(*text)) {
        // A line the tokenizer cannot take (too long, too many values) is passed over alone, and kept
        // as it stands; the folder is read from the text, so a DataLocation line is judged as any other.
        const bool parsed = token.setSource(markEscapedQuotes(line));
        QString key;
        if (!parsed)
            key = line.section(QLatin1Char('\t'), 0, 0, QString::SectionSkipEmpty).toUpper();
        else if (token.TokenCount() >= 1)
            key = token.Tokens(0).toUpper();
        if (key == QLatin1String("DATALOCATION")) {
            readDataLocation(line);
            continue;
        }
        // A long password gives a line longer than the tokenizer takes: its value holds no TAB, ";"
        // or "'", so it is the text up to the next TAB.
        if (!parsed && key == QLatin1String("QM-7T")) {
            readPassword(valueAfterKey(line).section(QLatin1Char('\t'), 0, 0));
            continue;
        }
        if (key == QLatin1String("LIMITDAYS") && (!parsed || token.TokenCount() >= 2))
            keptLimitDaysLine() = line;
        if (!parsed) {
            if (const QString identity = lineIdentity(line); !identity.isEmpty())
                unparsed.asRead.insert(identity, line);
            continue;
        }
        if (token.TokenCount() < 2)
            continue;
        unparsed.asRead.remove(lineIdentity(line));  // the later line wins
        Values values(token);
        applyLine(key, values);
    }
    if (!unparsed.asRead.isEmpty())
        for (const QString &line : settingsLines())
            if (const QString identity = lineIdentity(line); unparsed.asRead.contains(identity))
                unparsed.programLines.insert(identity, line);
    return true;
}

bool ReadSettingsFile(QString *error)
{
    QFile file(SettingsFilePath());
    forgetFileLines();
    if (!file.exists())
        return true;
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (file.error() != QFileDevice::NoError) {
        unreadReason() = FileErrorText(file);
        return fail(error, unreadReason());
    }
    return ReadSettingsBytes(bytes) || fail(error, unreadReason());
}

QString UnreadSettingsFile()
{
    return unreadReason();
}

QString UnreadableDataLocation()
{
    return valueAfterKey(unreadableDataLocationLine());
}

bool WriteSettingsFile(QString *error)
{
    if (!unreadReason().isEmpty())
        return true;  // left as it is: its settings were never read

    const QString text = fileLines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const QByteArray bytes = FileTextBytes(text);
    QString failure;
    const auto write = [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); };
    return WriteFileWhole(SettingsFilePath(), write, &failure) || fail(error, failure);
}

QString ScrambleText(const QString &text)
{
    return DecodeCp1252(scrambledBytes(FileTextBytes(text)));
}

QString UnscrambleText(const QString &text, bool *ok)
{
    const std::optional<QByteArray> bytes = unscrambledBytes(EncodeCp1252(text));
    if (ok)
        *ok = bytes.has_value();
    return bytes ? DecodeKeptText(*bytes) : QString();
}

QString ScrambledPassword(const QString &password)
{
    const QByteArray bytes = FileTextBytes(password);
    QStringList pieces;
    for (qsizetype at = 0; at < bytes.size(); at += kPasswordPiece)
        pieces << ScrambleText(QString::fromLatin1(scrambledBytes(bytes.mid(at, kPasswordPiece))));
    return pieces.join(kPasswordPieceEnd);
}

std::optional<QString> UnscrambledPassword(const QString &stored)
{
    QByteArray bytes;
    for (const QString &piece : stored.split(kPasswordPieceEnd)) {
        bool ok = false;
        const QString once = UnscrambleText(piece, &ok);
        const std::optional<QByteArray> twice = unscrambledBytes(EncodeCp1252(once));
        if (!ok || !twice)
            return std::nullopt;
        bytes += *twice;
    }
    if (bytes.isEmpty())
        return std::nullopt;  // no password: the one in force stays
    return DecodeKeptText(bytes);
}
