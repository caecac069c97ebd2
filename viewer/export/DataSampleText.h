#pragma once
#include <QString>
#include <QStringList>

#include <functional>

class VbDate;

// Takes one finished line of an export (without its line end); false when it could not be written.
using SampleLineSink = std::function<bool(const QString &line)>;

// The delimited text of a log on view: a title line, property rows and tables. Cells are joined by
// the separator and never quoted; every line ends with CR LF. With a sink every finished line goes
// there at once and the text keeps nothing, so that a long log never sits in memory whole.
class DataSampleText {
public:
    // unitSeparator: the separator in the layout that gives each reading's unit a cell of its own,
    // else empty.
    DataSampleText(const QString &separator, const QString &unitSeparator, SampleLineSink sink = {});

    const QString &separator() const { return m_separator; }
    const QString &unitSeparator() const { return m_unitSeparator; }

    void line(const QStringList &cells);
    void line(const QString &text);
    void emptyLine() { line(QString()); }
    // "QM-7T Data Sample (<kind>)", the same literal in every language.
    void title(const QString &kind);
    void property(int label, const QString &value);
    // The "Property" / "Value" heading of a property block.
    void propertyHeading();

    // False once the sink refused a line; the lines after it are dropped.
    bool written() const { return m_written; }
    // The text not handed to a sink.
    QString takeText();

private:
    QString m_separator;
    QString m_unitSeparator;
    SampleLineSink m_sink;
    QString m_text;
    bool m_written = true;
};

// A date cell: "yyyy/mm/dd hh:nn:ss".
QString SampleDate(const VbDate &date);
