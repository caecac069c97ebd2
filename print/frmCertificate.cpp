#include "print/frmCertificate.h"

#include <algorithm>

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>

#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "core/WholeCharacters.h"
#include "platform/AppFont.h"
#include "platform/TextFit.h"
#include "platform/Twips.h"
#include "platform/WholeTextValidator.h"
#include "print/CertificateLines.h"

namespace {
constexpr double kViewportWidth = 11415;
constexpr double kBarWidth = 345;
constexpr double kFrameAllowance = 650;  // title bar and borders of the form's height
constexpr double kHeadWidth = 2415;      // the heading column
constexpr double kContentLeft = 2415;
constexpr double kContentWidth = 7260;
constexpr double kRow = 375;
const char *const kMaxLength = "MaxLength";
const char *const kLines = "Lines";        // the lines a box's text prints on
const char *const kBaseSize = "BaseSize";  // a box's text size while its lines fit
const QChar kSoftBreak(QChar::LineSeparator);  // where a line is full, shown but not stored
constexpr int kTextMargin = 2;  // pixels around a text box's text
constexpr double kSmallestText = 6;  // points

// The offset in a box's text (its line breaks CR LF, its soft breaks left out) of an offset in the
// shown text, and back.
int textOffset(const QString &shown, int position)
{
    int offset = 0;
    for (int i = 0; i < position && i < shown.size(); ++i)
        offset += shown[i] == kSoftBreak ? 0 : shown[i] == QLatin1Char('\n') ? 2 : 1;
    return offset;
}

int shownOffset(const QString &shown, int offset)
{
    int i = 0;
    for (int at = 0; i < shown.size() && at < offset; ++i)
        at += shown[i] == kSoftBreak ? 0 : shown[i] == QLatin1Char('\n') ? 2 : 1;
    // after a full line the cursor goes on at the next one
    while (i < shown.size() && shown[i] == kSoftBreak)
        ++i;
    return i;
}

// A bordered cell of the page holding one caption.
QLabel *cell(QWidget *page, double left, double top, double width, double height, const QString &caption = QString(),
             Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(caption, page);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(alignment);
    label->setIndent(Twips::toPixelsX(60));
    Twips::setGeometry(label, left, top, width, height);
    return label;
}

QLabel *heading(QWidget *page, double top, double height, const QString &caption)
{
    QLabel *label = cell(page, 0, top, kHeadWidth, height, caption, Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

QFont textFont()
{
    QFont font;
    font.setFamilies(ProgramFaces(QStringLiteral("ＭＳ Ｐゴシック")));
    font.setPointSizeF(11.25);
    return font;
}

// The design's face is not on this system: its stand-in, and the Japanese face that the Japanese
// interface's characters come from, take more height per line. The size steps down until the lines
// of the interface's text fit the height.
QFont linesFont(int height, int lines)
{
    const QString line = CurrentResLanguage() == ResLanguage::Japanese ? QString::fromUtf8("Ag東京") : QStringLiteral("Ag");
    QTextDocument probe;
    probe.setDocumentMargin(kTextMargin);
    probe.setPlainText(QStringList(lines, line).join(QLatin1Char('\n')));
    QFont font = textFont();
    for (; font.pointSizeF() > kSmallestText; font.setPointSizeF(font.pointSizeF() - 0.25)) {
        probe.setDefaultFont(font);
        if (probe.size().height() <= height)
            break;
    }
    return font;
}

void name(QWidget *control, const QString &objectName)
{
    control->setObjectName(objectName);
}

template <class Control>
Control *placed(QWidget *parent, const char *objectName, const char *caption, double left, double top, double width,
                double height)
{
    auto *control = new Control(QString::fromLatin1(caption), parent);
    name(control, QString::fromLatin1(objectName));
    Twips::setGeometry(control, left, top, width, height);
    return control;
}
}  // namespace

frmCertificate::frmCertificate(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    TextFit::keepFitted(this);
    setObjectName(QStringLiteral("frmCertificate"));
    setWindowTitle(QStringLiteral("Calibration Report"));
    setFont(ToQFont(gAppFont));
    CreatePage();
    Form_Load();
}

frmCertificate::~frmCertificate() = default;

void frmCertificate::CreatePage()
{
    pic1 = new QWidget(this);
    name(pic1, QStringLiteral("pic1"));
    // The page ends where the scroll bar starts.
    Twips::setGeometry(pic1, 0, 0, PageWidth, PageHeight);
    pic2 = new QWidget(pic1);
    name(pic2, QStringLiteral("pic2"));
    Twips::setGeometry(pic2, 0, 0, PageWidth, PageHeight);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    name(VScroll1, QStringLiteral("VScroll1"));
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });

