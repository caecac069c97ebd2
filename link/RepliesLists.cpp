// Station and user list replies: the selector says where the ID goes.
#include "instrument/clsInstrument.h"
#include "link/InstrumentReplies.h"

namespace {
using I = clsInstrument;

// "**" names the current ID, beyond every entry number a hex field can give.
constexpr qint64 kCurrentId = 0x10000;

std::optional<qint64> listSelector(const QString &f)
{
    if (f == QLatin1String("**"))
        return kCurrentId;
    return ReplyFields::hexSelector(f);
}

void addList(InstrumentReplies &r, const char *read, const char *write, void (I::*setCurrent)(const QString &),
             void (I::*clearCurrent)(bool), void (I::*setEntry)(int, const QString &), void (I::*clearEntry)(int, bool))
{
    r.addSelectors(read, {listSelector});
    r.add(read, [=](ReplyCall &c) {
        // The ID is everything after the selector and its comma, commas and blanks included.
        const QString id = c.Data.mid(3);
        clsInstrument &inst = c.inst();
        const std::optional<qint64> selector = listSelector(c.Fields[0]);
        if (!selector)
            return false;
        if (*selector == kCurrentId) {
            (inst.*setCurrent)(id);
            (inst.*clearCurrent)(false);
            return true;
        }
        const int n = int(*selector);
        (inst.*setEntry)(n, id);
        (inst.*clearEntry)(n, false);
        return true;
    });
    r.add(write, [](ReplyCall &) { return true; });
}
}  // namespace

void AddListReplies(InstrumentReplies &r)
{
    addList(r, "XS,R", "XS,W", &I::setStationID, &I::setChange_StationID, &I::setStationList,
            &I::setChange_StationList);
    addList(r, "XZ,R", "XZ,W", &I::setUserID, &I::setChange_UserID, &I::setUserList, &I::setChange_UserList);
}
