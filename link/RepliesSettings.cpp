// Instrument settings replies: one row per two-letter code, the read reply and its write echo.
#include "core/VbText.h"
#include "instrument/clsInstrument.h"
#include "link/InstrumentReplies.h"

namespace {
using I = clsInstrument;

// How a field's text becomes an int. Dec rounds decimal text into 16 bits, Hex reads 16-bit two's
// complement ("FFFF" gives -1), Hex32 does the same over 32 bits, and Flag looks only at a leading
// "1". Text fields bypass convert and go to setText as they stand.
enum class Conv { Dec, Hex, Hex32, Flag, Text };
// What must hold before a row is stored. Num and Hex look at the first field alone, so later
// fields can still throw while they are converted; Count wants the exact number of fields and
// looks at no content.
enum class Test { None, Num, Hex, Count };
// What readReply does when the Test fails: Accept returns true with nothing stored, StoreMinusOne
// puts -1 in the first member and returns true, and FormatError rejects like Reject but logs
// first.
enum class OnFail { Reject, Accept, StoreMinusOne, FormatError };
// How the echo of a write is judged. Any takes it unseen, the Eq checks compare its first field
// with the value the instrument object holds, and None keeps the row from getting a write handler
// at all.
enum class Check { None, Any, DecEq, HexEq, NumHexEq, OneZero, Hex32Eq, Password };

// One stored field: its conversion and the member's accessors (int or text) and flag.
struct Field {
    Conv conv;
    int (I::*get)() const = nullptr;
    void (I::*set)(const int &) = nullptr;
    void (I::*clear)(bool) = nullptr;  // null: the flag stays raised
    QString (I::*getText)() const = nullptr;
    void (I::*setText)(const QString &) = nullptr;
};

// Leaves the text accessors null, so conv must not be Text here: readReply would then call a null
// setText.
Field num(Conv conv, int (I::*get)() const, void (I::*set)(const int &), void (I::*clear)(bool))
{
    return Field{conv, get, set, clear};
}
// The int accessors stay null. Checks that compare, and StoreMinusOne, use the int accessors of a
// row's first field, so a text field belongs in a later place.
Field text(QString (I::*get)() const, void (I::*set)(const QString &), void (I::*clear)(bool))
{
    return Field{Conv::Text, nullptr, nullptr, clear, get, set};
}

// The flag is named apart from the member because several members may share one: the B0 row stores
// Stealth and StealthMoter and clears setChange_Stealth for both.
#define INT_FIELD(conv, m, flag) num(Conv::conv, &I::m, &I::set##m, &I::setChange_##flag)

struct Row {
    const char *code;  // two letters
    // Entry i takes field i of the reply, so the order here is the order on the line.
    std::vector<Field> fields;
    Test test;
    int count = 0;  // fields that Test::Count asks for
    OnFail fail = OnFail::Reject;
    Check check = Check::Any;
    // With 0 the mark is set before the first conversion and stands even if that one throws; -1
    // matches no count, so readReply leaves Accepted alone.
    int acceptedAfter = -1;  // the reply counts as accepted once this many fields are stored
};

// The result is 16 bits wide except for Hex32. Whatever does not convert leaves as
// ReplyConversionError, which readReply lets through to its caller.
int convert(Conv conv, const QString &f)
{
    switch (conv) {
    case Conv::Dec:
        return ReplyFields::toDec(f);
    case Conv::Hex:
        return ReplyFields::toHex(f);
    case Conv::Hex32:
        return ReplyFields::toHex32(f);
    case Conv::Flag:
        return ReplyFields::toFlag(f);
    case Conv::Text:
        break;
    }
    // Reached for Conv::Text, which has no int value; readReply branches off before calling
    // convert for such a field.
    throw ReplyConversionError();
}

// A reply without fields gives "" for f[0], which is neither a number nor hex, so Num and Hex turn
// it down. A row with Test::None goes on to the conversions, where "" throws for Dec and Hex.
bool passes(Test test, const ReplyFields &f, int count)
{
    switch (test) {
    case Test::None:
        return true;
    case Test::Num:
        return ReplyFields::isNumber(f[0]);
    case Test::Hex:
        return ReplyFields::isHex(f[0]);
    case Test::Count:
        return f.count() == count;
    }
    return false;
}

// Tests the reply, then stores its fields in row order, lowering each member's change flag as soon
// as that member is stored. A false return means the test failed; a field that does not convert
// leaves by exception instead.
bool readReply(const Row &row, ReplyCall &c)
{
    clsInstrument &r = c.inst();
    if (!passes(row.test, c.Fields, row.count)) {
        switch (row.fail) {
        case OnFail::Reject:
            return false;
        case OnFail::Accept:
            return true;
        // Both accessors are called without a null test, so a row with this choice needs an int
        // first field that has a flag.
        case OnFail::StoreMinusOne:
            (r.*row.fields[0].set)(-1);
            (r.*row.fields[0].clear)(false);
            return true;
        case OnFail::FormatError:
            c.log(ReplyLog::FormatError);
            return false;
        }
    }
    // Has to come before the loop: the AN row has no test, and its first conversion may already
    // throw.
    if (row.acceptedAfter == 0)
        c.Accepted = true;
    // There is no rollback. For MR, "1E,1,x,0" passes the count of 4, stores 30 and 1 with their
    // flags cleared, then throws at "x"; the last two members and their flags stay as they were.
    for (size_t i = 0; i < row.fields.size(); ++i) {
        const Field &fd = row.fields[i];
        if (fd.conv == Conv::Text)
            (r.*fd.setText)(c.Fields[int(i)]);
        else
            (r.*fd.set)(convert(fd.conv, c.Fields[int(i)]));
        // The second field of XB has no flag of its own, so nothing is cleared for it.
        if (fd.clear)
            (r.*fd.clear)(false);
        // Index i has just been stored, which makes i + 1 fields; with acceptedAfter 1 the mark
        // follows the flag of MP or MO and precedes the password.
        if (row.acceptedAfter == int(i) + 1)
            c.Accepted = true;
    }
    return true;
}

// Compares text, not numbers: a member of 0 expects "0" and any other value expects "1". A field
// "01" is a number but matches neither.
bool oneZero(const QString &f, int member)
{
    return TrimBlanks(f) == QLatin1String(member != 0 ? "1" : "0");
}

// Compares the echo with the member's present value and stores nothing, so neither the member nor
// its change flag is altered by a write reply.
bool writeReply(const Row &row, ReplyCall &c)
{
    const QString f0 = c.Fields[0];
    const clsInstrument &r = c.inst();
    const Field &fd = row.fields[0];
    switch (row.check) {
    case Check::None:
        return false;
    case Check::Any:
        return true;
    // isNumber keeps plain text from reaching toDec, but a number beyond 16 bits, such as "40000",
    // still throws rather than returning false.
    case Check::DecEq:
        return ReplyFields::isNumber(f0) && ReplyFields::toDec(f0) == (r.*fd.get)();
    case Check::HexEq:
        return ReplyFields::isHex(f0) && ReplyFields::toHex(f0) == (r.*fd.get)();
    // The field has to look like a decimal number, yet its digits are read as hex, in step with
    // the Conv::Hex of these rows: "10" matches a member holding 16, and "1A" is turned down.
    case Check::NumHexEq:
        return ReplyFields::isNumber(f0) && ReplyFields::toHex(f0) == (r.*fd.get)();
    case Check::Hex32Eq:
        return ReplyFields::isHex(f0) && ReplyFields::toHex32(f0) == (r.*fd.get)();
    // Uses the row's own test again, because the rows with this check differ: PG asks for hex, the
    // others for a number.
    case Check::OneZero:
        return passes(row.test, c.Fields, row.count) && oneZero(f0, (r.*fd.get)());
    // The flag must match as "1" or "0" and the trimmed texts must be equal. getText of the second
    // entry is called untested, so the row needs a text field there.
    case Check::Password:
        return ReplyFields::isNumber(f0) && oneZero(f0, (r.*fd.get)())
               && TrimBlanks(c.Fields[1]) == TrimBlanks((r.*row.fields[1].getText)());
    }
    return false;
}

// The handlers made in AddSettingReplies hold references into this table, so it has to be static
// and must not be changed or moved once they are registered.
const std::vector<Row> &rows()
{
    // Columns follow Row: code, fields, test, count, failure, check, acceptedAfter. For SC, a read
    // reply "1F" passes the hex test and stores 31; a write echo "1F" is then good as long as
    // CalLimit still holds 31.
    static const std::vector<Row> table{
        {"AP", {INT_FIELD(Dec, AlarmMode, AlarmMode)}, Test::Num, 0, OnFail::Reject, Check::DecEq},
        {"SC", {INT_FIELD(Hex, CalLimit, CalLimit)}, Test::Hex, 0, OnFail::Reject, Check::HexEq},
        {"XP", {num(Conv::Dec, &I::Intervals, &I::setIntervals, &I::setChange_Interval)}, Test::Num, 0, OnFail::Reject,
         Check::DecEq},
        {"SD", {INT_FIELD(Dec, DispCalLimit, DispCalLimit)}, Test::Num, 0, OnFail::Reject, Check::OneZero},
        {"SM", {INT_FIELD(Dec, CalCheck, CalCheck)}, Test::Num, 0, OnFail::Reject, Check::DecEq},
        {"AB", {INT_FIELD(Dec, ABdata, ABdata)}, Test::Num, 0, OnFail::Reject, Check::DecEq},
        {"XW", {INT_FIELD(Dec, LogOverWrite, LogOverWrite)}, Test::Num, 0, OnFail::Reject, Check::DecEq},
        {"XT", {INT_FIELD(Hex, LcdBackLight, LcdBackLight)}, Test::Hex, 0, OnFail::Reject, Check::HexEq},
        {"GT", {INT_FIELD(Hex, LongLife, LongLife)}, Test::Hex, 0, OnFail::Reject, Check::HexEq},
        {"LJ", {INT_FIELD(Hex, LELType, LELType)}, Test::Hex, 0, OnFail::Reject, Check::HexEq},
        {"AM", {INT_FIELD(Hex, AM, AM)}, Test::Hex, 0, OnFail::Reject, Check::HexEq},
        {"B0", {INT_FIELD(Hex, Stealth, Stealth), INT_FIELD(Hex, StealthMoter, Stealth)}, Test::Hex, 0, OnFail::Reject,
         Check::HexEq},
        {"U0", {INT_FIELD(Hex, BLE, BLE)}, Test::Hex, 0, OnFail::Reject, Check::HexEq},
        {"O4", {INT_FIELD(Hex, BLEsuspendON, BLEsuspendON)}, Test::Hex, 0, OnFail::Accept, Check::HexEq},
        {"U7", {INT_FIELD(Hex, IrDAany, IrDAany)}, Test::Hex, 0, OnFail::Reject, Check::HexEq},
        {"U5", {INT_FIELD(Hex, LCDInverse, LCDInverse)}, Test::Hex, 0, OnFail::Reject, Check::HexEq},
        {"AT", {INT_FIELD(Dec, AlarmO2, AlarmO2)}, Test::Num, 0, OnFail::Reject, Check::DecEq},
        {"SJ", {INT_FIELD(Flag, AutoZero, AutoZero)}, Test::Num, 0, OnFail::Reject, Check::OneZero},
        {"SG", {INT_FIELD(Flag, DemandZero, DemandZero)}, Test::Num, 0, OnFail::Reject, Check::OneZero},
        {"MP",
         {INT_FIELD(Flag, UseMaintePassword, UseMaintePassword),
          text(&I::MaintePassword, &I::setMaintePassword, &I::setChange_MaintePassword)},
         Test::Num, 0, OnFail::Reject, Check::Password, 1},
        {"PG", {INT_FIELD(Flag, PasswordProtect, PasswordProtect)}, Test::Hex, 0, OnFail::Reject, Check::OneZero},
        {"BJ", {INT_FIELD(Flag, DispBumpLimit, DispBumpLimit)}, Test::Num, 0, OnFail::Accept, Check::OneZero},
        {"BK", {INT_FIELD(Hex, BumpLimit, BumpLimit)}, Test::Hex, 0, OnFail::Accept, Check::HexEq},
        {"BL", {INT_FIELD(Dec, BumpCheck, BumpCheck)}, Test::Num, 0, OnFail::Accept, Check::DecEq},
        {"BU",
         {INT_FIELD(Hex, BumpTime, BumpTime), INT_FIELD(Hex, BumpThreshold, BumpThreshold),
          INT_FIELD(Hex, BumpFailCalTime, BumpFailCalTime), INT_FIELD(Dec, BumpFailAfter, BumpFailAfter)},
         Test::Count, 4, OnFail::Reject, Check::Any},
        {"XB",
         {INT_FIELD(Hex, Confirmation, Confirmation),
          num(Conv::Hex, &I::ConfirmationTime, &I::setConfirmationTime, nullptr)},
         Test::Hex, 0, OnFail::Reject, Check::HexEq},
        {"PN", {INT_FIELD(Hex, SpanAllowance, SpanAllowance)}, Test::Hex, 0, OnFail::Reject, Check::HexEq},
        {"PM", {INT_FIELD(Hex, BumpFailBehavior, BumpFailBehavior)}, Test::Hex, 0, OnFail::Reject, Check::HexEq},
        {"RA", {INT_FIELD(Hex, RA, RA)}, Test::Hex, 0, OnFail::Accept, Check::HexEq},
        {"AF", {INT_FIELD(Dec, AlarmOnOff, AlarmOnOff)}, Test::Num, 0, OnFail::Reject, Check::DecEq},
        {"XL", {INT_FIELD(Dec, LunchBreak, LunchBreak)}, Test::Num, 0, OnFail::Reject, Check::DecEq},
        {"U8", {INT_FIELD(Hex, SettingAtDispOnOff, SettingAtDispOnOff)}, Test::Num, 0, OnFail::Reject,
         Check::NumHexEq},
        {"XI", {INT_FIELD(Hex, DispID, DispID)}, Test::Num, 0, OnFail::Reject, Check::NumHexEq},
        {"BW", {INT_FIELD(Dec, BumpCheckALL, BumpCheckALL)}, Test::Num, 0, OnFail::StoreMinusOne, Check::Any},
        {"SW", {INT_FIELD(Dec, CalCheckALL, CalCheckALL)}, Test::Num, 0, OnFail::StoreMinusOne, Check::Any},
        {"CP", {INT_FIELD(Hex32, FlowLevel, FlowLevel)}, Test::Hex, 0, OnFail::Reject, Check::Hex32Eq},
        {"MR",
         {INT_FIELD(Hex, MainteDays, MainteDays), INT_FIELD(Dec, MainteDisp, MainteDisp),
          INT_FIELD(Dec, MainteAct, MainteAct), INT_FIELD(Dec, MainteCheck, MainteCheck)},
         Test::Count, 4, OnFail::FormatError, Check::Any},
        {"UL", {INT_FIELD(Hex, LcdContrast, LcdContrast)}, Test::Hex, 0, OnFail::Reject, Check::HexEq},
        {"MO",
         {INT_FIELD(Flag, UseUserPassword, UseUserPassword),
          text(&I::UserPassword2, &I::setUserPassword2, &I::setChange_UserPassword2)},
         Test::Num, 0, OnFail::Reject, Check::Any, 1},
        {"KL", {INT_FIELD(Dec, Inverse, Inverse)}, Test::Num, 0, OnFail::Reject, Check::Any},
        {"XD", {INT_FIELD(Dec, RemainTimeDisp, RemainTimeDisp)}, Test::None, 0, OnFail::Reject, Check::Any},
        {"JZ", {INT_FIELD(Dec, KeySound, KeySound)}, Test::None, 0, OnFail::Reject, Check::Any},
        {"AN",
         {INT_FIELD(Dec, Panic, Panic), INT_FIELD(Dec, ManDown, ManDown), INT_FIELD(Hex, ManDown1, ManDown1),
          INT_FIELD(Hex, ManDown2, ManDown2), INT_FIELD(Hex, ManDown3, ManDown3)},
         Test::None, 0, OnFail::Reject, Check::Any, 0},
        {"UW", {INT_FIELD(Dec, DateDispType, DateDispType)}, Test::None, 0, OnFail::Reject, Check::Any},
        {"HF", {INT_FIELD(Hex, pressOffset, pressOffset)}, Test::Hex, 0, OnFail::Reject, Check::HexEq},
        {"HB", {INT_FIELD(Flag, Battery, Battery)}, Test::Num, 0, OnFail::Reject, Check::None},
        {"EJ", {INT_FIELD(Hex, LangType, LangType)}, Test::None, 0, OnFail::Reject, Check::Any},
        {"UO", {INT_FIELD(Dec, LeakCOdisp, LeakCOdisp)}, Test::None, 0, OnFail::Reject, Check::Any},
        {"LP", {INT_FIELD(Hex, HcTableNo, HcTableNo)}, Test::Hex, 0, OnFail::Reject, Check::HexEq},
        {"U6", {INT_FIELD(Dec, autoBackLight, autoBackLight)}, Test::Num, 0, OnFail::Reject, Check::DecEq},
        {"XA", {INT_FIELD(Flag, BuzzerSilence, BuzzerSilence)}, Test::Num, 0, OnFail::StoreMinusOne, Check::OneZero},
    };
    return table;
}

// The automatic-start pair; a NAK in place of data means the instrument has no such switches.
bool startSwitches(ReplyCall &c)
{
    clsInstrument &r = c.inst();
    if (c.Fields.count() == 2) {
        // The first switch is stored before the second field is converted, so an unreadable second
        // field leaves only the first one updated.
        r.setBumpInitialGo(ReplyFields::toHex(c.Fields[0]));
        r.setChange_BumpInitialGo(false);
        r.setCalInitialGo(ReplyFields::toHex(c.Fields[1]));
        r.setChange_CalInitialGo(false);
        return true;
    }
    if (c.FirstData == 21) {
        // -1 stands for "no such switch". The change flags are not touched here, unlike in the
        // branch with data.
        r.setBumpInitialGo(-1);
        r.setCalInitialGo(-1);
        return true;
    }
    return false;
}

// A pair of whole numbers under one flag (zero follower, zero suppression).
void addPair(InstrumentReplies &reps, const char *read, const char *write, void (I::*set)(int, int),
             void (I::*clear)(bool))
{
    // The member pointers are captured by value, since the parameters are gone by the time a reply
    // comes in.
    reps.add(read, [set, clear](ReplyCall &c) {
        if (c.Fields.count() != 2) {
            c.log(ReplyLog::FormatError);
            return false;
        }
        // Both fields are tested before either is stored, so text in the second leaves the old
        // pair whole. A number too wide for 16 bits passes this test and throws in toDec instead.
        if (!ReplyFields::isNumber(c.Fields[0]) || !ReplyFields::isNumber(c.Fields[1]))
            return false;
        (c.inst().*set)(0, ReplyFields::toDec(c.Fields[0]));
        (c.inst().*set)(1, ReplyFields::toDec(c.Fields[1]));
        (c.inst().*clear)(false);
        return true;
    });
    reps.add(write, [](ReplyCall &c) {
        // Only the number of fields counts here; the echoed values are not compared with the
        // instrument's.
        if (c.Fields.count() == 2)
            return true;
        c.log(ReplyLog::ResponseError);
        return false;
    });
}
}  // namespace

// Registers a read handler for each table row and a write handler where the row has a check, then
// the replies that do not fit the table: the start switches and the two pairs.
void AddSettingReplies(InstrumentReplies &r)
{
    for (const Row &row : rows()) {
        const QByteArray code(row.code);
        // row refers to the table entry itself, so the captured reference outlives the loop.
        r.add((code + ",R").constData(), [&row](ReplyCall &c) { return readReply(row, c); });
        if (row.check != Check::None)
            r.add((code + ",W").constData(), [&row](ReplyCall &c) { return writeReply(row, c); });
    }
    r.add("OI,R", startSwitches);
    r.add("OI,W", [](ReplyCall &) { return true; });
    addPair(r, "UZ,R", "UZ,W", &I::setZeroFollower, &I::setChange_ZeroFollower);
    addPair(r, "US,R", "US,W", &I::setZeroSuppress, &I::setChange_ZeroSuppress);
}
