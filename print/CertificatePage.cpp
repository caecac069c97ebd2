// The calibration certificate on paper: one ruled page of eleven bands, drawn from the certificate
// form. Every vertical measure is a multiple of one row height H that follows from the font, so the
// page keeps its shape with any face. A text wider than its place is printed smaller, never across a
// rule and never below the smallest readable size; a text field prints the lines its form showed.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/QmPrinter.h"
#include "print/CertificateLines.h"
#include "print/ReportBodies.h"
#include "print/frmCertificate.h"
#include "print/frmPrint.h"

namespace {
struct Style {
    double size;
    bool bold;
};
constexpr Style kHeading{8, true};
constexpr Style kSubLabel{8, false};
constexpr Style kContent{9, false};
constexpr Style kCell{7, false};
constexpr int kThick = 10;
constexpr int kThin = 1;
constexpr double kInset = 100;  // between a text and the rules around it

// The constructor fixes the geometry, then print() draws the bands from the top down. The printer
// and the form are only borrowed, and the form's widgets are read while drawing, so both must
// outlive print().
class CertificatePage {
public:
    CertificatePage(QmPrinter &target, const frmCertificate &form, const QString &face)
        : t(target), f(form), m_face(face)
    {
        // Face and style come before TextHeight, because H is measured in the printer's current
        // font: a text 190 high gives H = 340.
        t.setFontName(face);
        setStyle(kSubLabel);
        H = t.TextHeight(QStringLiteral("DUMMY")) + 150;
        T = 2 * H + 1200;
        W = t.ScaleWidth() - 1200 - 1200;
        // The heading column takes 0.3 of W; the gas columns start at 0.525 and share the
        // remaining 0.475, 0.095 each. With W = 9120, xt is 5988 and G is 866.4, so the fifth
        // column ends at 10320, exactly X0 + W.
        c30 = 0.3 * W;
        xh = X0 + 0.15 * W;
        xc = X0 + c30 + 0.7 * W / 2;
        xl = X0 + c30 + 100;
        xa = X0 + 1.5 * c30;
        xt = X0 + 1.75 * c30;
        G = (0.7 * W - (1.75 * c30 - c30)) / 5;
        xe = xt + G;
        // Read once, so that the text fields and the executor's name share one alignment.
        left = f.optLeft->isChecked();
    }

    void print()
    {
        t.ForeColor = QColor(0, 0, 0);
        const double bottom = T + 33.5 * H;
        t.DrawWidth = kThick;
        t.Box(X0, T, X0 + W, bottom);
        rule(kThick, X0 + c30, T, X0 + c30, bottom);

        // B is the top of the current band. The band heights are 1, 2, 2, 2, 5, 2, 3, 6, 3, 4.4
        // and 3.1 rows, together the 33.5 of the box, so a taller band moves all later ones and
        // the bottom.
        double B = T;
        headingAt(0, B + 50);
        content(xc, B + 50, f.lblDate_val->text());
        closeBand(B + H);

        B = T + H;
        headingMiddle(1, B + H);
        field(frmCertificate::Text(f.txtLABO_NAME), B, 2, 100, B + H);
        closeBand(B + 2 * H);

        B = T + 3 * H;
        headingAt(2, B + 50 + H / 2);
        // Here the y is the top of a single-line address, not its middle, so that it starts level
        // with its heading.
        field(frmCertificate::Text(f.txtLABO_ADR), B, 2, 100, B + 50 + H / 2, false);
        closeBand(B + 2 * H);

        B = T + 5 * H;
        headingAt(3, B + 50 + H / 2);
        content(xc, B + 50 + H / 2, f.lblNumber_val->text());
        closeBand(B + 2 * H);

        identity(T + 7 * H);

        B = T + 12 * H;
        // Two fixed lines stand here instead of f.Label2[5]; the next band goes on with index 6.
        heading(B + 100, QStringLiteral("STANDARD OR REGULATION"));
        heading(B + H + 50, QStringLiteral("USED"));
        field(frmCertificate::Text(f.txtSTD), B, 2, 100, B + H);
        closeBand(B + 2 * H);

        B = T + 14 * H;
        headingMiddle(6, B + 1.5 * H);
        field(frmCertificate::Text(f.txtTRACE), B, 3, 150, B + 1.5 * H);
        closeBand(B + 3 * H);

        results(T + 17 * H);

        B = T + 23 * H;
        headingMiddle(8, B + 1.5 * H);
        field(frmCertificate::Text(f.txtENV), B, 3, 150, B + 1.5 * H);
        closeBand(B + 3 * H);

        B = T + 26 * H;
        headingMiddle(9, B + 2 * H);
        field(frmCertificate::Text(f.txtOBSERV), B, 5, 150, B + 2 * H);
        rule(kThick, X0, T + 30.4 * H, X0 + W, T + 30.4 * H);

        executor(T + 30.4 * H);
    }

private:
    void setStyle(const Style &s)
    {
        t.setFontSize(s.size);
        t.setFontBold(s.bold);
    }

