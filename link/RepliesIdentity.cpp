// Identity, version and clock replies.
#include "core/VbText.h"
#include "instrument/clsInstrument.h"
#include "link/InstrumentReplies.h"
#include "link/LinkFrames.h"

namespace {
using Setter = void (clsInstrument::*)(const QString &);
using Getter = QString (clsInstrument::*)() const;
using FlagSetter = void (clsInstrument::*)(bool);

// A trimmed text stored and its flag lowered; the write reply confirms when the trimmed echo matches.
void addTrimmedText(InstrumentReplies &r, const char *read, const char *write, Getter get, Setter set, FlagSetter clear)
{
    // The member pointers are captured by value, so the handler does not depend on this function's
    // arguments after it returns.
    r.add(read, [set, clear](ReplyCall &c) {
        (c.inst().*set)(TrimBlanks(c.Fields[0]));
        (c.inst().*clear)(false);
        return true;
    });
    // A null write code means that no write handler is registered, and the getter then goes
    // unused. Both sides are trimmed, so padding in the echo does not matter.
    if (write)
        r.add(write, [get](ReplyCall &c) { return TrimBlanks(c.Fields[0]) == TrimBlanks((c.inst().*get)()); });
}

// A text stored as received, optionally only when it reads as a hexadecimal number.
void addPlainText(InstrumentReplies &r, const char *read, Setter set, bool hexOnly)
{
    r.add(read, [set, hexOnly](ReplyCall &c) {
        // Tested before the store, so a rejected text leaves the old one in place. An accepted one
        // is kept as text, not converted.
        if (hexOnly && !ReplyFields::isHex(c.Fields[0]))
            return false;
        (c.inst().*set)(c.Fields[0]);
        return true;
    });
}

bool clockRead(ReplyCall &c)
{
    const QString f = c.Fields[0];
    // Six two-digit parts: year, month, day, hour, minute, second.
    if (f.size() != 12)
        return false;
    bool ok = true;
    int parts[6];
    // Stops at the first bad part. The later parts are then unset, which does no harm because they
    // are read only while ok is true.
    for (int i = 0; i < 6 && ok; ++i) {
        const QString p = f.mid(2 * i, 2);
        // Both characters are tested because toInt alone would also take a sign or a blank, as in
        // "+5".
        ok = p.at(0).isDigit() && p.at(1).isDigit();
        parts[i] = p.toInt();
    }
    // Year digits 07 become 2007. ok is handed on to fromParts, so the one test below covers both
    // non-digits and parts that form no date.
    const VbDate d = ok ? VbDate::fromParts(2000 + parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], &ok)
                        : VbDate();
    if (!ok) {
        // A bad clock reply stores no date but records the failing code. The field is logged
        // through PrintableText, so control characters in it cannot break the log line.
        c.inst().setFailLine(QStringLiteral("HC,R"));
        c.log(QStringLiteral("<<< improper date at HC >>> ") + PrintableText(f));
        return false;
    }
    c.inst().setSysDate(d);
    // The offset is computer time minus instrument time, kept as a date counted from the default
    // VbDate: an instrument 90 seconds behind gives plus 90 seconds.
    c.inst().setSysDateOffset(VbDate().addSeconds(d.secondsTo(VbDate::now())));
    return true;
}
}  // namespace

void AddIdentityReplies(InstrumentReplies &r)
{
    // Written out rather than passed to addTrimmedText, because reading the serial number also
    // sets the bump function to 1.
    r.add("IN,R", [](ReplyCall &c) {
        c.inst().setSerialNo(TrimBlanks(c.Fields[0]));
        c.inst().setBumpFunction(1);
        c.inst().setChange_SerialNo(false);
        return true;
    });
    r.add("IN,W", [](ReplyCall &c) { return TrimBlanks(c.Fields[0]) == TrimBlanks(c.inst().SerialNo()); });
    addTrimmedText(r, "HN,R", "HN,W", &clsInstrument::DummySerial, &clsInstrument::setDummySerial,
                   &clsInstrument::setChange_DummySerial);
    // No write code is given, so only the read reply is handled.
    addTrimmedText(r, "WG,R", nullptr, &clsInstrument::IRDummySerial, &clsInstrument::setIRDummySerial,
                   &clsInstrument::setChange_IRDummySerial);
    addTrimmedText(r, "BS,R", "BS,W", &clsInstrument::SpecNo, &clsInstrument::setSpecNo,
                   &clsInstrument::setChange_SpecNo);
    r.add("VP,R", [](ReplyCall &c) {
        // Text that is no number is rejected before the conversion, and the stored ROM number
        // stays.
        if (!ReplyFields::isNumber(c.Fields[0]))
            return false;
        c.inst().setRomNumber(ReplyFields::toDec32(c.Fields[0]));
        return true;
    });
    addPlainText(r, "VS,R", &clsInstrument::setSUM, true);
    addPlainText(r, "VQ,R", &clsInstrument::setSUBRomNumber, false);
    addPlainText(r, "VT,R", &clsInstrument::setSUBSUM, true);
    addPlainText(r, "IV,R", &clsInstrument::setIRRomNumber, false);
    addPlainText(r, "FQ,R", &clsInstrument::setIRSUM, false);
    addPlainText(r, "VN,R", &clsInstrument::setVN, false);
    r.add("UJ,R", [](ReplyCall &c) {
        const QString f = c.Fields[0];
        // The match is exact, without trimming: "1" passes, while "01" or "1 " is rejected and
        // leaves type and flag alone.
        if (f != QLatin1String("0") && f != QLatin1String("1"))
            return false;
        c.inst().setSpecType(f);
        c.inst().setChange_SpecType(false);
        return true;
    });
    r.add("UJ,W", [](ReplyCall &c) { return c.Fields[0] == c.inst().SpecType(); });
    r.add("HC,R", clockRead);
    // The clock write is confirmed only by a reply that repeats what was sent; anything else is
    // logged as a response error.
    r.add("HC,W", [](ReplyCall &c) {
        if (c.repeatsSent())
            return true;
        c.log(ReplyLog::ResponseError);
        return false;
    });
}
