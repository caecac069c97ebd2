// Station and user list replies: the selector says where the ID goes.
#include "instrument/clsInstrument.h"
#include "link/InstrumentReplies.h"

namespace {
using I = clsInstrument;

void addList(InstrumentReplies &r, const char *read, const char *write, void (I::*setCurrent)(const QString &),
             void (I::*clearCurrent)(bool), void (I::*setEntry)(int, const QString &), void (I::*clearEntry)(int, bool))
{
    r.add(read, [=](ReplyCall &c) {
        // The ID is everything after the selector and its comma, commas and blanks included.
        const QString id = c.Data.mid(3);
        clsInstrument &inst = c.inst();
        if (c.Fields[0] == QLatin1String("**")) {
            (inst.*setCurrent)(id);
            (inst.*clearCurrent)(false);
            return true;
        }
        const int n = ReplyFields::toHex(c.Fields[0]);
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