    // Every text is fitted to the room its place offers.
    void place(double x, double y, const QString &value, double room, bool centredLines = false)
    {
        t.CurrentX = x;
        t.CurrentY = y;
        t.PrintFitted(value, room, centredLines);
    }

    void text(const Style &s, double x, double y, const QString &value, double room)
    {
        setStyle(s);
        place(x, y, value, room);
    }

    void centred(const Style &s, double middle, double y, const QString &value, double room)
    {
        setStyle(s);
        // The left edge follows from the fitted width, so a shrunken text stays centred too: 900
        // wide around 5000, it starts at 4550.
        place(middle - t.FittedWidth(value, room) / 2, y, value, room, true);
    }

    // Centred in the heading column.
    void heading(double y, const QString &value) { centred(kHeading, xh, y, value, c30 - 2 * kInset); }
    // Centred in the content column.
    void content(double middle, double y, const QString &value) { centred(kContent, middle, y, value, contentRoom()); }
    // With 11520 twips between the margins this is 0.7 * 9120 - 200 = 6184, the value of
    // CertificateLines::LineRoom. Change the two together, or the split lines no longer match the
    // column.
    double contentRoom() const { return 0.7 * W - 2 * kInset; }

    void rule(int width, double x1, double y1, double x2, double y2)
    {
        // Set on each call, since the box and earlier rules leave their own width on the printer.
        t.DrawWidth = width;
        t.Line(x1, y1, x2, y2);
    }

    void closeBand(double y) { rule(kThin, X0, y, X0 + W, y); }

    void headingAt(size_t index, double y) { heading(y, f.Label2[index]->text()); }

    // A heading centred on the band's middle line.
    void headingMiddle(size_t index, double middle)
    {
        const QString caption = f.Label2[index]->text();
        setStyle(kHeading);
        heading(middle - t.TextHeight(caption) / 2, caption);
    }

    // Both cases come to 0.7 * W - 200, because xl already stands one inset right of the column
    // rule. Moving xl changes only the left-aligned room.
    double fieldRoom() const { return left ? X0 + W - kInset - xl : contentRoom(); }

    void fieldLine(const Style &style, double y, const QString &line)
    {
        if (left)
            text(style, xl, y, line, fieldRoom());
        else
            centred(style, xc, y, line, fieldRoom());
    }

    // A text field of at most lines lines from the band's top B, split as the form shows it: a
    // short text without a line break centred on the band's middle (or with its top there), a
    // longer one line by line from the top, every line in the size its widest line needs.
    void field(const QString &s, double B, int lines, double offset, double middle, bool centreOnMiddle = true)
    {
        // m_face has to be the face set on the printer, or lines are split by one font and printed
        // in another.
        const CertificateLines::Split split = CertificateLines::Lines(s, lines, m_face);
        setStyle(kContent);
        if (split.single) {
            fieldLine(kContent, centreOnMiddle ? middle - t.TextHeight(s) / 2 : middle, s);
            return;
        }
        Style style = kContent;
        // The smallest fitted size wins: lines that fit at 9, 7.5 and 9 points are all printed at
        // 7.5.
        for (const QString &line : split.lines)
            style.size = std::min(style.size, t.FittedPoints(line, fieldRoom()));
        for (qsizetype n = 0; n < split.lines.size(); ++n)
            fieldLine(style, B + offset + double(n) * (H - 100), split.lines[n]);
    }

