// qm7t_imagebuilder: writes a synthetic memory image and, optionally, what a correct program stores
// from it as JSON.
//   qm7t_imagebuilder --list
//   qm7t_imagebuilder <scenario> <image file> [<expectation file>]
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QTextStream>

#include "imagebuilder/ImageScenarios.h"

// Runs one scenario from the command line: finds it by name, lets it fill an image, saves that
// image and, given a third argument, writes the JSON the scenario returned. Exit code 2 means a
// usage error or unknown scenario, 1 a file that could not be written, 0 success. The expectation
// file comes last, so a failed image save leaves it untouched.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // value(0) yields an empty string when there are no arguments, so a bare call falls through to
    // the usage text.
    if (args.value(0) == QLatin1String("--list")) {
        for (const ImageScenario &s : AllImageScenarios())
            out << s.name << '\t' << s.description << '\n';
        return 0;
    }
    if (args.size() < 2) {
        err << "usage: qm7t_imagebuilder --list | <scenario> <image file> [<expectation file>]\n";
        return 2;
    }
    const ImageScenario *scenario = FindImageScenario(args.at(0));
    if (!scenario) {
        err << "unknown scenario " << args.at(0) << '\n';
        return 2;
    }
    MemoryImage image;
    const QJsonObject expected = scenario->build(image);
    QString error;
    if (!image.save(args.at(1), &error)) {
        err << args.at(1) << ": " << error << '\n';
        return 1;
    }
    if (args.size() > 2) {
        QFile f(args.at(2));
        if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(expected).toJson()) < 0) {
            err << args.at(2) << ": " << f.errorString() << '\n';
            return 1;
        }
    }
    return 0;
}
