#include "core/CommandLine.h"

#include "core/Globals.h"
#include "core/VbText.h"

CommandLineSwitches ParseCommandLine(const QString &line)
{
    CommandLineSwitches s;
    const QString upper = line.toUpper();
    s.debug = upper.contains(QLatin1String("-DEBUG"));
    s.modelSwitch = upper.contains(QLatin1String("-7T"));
    const qsizetype p = upper.indexOf(QLatin1String("-D:"));
    if (p >= 0) {
        QString v = TrimBlanks(line.mid(p + 3));
        if (v.startsWith(QLatin1Char('"'))) {
            v.remove(0, 1);
            const qsizetype close = v.indexOf(QLatin1Char('"'));
            v = close >= 0 ? v.left(close) : QString();
        } else {
            const qsizetype blank = v.indexOf(QLatin1Char(' '));
            if (blank >= 0)
                v = v.left(blank);
        }
        s.dataLocation = v;
    }
    return s;
}

QString CommandLineText(const QStringList &arguments)
{
    QStringList parts;
    for (const QString &a : arguments) {
        // an argument that still holds its quotes (-D:"/my data" passed through as it was typed)
        // is taken as it stands
        const bool quoted = TrimBlanks(a.startsWith(QLatin1String("-D:"), Qt::CaseInsensitive) ? a.mid(3) : a)
                                .startsWith(QLatin1Char('"'));
        if (!a.contains(QLatin1Char(' ')) || quoted) {
            parts << a;
        } else if (a.startsWith(QLatin1String("-D:"), Qt::CaseInsensitive)) {
            parts << a.left(3) + QLatin1Char('"') + a.mid(3) + QLatin1Char('"');
        } else {
            parts << QLatin1Char('"') + a + QLatin1Char('"');
        }
    }
    return parts.join(QLatin1Char(' '));
}

void ApplyCommandLine(const CommandLineSwitches &switches)
{
    gDebugMode = switches.debug;
    gShowDebugControls = switches.debug;
    gDataLocationOverride = switches.dataLocation;
    gModelSwitch = switches.modelSwitch;
}
