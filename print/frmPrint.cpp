/*
 * Prints one report per run: GoPrinter refuses a log whose load failed, loads the graph when one
 * is wanted, then hands over to cmdPrint_Click, which asks for a printer, opens the document and
 * prints header and body. The constructor notes the program's current printer, and Form_Unload
 * puts it back on every path that may have changed it. DataType and PrintType steer the choices
 * along the way: the log to check, the orientation, the title and graph or text. Errors travel as
 * exceptions up to GoPrinter or cmdPrint_Click, which turn them into a false result and a message.
 */
#include "print/frmPrint.h"

#include <QDateTime>
#include <QPushButton>

#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "graph/uclTsmGraph.h"
#include "logs/events/clsSettingEvent.h"
#include "logs/history/clsHistory.h"
#include "logs/snapshot/clsLeak.h"
#include "logs/snapshot/clsSnapShot.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "platform/AppFont.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/QmGrid.h"
#include "platform/QmPrinter.h"
#include "platform/Twips.h"
#include "print/ReportBodies.h"
#include "print/TrendPrintGraph.h"
#include "print/frmSetPrinter.h"

namespace {
// Beside the program, named after the report's title.
QString proposedPdfFile()
{
    // An empty start folder gives the bare file name. Otherwise a slash is added only where
    // missing, so "C:/logs" and "C:/logs/" both lead to "C:/logs/QM-7T Data Logger.pdf".
    QString folder = gStartFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder + QStringLiteral("QM-7T Data Logger.pdf");
}

constexpr double kHeaderGap = 200;  // between the title and the date
}  // namespace

frmPrint::frmPrint(QWidget *parent)
    : QWidget(parent), tsmPrint(new uclTsmGraph(this)), cmdPrint(new QPushButton(QStringLiteral("Print"), this))
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Print Preview"));
    tsmPrint->setObjectName(QStringLiteral("tsmPrint"));
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    // Must run before cmdPrint_Click selects another printer, or Form_Unload would restore the
    // wrong one.
    FindDefaultPrinterIndex();
    // The page header gives the printer the window's own face: the program's, as on the screen.
    const QFont app = ProgramFont();
    setFont(app);
    tsmPrint->setFont(app);
    cmdPrint->setFont(app);
}

frmPrint::~frmPrint() = default;

void frmPrint::FindDefaultPrinterIndex()
{
    const QStringList names = Printers::DeviceNames();
    // -1 when the current printer is not in the list; of equal names, the last one counts.
    m_defaultPrinter = qint16(names.lastIndexOf(Printers::CurrentDeviceName()));
}

void frmPrint::Form_Unload()
{
    // The index is checked against the present count, as the list may have shrunk since the
    // constructor ran; out of range, the current printer stays as it is.
    if (m_defaultPrinter >= 0 && m_defaultPrinter < Printers::Count())
        Printers::SetCurrent(m_defaultPrinter);
}

const LogRecord *frmPrint::reportLog() const
{
    switch (DataType) {
    case IntervalTrend:
    case BarHole: return IntervalData;
    case AlarmTrend: return AlarmData;
    case CalibrationHistory:
    case BumpTest: return HistData;
    case NormalSnapshot:
    case BenzeneSelect: return SnapData;
    case LeakCheck: return LeakData;
    case SettingChanges: return SettingData;
    // Null makes GoPrinter skip its load check.
    default: return nullptr;  // the lists, the event reports and the certificate read the database
    }
}

bool frmPrint::GoPrinter(QString *error)
{
    // A log that could not be read is not printed: the user is told why, as the screen told it.
    if (const LogRecord *log = reportLog(); log && !log->LoadFailure().isEmpty()) {
        if (error)
            *error = log->LoadFailure();
        return false;
    }
    tsmPrint->hide();
    // The graph is loaded before the printer is asked for, so a failure here ends the run without
    // a dialog. PrintType has no effect at this point for other kinds.
    if (PrintType && (DataType == IntervalTrend || DataType == AlarmTrend || DataType == BarHole)) {
        try {
            LoadTrendPrintGraph(*this);
        } catch (const std::exception &e) {
            if (error)
                *error = QString::fromUtf8(e.what());
            Form_Unload();
            return false;
        }
    }
    return cmdPrint_Click(error);
}

bool frmPrint::cmdPrint_Click(QString *error)
{
    frmSetPrinter choice;
    Dialogs::exec(&choice);
    const int chosen = choice.SelNo();
    // A negative number means no choice was made. Both this and a printer that cannot be selected
    // return false with the error text untouched.
    if (chosen < 0 || !Printers::SetCurrent(chosen)) {
        Form_Unload();
        return false;
    }
    QString pdfFile;
    if (Printers::CurrentDeviceName() == Printers::AskPdfDeviceName()) {
        // Over the calling window: the print window itself is never shown.
        pdfFile = Dialogs::saveFileName(frmObj, Printers::AskPdfDeviceName(), proposedPdfFile(),
                                        QStringLiteral("PDF (*.pdf)"));
        // No file name means the user backed out: false again, without a reason.
        if (pdfFile.isEmpty()) {
            Form_Unload();
            return false;
        }
    }
    bool printed = false;
    try {
        QmPrinter printer(Printers::CurrentDeviceName(), pdfFile);
        // The orientation is set before the header, which places its texts by the page's width and
        // height.
        const bool landscape =
            DataType == LatestCalibrationList || DataType == NormalSnapshot || DataType == LatestBumpList;
        printer.setOrientation(landscape ? 2 : 1);  // a printer that refuses keeps its own
        // Reset on each run, because FitBodyType may have lowered it for an earlier table.
        // PrintPageHeader ends by selecting this size, so later pages take up the fitted one.
        BodyPoints = 9;
        PrintPageHeader(printer);
        FitBodyType(printer, ReportTableRows(*this));
        if (PrintType)
            printGraph(printer);
        else
            PrintReportBody(*this, printer);
        printer.EndDoc();
        // Reached only when EndDoc has returned without throwing.
        printed = true;
    } catch (const std::exception &e) {
        // The job was abandoned as it unwound: nothing half-printed comes out.
        if (error)
            *error = QString::fromUtf8(e.what());
    }
    Form_Unload();
    return printed;
}

