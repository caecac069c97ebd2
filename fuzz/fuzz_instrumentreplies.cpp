// Any reply data under any reply code: the decoder never crashes, hangs or reads out of bounds.
#include <cstddef>
#include <cstdint>

#include "instrument/clsInstrument.h"
#include "link/InstrumentReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QList<QByteArray> codes = InstrumentReplies::instance().codes();
    if (size < 2 || codes.isEmpty())
        return 0;
    const QByteArray code = codes.at(data[0] % codes.size());
    clsInstrument r;
    ReplyLinkState state;
    ReplyCall c;
    c.Instrument = &r;
    c.State = &state;
    c.FirstData = char(data[1]);
    c.Data = QString::fromLatin1(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    c.Received = c.LastSent = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    InstrumentReplies::instance().decode(code, c);
    return 0;
}
