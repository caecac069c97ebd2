// The line tokenizer with the reply decoder's and the settings file's set-ups over any line.
#include <cstddef>
#include <cstdint>

#include "core/Cp1252.h"
#include "core/clsToken.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = DecodeCp1252(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    clsToken reply;
    reply.AddDelimiters(QStringLiteral("\r"));
    reply.AddDelimiters(QStringLiteral(","));
    clsToken settings;
    settings.AddComments(QStringLiteral(";"));
    settings.AddDelimiters(QStringLiteral("\t"));
    settings.AddStrings(QStringLiteral("'"));
    for (clsToken *t : {&reply, &settings}) {
        t->setSource(line);
        for (int i = -1; i <= t->TokenCount() + 1; ++i)
            t->Tokens(i);
    }
    return 0;
}