void frmPrint::printGraph(QmPrinter &target)
{
    if (DataType == IntervalTrend || DataType == AlarmTrend)
        PrintLogSummary(*this, target);
    const double sw = target.ScaleWidth();
    const double sh = target.ScaleHeight();
    // The graph starts 2 % from the left and 40 % down, leaving the space above for the log
    // summary. With a ScaleWidth of 10000 it is drawn from 200 to 9700.
    Twips::setGeometry(tsmPrint, 0.02 * sw, 0.4 * sh, 0.95 * target.Width(), 0.45 * target.Height());
    tsmPrint->setSetDrawLeft(float(0.02 * sw));
    tsmPrint->setSetDrawTop(float(0.4 * sh));
    tsmPrint->setSetDrawWidth(float(0.95 * sw));
    tsmPrint->setSetDrawHeight(float(0.45 * sh));
    QPainter &painter = target.painter();
    painter.save();
    // the graph's labels and titles in the program's type, none too small to read on paper
    QFont font = tsmPrint->Font();
    // Qt reports -1 points for a font sized in pixels; such a font is left alone.
    if (font.pointSizeF() > 0 && font.pointSizeF() < QmPrinter::SmallestFittedPoints)
        font.setPointSizeF(QmPrinter::SmallestFittedPoints);
    painter.setFont(font);
    tsmPrint->setDrawObj(&painter);
    try {
        tsmPrint->Refresh();
    } catch (...) {
        // The painter belongs to the printer, which is gone once cmdPrint_Click leaves its try
        // block, while tsmPrint lives on; the pointer must be cleared on this path too. The
        // rethrow lets cmdPrint_Click abandon the document.
        tsmPrint->setDrawObj(nullptr);
        painter.restore();
        throw;
    }
    tsmPrint->setDrawObj(nullptr);
    painter.restore();
}

QString frmPrint::kindText() const
{
    const auto inParens = [](int id) { return QStringLiteral("  (") + GetResText(id) + QLatin1Char(')'); };
    switch (DataType) {
    case IntervalTrend: return QStringLiteral("  (Interval Trend)");
    case AlarmTrend:
        // an alarm record taken as an interval sampling
        return AlarmData && AlarmData->header().Sampling == 2 ? QStringLiteral("  (Interval Trend)")
                                                              : QStringLiteral("  (Alarm Trend)");
    case CalibrationHistory: return QStringLiteral("  (Calibration History)");
    case LatestCalibrationList: return QStringLiteral("  (Last Calibration)");
    case AlarmEvents: return QStringLiteral("  (Alarm Event)");
    case TroubleEvents: return QStringLiteral("  (Trouble Event)");
    case PowerEvents: return QStringLiteral("  (Power Event)");
    case SensorHistory: return QStringLiteral("  (Sensor History)");
    case BarHole: return QStringLiteral("  (Bar Hole)");
    case BumpTest: return QStringLiteral("  (Bump Test)");
    case NormalSnapshot: return inParens(5679);
    case LatestBumpList: return QStringLiteral("  (Last Bump Test)");
    case LeakCheck: return inParens(5720);
    case SettingChanges: return QStringLiteral("  (Setting Event)");
    case BenzeneSelect: return inParens(5689);
    // An empty text leaves the title on its own.
    default: return QString();
    }
}

void frmPrint::PrintPageHeader(QmPrinter &target)
{
    target.ForeColor = QColor(0, 0, 0);
    target.setFontName(font().family());
    target.setFontSize(12);
    target.setFontBold(true);
    // The certificate's heading has no date or kind, and returns with 12-point bold still
    // selected.
    if (DataType == Certificate) {
        const QString title = QStringLiteral("CALIBRATION REPORT");
        target.CurrentX = (target.ScaleWidth() - target.TextWidth(title)) / 2;
        target.CurrentY = 1200;
        target.Print(title, false);
        return;
    }
    const double left = 0.02 * target.ScaleWidth() + 10;
    const double top = 0.02 * target.ScaleHeight() + 10;
    const QString now = FormatGeneralDate(QDateTime::currentDateTime());
    // The date is measured in the 9-point type it is printed in, before the title, because its
    // left edge limits the title's width. With a ScaleWidth of 11000 and a date 1600 wide, dateX
    // is 9100, left is 230 and the title gets 9100 - 200 - 230 = 8670.
    target.setFontSize(9);
    const double dateX = target.ScaleWidth() - target.TextWidth(now) - 300;
    target.setFontSize(12);
    target.CurrentX = left;
    target.CurrentY = top;
    // The title is this literal whatever the log's model; a long kind text keeps clear of the date.
    target.PrintFitted(QStringLiteral("QM-7T Data Logger") + kindText(), dateX - kHeaderGap - left);
    target.setFontSize(9);
    target.CurrentX = dateX;
    target.CurrentY = top;
    target.Print(now);
    target.setFontBold(false);
    target.setFontSize(BodyPoints);
}