    static const struct {
        const char *caption;
        double top, height;
    } kBands[] = {{"ISSUE DATE", 480, 375},          {"LABORATORY NAME", 855, 615},
                  {"LABORATORY ADDRESS", 1470, 615}, {"REPORT NUMBER", 2085, 375},
                  {"GAS DETECTOR DATA", 2460, 1875}, {"STANDARD OR REGULATION USED", 4335, 615},
                  {"TRACEABILITY", 4950, 855},       {"CALIBRATION RESULT", 5805, 2235},
                  {"ENVIRONMENTAL CONDITIONS", 8040, 855}, {"OBSERVATIONS", 8895, 1335},
                  {"EXECUTOR", 10230, 375}};
    for (size_t i = 0; i < Label2.size(); ++i) {
        Label2[i] = heading(pic2, kBands[i].top, kBands[i].height, QString::fromLatin1(kBands[i].caption));
        name(Label2[i], QStringLiteral("Label2_%1").arg(i));
    }

    lblDate_val = cell(pic2, kContentLeft, 480, kContentWidth, kRow, QString(), Qt::AlignCenter);
    name(lblDate_val, QStringLiteral("lblDate_val"));
    lblNumber_val = cell(pic2, kContentLeft, 2085, kContentWidth, kRow, QString(), Qt::AlignCenter);
    name(lblNumber_val, QStringLiteral("lblNumber_val"));

    static const char *const kIdentity[] = {"Serial", "Manufacturer", "Model", "Station ID", "User ID"};
    std::array<QLabel **, 5> values{&lblSerial_val, &lblManu_val, &lblModel_val, &lblStation_val, &lblUser_val};
    static const char *const kValueNames[] = {"lblSerial_val", "lblManu_val", "lblModel_val", "lblStation_val",
                                              "lblUser_val"};
    for (size_t k = 0; k < Label3.size(); ++k) {
        const double top = 2460 + kRow * double(k);
        Label3[k] = cell(pic2, kContentLeft, top, 1455, kRow, QString::fromLatin1(kIdentity[k]));
        name(Label3[k], QStringLiteral("Label3_%1").arg(k));
        *values[k] = cell(pic2, 3870, top, 5800, kRow);
        name(*values[k], QString::fromLatin1(kValueNames[k]));
    }

    static const char *const kResultRows[] = {"GAS", "Range", "Gas concentration", "Reading before calibration",
                                              "Reading after calibration", "Result"};
    std::array<std::array<QLabel *, 5> *, 6> columns{&lblGas, &lblGasRange, &lblGasCons,
                                                     &lblGasBefore, &lblGasAfter, &lblResult};
    static const char *const kColumnNames[] = {"lblGas", "lblGasRange", "lblGasCons",
                                               "lblGasBefore", "lblGasAfter", "lblResult"};
    for (size_t r = 0; r < Label4.size(); ++r) {
        const double top = 5805 + kRow * double(r);
        Label4[r] = cell(pic2, kContentLeft, top, 2415, kRow, QString::fromLatin1(kResultRows[r]));
        name(Label4[r], QStringLiteral("Label4_%1").arg(r));
        for (size_t i = 0; i < 5; ++i) {
            QLabel *&label = (*columns[r])[i];
            label = cell(pic2, 4830 + 1215 * double(i), top, 1215, kRow, QString(), Qt::AlignCenter);
            name(label, QStringLiteral("%1_%2").arg(QLatin1String(kColumnNames[r])).arg(i));
        }
    }

    // Each box shows the lines its text takes on paper.
    txtLABO_NAME = textBox("txtLABO_NAME", kContentLeft, 855, kContentWidth, 615, 2);
    // Ends where the report number's row starts (the design's 645 ran 30 twips into it).
    txtLABO_ADR = textBox("txtLABO_ADR", kContentLeft, 1470, kContentWidth, 615, 2);
    txtSTD = textBox("txtSTD", kContentLeft, 4335, kContentWidth, 615, 2);
    txtTRACE = textBox("txtTRACE", kContentLeft, 4950, kContentWidth, 855, 3);
    txtENV = textBox("txtENV", kContentLeft, 8040, kContentWidth, 855, 3);
    txtOBSERV = textBox("txtOBSERV", kContentLeft, 8895, kContentWidth, 1335, 5);
    cell(pic2, kContentLeft, 10230, 6420 - kContentLeft, kRow);
    txtEXEC = new QLineEdit(pic2);
    KeepWholeCharacters(txtEXEC);
    name(txtEXEC, QStringLiteral("txtEXEC"));
    txtEXEC->setFont(textFont());
    Twips::setGeometry(txtEXEC, 6420, 10230, 3255, kRow);

