/*
 * Turns the program's arguments into switches and then into globals. ParseArguments has
 * CommandLineText join the arguments and ParseCommandLine search that line, then reads the -D:
 * folder again from the separate arguments, whose bounds the joined line has lost. No global
 * changes before ApplyCommandLine.
 */
#include "core/CommandLine.h"

#include "core/Globals.h"
#include "core/NativeName.h"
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
            s.malformed = close < 0;
            // Without a closing quote the folder is empty and malformed is set.
            v = close >= 0 ? v.left(close) : QString();
        } else {
            // An unquoted folder ends at its first blank: -D:/a b gives "/a".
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
            // The quotes go behind the switch, -D:"/my data", where ParseCommandLine looks for
            // them.
            parts << a.left(3) + QLatin1Char('"') + a.mid(3) + QLatin1Char('"');
        } else {
            parts << QLatin1Char('"') + a + QLatin1Char('"');
        }
    }
    return parts.join(QLatin1Char(' '));
}

CommandLineSwitches ParseArguments(const QStringList &arguments, const QList<QByteArray> &native)
{
    CommandLineSwitches s = ParseCommandLine(CommandLineText(arguments));
    // An argument with no entry in native counts as text.
    const auto notText = [&native](qsizetype i) { return i < native.size() && !NameKeptInText(native.at(i)); };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const qsizetype p = arguments.at(i).indexOf(QLatin1String("-D:"), 0, Qt::CaseInsensitive);
        if (p < 0)
            continue;
        QString v = TrimBlanks(arguments.at(i).mid(p + 3));
        s.folderNotText = notText(i);
        // A bare -D: takes the next argument as its folder, and then either of the two can set
        // folderNotText.
        if (v.isEmpty() && i + 1 < arguments.size()) {
            v = TrimBlanks(arguments.at(i + 1));
            s.folderNotText = s.folderNotText || notText(i + 1);
        }
        // Drops the verdict from the joined line; this argument alone decides.
        s.malformed = false;
        if (v.startsWith(QLatin1Char('"'))) {
            // A lone quote both starts and ends the value, hence the size test.
            s.malformed = v.size() < 2 || !v.endsWith(QLatin1Char('"'));
            v = s.malformed ? QString() : v.mid(1, v.size() - 2);
        }
        s.dataLocation = v;
        // The first argument holding -D: wins.
        break;
    }
    return s;
}

void ApplyCommandLine(const CommandLineSwitches &switches)
{
    gDebugMode = switches.debug;
    gShowDebugControls = switches.debug;
    gDataLocationOverride = switches.dataLocation;
    gModelSwitch = switches.modelSwitch;
}
