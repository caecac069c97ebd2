#pragma once
#include <QString>
#include <QStringList>

#include <functional>

class VbDate;

// Takes the next piece of an export's text, in order: a finished line with its line end, or a slice
// of a long one; false when it could not be written or is to stop.
using SampleLineSink = std::function<bool(QStringView text)>;

// The delimited text of a log on view: a title line, property rows and tables. Cells are joined by
// the separator, quoted only when they hold it, a quote or a line break; every line ends with CR LF.
// With a sink every finished line goes there at once and the text keeps nothing, so that a long log
// never sits in memory whole; a line of texts of megabytes goes in slices, so that a stop the sink
// tells is heard within one slice whatever the texts.
class DataSampleText {
public:
    DataSampleText(const QString &separator, bool unitCells, SampleLineSink sink = {});

    const QString &separator() const { return m_separator; }
    // Each reading's unit stands in a cell of its own.
    bool unitCells() const { return m_unitCells; }

    void line(const QStringList &cells);
    void emptyLine() { line(QStringList()); }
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
    bool m_unitCells = false;
    SampleLineSink m_sink;
    QString m_text;
    bool m_written = true;
};

// A date cell: "yyyy/mm/dd hh:nn:ss".
QString SampleDate(const VbDate &date);
// ... of a stored date that may be none: the empty date (one not stored) is an empty cell.
QString StoredSampleDate(const VbDate &date);