    // Ends where the first row starts (the design's 495 ran 15 twips into the issue date's cell,
    // which then gave way to it).
    Frame1 = placed<QGroupBox>(pic2, "Frame1", "Align", 5040, 0, 2295, 480);
    optLeft = placed<QRadioButton>(Frame1, "optLeft", "Left", 120, 180, 1000, 280);
    optCenter = placed<QRadioButton>(Frame1, "optCenter", "Center", 1160, 180, 1080, 280);
    connect(optLeft, &QRadioButton::clicked, this, [this] { optLeft_Click(); });
    connect(optCenter, &QRadioButton::clicked, this, [this] { optCenter_Click(); });
    cmdPrint = placed<QPushButton>(pic2, "cmdPrint", "Print", 7440, 110, 1215, 375);
    cmdClose = placed<QPushButton>(pic2, "cmdClose", "Close", 8760, 110, 855, 375);
    for (QPushButton *button : {cmdPrint, cmdClose})
        button->setAutoDefault(false);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

QTextEdit *frmCertificate::textBox(const char *objectName, double left, double top, double width, double height,
                                   int lines)
{
    auto *box = new QTextEdit(pic2);
    name(box, QString::fromLatin1(objectName));
    box->setAcceptRichText(false);
    // the box holds no more lines than print, each whole: no bars
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Twips::setGeometry(box, left, top, width, height);
    box->document()->setDocumentMargin(kTextMargin);
    const QFont font = linesFont(box->contentsRect().height(), lines);
    box->setFont(font);
    box->setProperty(kLines, lines);
    box->setProperty(kBaseSize, font.pointSizeF());
    connect(box, &QTextEdit::textChanged, box, [box] { showPrintedLines(box, true); });
    box->installEventFilter(this);
    return box;
}

bool frmCertificate::eventFilter(QObject *watched, QEvent *event)
{
    // A soft break is no character of the text: Backspace and Delete step over it to the one beyond.
    auto *box = qobject_cast<QTextEdit *>(watched);
    if (box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        QTextCursor cursor = box->textCursor();
        if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && !cursor.hasSelection()) {
            const int at = key == Qt::Key_Backspace ? cursor.position() - 1 : cursor.position();
            if (box->document()->characterAt(at) == kSoftBreak) {
                cursor.setPosition(key == Qt::Key_Backspace ? at : at + 1);
                box->setTextCursor(cursor);
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString frmCertificate::Text(const QTextEdit *box)
{
    QStringList lines;
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
        lines << b.text().remove(kSoftBreak);
    return lines.join(QLatin1String("\r\n"));
}

void frmCertificate::setText(QTextEdit *box, const QString &text)
{
    {
        const QSignalBlocker quiet(box);
        QString plain = text;
        plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        box->setPlainText(plain);
    }
    showPrintedLines(box, false);
}

void frmCertificate::showPrintedLines(QTextEdit *box, bool keepCursor)
{
    QString text = Text(box);
    const int limit = box->property(kMaxLength).toInt();
    if (limit > 0 && text.size() > limit) {
        // A cut that would split a line end or a character drops the whole of it.
        text = LeftWhole(text, limit);
    }
    const CertificateLines::Split split = CertificateLines::Lines(text, box->property(kLines).toInt(), ProgramFont());
    // A line that the printout breaks by itself ends in a soft break, which the text does not hold.
    QString shown;
    for (qsizetype i = 0; i < split.lines.size(); ++i) {
        shown += split.lines[i];
        if (i + 1 < split.lines.size())
            shown += split.broken[i] ? QChar(u'\n') : kSoftBreak;
    }
    QString before;
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
        before += (b == box->document()->begin() ? QString() : QStringLiteral("\n")) + b.text();
    if (shown != before) {
        // The cursor stays after the same character of the text.
        const int logical = textOffset(before, box->textCursor().position());
        const QSignalBlocker quiet(box);
        box->setPlainText(shown);
        if (keepCursor) {
            QTextCursor cursor = box->textCursor();
            cursor.setPosition(shownOffset(shown, logical));
            box->setTextCursor(cursor);
        }
    }
    fitFont(box, split.lines);
}

void frmCertificate::fitFont(QTextEdit *box, const QStringList &lines)
{
    // A line that prints whole shows whole: a wide one makes the box's text smaller.
    QFont font = box->font();
    font.setPointSizeF(box->property(kBaseSize).toDouble());
    const double room = box->contentsRect().width() - 2 * kTextMargin - 4;
    const auto widest = [&lines](const QFont &f) {
        const QFontMetricsF metrics(f);
        double w = 0;
        for (const QString &line : lines)
            w = std::max(w, metrics.horizontalAdvance(line));
        return w;
    };
    // sizes in whole pixels do not follow the ratio exactly: from there, down in steps until it fits
    if (const double w = widest(font); w > room && room > 0)
        font.setPointSizeF(std::max(kSmallestText, font.pointSizeF() * room / w));
    while (font.pointSizeF() > kSmallestText && widest(font) > room)
        font.setPointSizeF(std::max(kSmallestText, font.pointSizeF() - 0.25));
    if (font != box->font())
        box->setFont(font);
}

void frmCertificate::setMaxLength(QTextEdit *box, int length)
{
    box->setProperty(kMaxLength, length);
    showPrintedLines(box, false);
}

void frmCertificate::Form_Load()
{
    optLeft->setChecked(true);
    setTextAlignment(Qt::AlignLeft);
    Twips::resize(this, kViewportWidth, PageHeight);
    const QScreen *screen = this->screen();
    const double workArea = screen ? Twips::fromPixelsY(screen->availableGeometry().height()) : formHeight();
    if (workArea >= formHeight()) {
        // The whole page fits.
        VScroll1->setEnabled(false);
        Twips::setGeometry(VScroll1, PageWidth, 0, kBarWidth, PageHeight);
        return;
    }
    setFormHeight(workArea);
    VScroll1->setMinimum(0);
    VScroll1->setMaximum(int(PageHeight + kFrameAllowance - formHeight()));
    Twips::setGeometry(VScroll1, PageWidth, 0, kBarWidth, formHeight() - kFrameAllowance);
}

void frmCertificate::Form_Resize()
{
    if (!VScroll1 || VScroll1->isHidden())
        return;
    const int maximum = int(PageHeight + kFrameAllowance - formHeight());
    VScroll1->setMaximum(qMax(0, maximum));
    // A window made lower than the page later can still be scrolled.
    VScroll1->setEnabled(maximum > 0);
    VScroll1->setPageStep(int(qMax(kRow, formHeight() - kFrameAllowance)));
    VScroll1->setSingleStep(int(kRow));
    Twips::setGeometry(VScroll1, PageWidth, 0, kBarWidth, formHeight() - kFrameAllowance);
    if (maximum > 0)
        Twips::setGeometry(pic1, 0, 0, std::min(Twips::width(this) - kBarWidth, PageWidth), formHeight());
}

void frmCertificate::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

double frmCertificate::formHeight() const
{
    return Twips::height(this) + kFrameAllowance;
}

void frmCertificate::setFormHeight(double twips)
{
    Twips::resize(this, Twips::width(this), twips - kFrameAllowance);
}

void frmCertificate::VScroll1_Change()
{
    Twips::setGeometry(pic2, Twips::left(pic2), -VScroll1->value(), PageWidth, PageHeight);
}

void frmCertificate::setTextAlignment(Qt::Alignment alignment)
{
    for (QTextEdit *box : {txtLABO_NAME, txtLABO_ADR, txtSTD, txtTRACE, txtENV, txtOBSERV}) {
        QTextOption option = box->document()->defaultTextOption();
        option.setAlignment(alignment);
        box->document()->setDefaultTextOption(option);
    }
    txtEXEC->setAlignment(alignment | Qt::AlignVCenter);
}

void frmCertificate::optLeft_Click()
{
    setTextAlignment(Qt::AlignLeft);
}

void frmCertificate::optCenter_Click()
{
    setTextAlignment(Qt::AlignHCenter);
}

void frmCertificate::cmdPrint_Click()
{
    gCertificatePrint = true;
    // Hidden, not closed: the print window reads the controls afterwards.
    done(QDialog::Accepted);
}

void frmCertificate::cmdClose_Click()
{
    gCertificatePrint = false;
    done(QDialog::Rejected);
}

void frmCertificate::reject()
{
    gCertificatePrint = false;
    QDialog::reject();
}

void frmCertificate::closeEvent(QCloseEvent *event)
{
    gCertificatePrint = false;
    QDialog::closeEvent(event);
}