    void identity(double B)
    {
        headingMiddle(4, B + 2.5 * H);
        rule(kThin, xa, B, xa, B + 5 * H);
        // The order must match f.Label3, as the label and value of a row share the index k.
        const std::array<const QLabel *, 5> values{f.lblSerial_val, f.lblManu_val, f.lblModel_val, f.lblStation_val,
                                                   f.lblUser_val};
        for (size_t k = 0; k < values.size(); ++k) {
            const double R = B + double(k) * H;
            text(kSubLabel, xl, R + 50, f.Label3[k]->text(), xa - kInset - xl);
            text(kContent, xa + 100, R + 50, values[k]->text(), X0 + W - kInset - (xa + 100));
            // The first four rules start at the content column and leave the heading column
            // undivided; the fifth starts at X0 and closes the band.
            rule(kThin, k < 4 ? X0 + c30 : X0, R + H, X0 + W, R + H);
        }
    }

    void results(double B)
    {
        headingMiddle(7, B + 2.5 * H);
        for (int j = 0; j <= 5; ++j)
            rule(kThin, xt + j * G, B, xt + j * G, B + 6 * H);
        centred(kSubLabel, X0 + c30 + (1.75 * c30 - c30) / 2, B + 50, f.Label4[0]->text(), xt - X0 - c30 - 2 * kInset);
        for (size_t r = 1; r < f.Label4.size(); ++r)
            text(kSubLabel, xl, B + double(r) * H + 50, f.Label4[r]->text(), xt - kInset - xl);
        for (size_t r = 0; r < f.Label4.size(); ++r) {
            const double y = B + double(r + 1) * H;
            // The band is six rows high, so f.Label4 needs six entries for the last rule, the one
            // across the full width, to fall on its bottom.
            rule(kThin, r < 5 ? X0 + c30 : X0, y, X0 + W, y);
        }
        // rows[r] prints in table row r + 1, beside f.Label4[r + 1], so this order must follow the
        // labels.
        const std::array<const std::array<QLabel *, 5> *, 5> rows{&f.lblGasRange, &f.lblGasCons, &f.lblGasBefore,
                                                                  &f.lblGasAfter, &f.lblResult};
        for (size_t i = 0; i < 5; ++i) {
            const double x = xt + double(i) * G;
            centred(kCell, x + G / 2, B + 50, f.lblGas[i]->text(), G - kInset);
            for (size_t r = 0; r < rows.size(); ++r)
                text(kCell, x + 100, B + double(r + 1) * H + 50, (*rows[r])[i]->text(), G - 100 - kInset / 2);
        }
    }

    void executor(double B)
    {
        headingAt(10, B + H + 50);
        rule(kThick, xe, B, xe, B + 3 * H);
        rule(kThin, xe, B + 2 * H, X0 + W, B + 2 * H);
        const QString who = f.txtEXEC->text();
        // xe lies one gas column right of xt, so the area beyond it is 4 * G wide and its middle
        // is xe + 2 * G.
        const double room = X0 + W - xe - 2 * kInset;
        if (left)
            text(kContent, xe + 100, B + 2 * H + 50, who, room);
        else
            centred(kContent, xe + 2 * G, B + 2 * H + 50, who, room);
        centred(kContent, X0 + W / 2, B + 3 * H + 50, QStringLiteral("1/1"), W);
    }

    QmPrinter &t;
    const frmCertificate &f;
    const QFont m_face;
    static constexpr double X0 = 1200;
    // Set in the constructor and not changed afterwards. T and the x values are positions on the
    // page; H, W, c30 and G are lengths.
    double H = 0, T = 0, W = 0, c30 = 0, xh = 0, xc = 0, xl = 0, xa = 0, xt = 0, G = 0, xe = 0;
    bool left = true;
};
}  // namespace

void PrintCertificate(frmPrint &print, QmPrinter &target)
{
    const auto *form = qobject_cast<const frmCertificate *>(print.frmObj);
    // The cast gives null for no form as well as for a form of another type; either stops the
    // print before anything is drawn.
    if (!form)
        throw std::invalid_argument("the certificate form is not open");
    CertificatePage(target, *form, print.font().family()).print();
}
