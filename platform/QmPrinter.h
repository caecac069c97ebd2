#pragma once
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "platform/AppFont.h"
#include <stdexcept>

class QPrinter;
class AsideFile;
class ReplacedFile;
class SaveJournal;

// A print failure: the printer could not start, take a page or end the document.
class PrintFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One print job on a printer of the program's list (platform/Printers.h), drawn the way the
// reports are written: positions in twips (1440 per inch) from the top left of the printable area,
// a current position that text and lines move, a fore colour, a pen width and a font. The document
// starts with the first drawing and must be ended by EndDoc; a job destroyed or killed before that
// prints nothing and, on the PDF printer, leaves any earlier file of that name as it was.
class QmPrinter {
public:
    // Opens the printer of that device name; fails (PrintFailure) when there is no such printer.
    // The PDF entry that asks for its file prints into pdfFile.
    explicit QmPrinter(const QString &deviceName, const QString &pdfFile = QString());
    ~QmPrinter();
    QmPrinter(const QmPrinter &) = delete;
    QmPrinter &operator=(const QmPrinter &) = delete;

    QString DeviceName() const { return m_deviceName; }

    // 1 portrait, 2 landscape. False when the value is neither or the printer refuses it.
    int Orientation() const;
    bool setOrientation(int orientation);

    // Printable area and page, twips.
    double ScaleWidth() const;
    double ScaleHeight() const;
    double Width() const;
    double Height() const;

    double CurrentX = 0;
    double CurrentY = 0;
    QColor ForeColor{0, 0, 0};
    // Pen width of lines and boxes in printer dots (600 per inch).
    int DrawWidth = 1;

    QFont Font() const { return m_font; }
    void setFont(const QFont &font);
    void setFontName(const QString &name);
    void setFontSize(double points);
    void setFontBold(bool bold);

    // Width and height of a text printed in the current font, twips.
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text) const;

    // A line from (x1, y1) to (x2, y2), or the outline of that box; the current position moves
    // to (x2, y2).
    void Line(double x1, double y1, double x2, double y2);
    void Box(double x1, double y1, double x2, double y2);
    // Prints the text with its top left corner at the current position, on one line: a line break or
    // other control character prints as a mark (core/OneLineText.h), so that a cell's text stays in
    // its cell; a stored text longer than a line of the screen shows is cut as it is there
    // (core/ShownText.h). lineEnd: the position moves to the left edge one line lower; otherwise it stays on
    // the line, after the text.
    void Print(const QString &text, bool lineEnd = true);
    // Prints the text as Print(text, false) does, in a smaller size where it is wider than room
    // (twips), so that it ends within room, centred on the line of the current font; the font is the
    // current one again afterwards. No text gets smaller than SmallestFittedPoints: what is then
    // still wider than room goes on over further lines below, in that size, each line broken after
    // a blank or before "(" where one lies within room, else between two characters; nothing is cut.
    // centred: each line centred on the widest. Returns the height the text takes from the current
    // position down (twips): the current font's line height for a text of one line.
    static constexpr double SmallestFittedPoints = 6;
    double PrintFitted(const QString &text, double room, bool centred = false);
    // The width of the widest line the text is printed in, the height PrintFitted returns, and the
    // size it is printed in.
    double FittedWidth(const QString &text, double room) const;
    double FittedHeight(const QString &text, double room) const;
    double FittedPoints(const QString &text, double room) const;
    // As PrintFitted, FittedWidth and FittedHeight, but in the current size: what is wider than room
    // goes on over further lines at once, so that every text of a table row keeps the row's size.
    double PrintWrapped(const QString &text, double room, bool centred = false);
    double WrappedWidth(const QString &text, double room) const;
    double WrappedHeight(const QString &text, double room) const;

    void NewPage();
    // Ends the document: the printer prints it, or the PDF file takes its place. Fails when the
    // printer reports an error; the document is then abandoned.
    void EndDoc();
    // Abandons the document.
    void KillDoc();
    bool Ended() const { return m_ended; }

    // The painter on the printer, for drawers of their own (the trend graph); starts the document.
    QPainter &painter();

private:
    double dotsPerTwip() const;
    // The font for this printer's resolution; a font that holds already is kept with the faces it
    // has found, which a lookup of each text would otherwise find anew.
    void useFont(const QFont &font);
    double widthIn(const QFont &font, const QString &text) const;
    QPainter &activePainter();
    // The last text fitted: measured, then printed.
    struct Fit {
        QString text;
        double room = 0;
        bool shrink = true;
        QFont base;
        QFont font;
        QStringList lines;
        double width = 0;
    };
    // shrink: smaller first, down to SmallestFittedPoints; otherwise further lines in the current size.
    const Fit &fitted(const QString &text, double room, bool shrink = true) const;
    double printFit(const Fit &fit, bool centred);
    // The height a fitted text takes: the current font's line height for one line.
    double heightOf(const Fit &fit) const;
    QStringList brokenLines(const QFont &font, const QString &text, double room) const;
    double lineHeight(const QFont &font) const;
    void setPen();
    // "<PDF file>: <the system's reason>", the file with its whole path.
    PrintFailure pdfFileFailure(const QString &reason) const;

    QString m_deviceName;
    QString m_pdfTarget;
    // the note of the document's save, which goes after the file written aside (SaveJournal)
    std::unique_ptr<SaveJournal> m_journal;
    std::unique_ptr<AsideFile> m_pdfFile;
    std::unique_ptr<ReplacedFile> m_replaced;  // the file the document replaces, as found when it began
    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    QFont m_font;
    bool m_ended = false;
    mutable Fit m_fit;
    // The widths of the texts measured, by font: a table measures each of its texts several times
    // (to share its line, to place its headings, to break its pages, to print it). Those of the font
    // measured last stand apart, found without a look-up of the font.
    mutable QHash<QFont, QHash<QString, double>> m_widths;
    mutable QFont m_measuredFont;
    mutable QHash<QString, double> m_measured;
    // The font last given to the painter, as long as no drawer of its own has had the painter.
    std::optional<QFont> m_painterFont;
};
