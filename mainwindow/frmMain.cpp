#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include "core/Defaults.h"
#include "core/GeneralDate.h"
#include "core/ReplacedFile.h"
#include "core/SaveJournal.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "core/SettingsFile.h"
#include "core/WorkingMemory.h"
#include "instrument/clsInstrument.h"
#include "link/uclQmif.h"
#include "mainwindow/MainWindowSize.h"
#include "mainwindow/WindowPlacement.h"
#include "platform/AppFont.h"
#include "platform/CaptionColour.h"
#include "platform/QmFrameStyle.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "platform/TerminationSignals.h"
#include "platform/Twips.h"

namespace {
QString joinPath(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The serial log of the last run must be gone before this run writes its first line; a file that
// another program keeps is waited for a few seconds at most.
void DeleteSerialLog(const QString &path)
{
    QDeadlineTimer deadline(5000);
    while (QFile::exists(path) && !QFile::remove(path) && !deadline.hasExpired())
        QThread::msleep(50);
}
}  // namespace

frmMain::frmMain(QWidget *parent) : QWidget(parent)
{
    // Creation: the serial settings start at their default.
    gCommSettings = QStringLiteral("921600,n,8,1");
    CreateControls();
    uclQM5530 = new uclQmif(this);
    uclQM5530->setObjectName(QStringLiteral("uclQM5530"));
    for (int i = 0; i < int(cmdInst.size()); ++i)
        connect(cmdInst[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdInst_Click(i); });
    // A request that comes while the window is still loading is answered once it is shown.
    connect(TerminationSignals::instance(), &TerminationSignals::requested, this, [this] {
        if (isVisible())
            closeWithoutQuestion();
    });
    AttachSubsystems(this);
    // what a file saved over could not keep is told when its save ends
    ReplacedFile::setNotice([this](const QString &text) {
        Dialogs::message(text, int(Dialogs::OkOnly) + int(Dialogs::Exclamation), QStringLiteral("QM-7T"), this);
    });
}

frmMain::~frmMain()
{
    ReplacedFile::setNotice(nullptr);
    // Hidden while the members still live: a box that loses its focus now may still store its edit.
    hide();
}

clsInstrument &frmMain::CurrentInstrument()
{
    if (!m_currentInstrument)
        m_currentInstrument = std::make_unique<clsInstrument>();
    return *m_currentInstrument;
}

void frmMain::SetBackColor(QWidget *control, const QColor &color)
{
    // the program's style paints the face flat, in exactly the colour (platform/QmFrameStyle.h); the
    // caption stays readable on it
    control->setProperty(QmFrameStyle::FaceColour, color);
    QPalette caption = control->palette();
    caption.setColor(QPalette::ButtonText, CaptionColourOn(color));
    control->setPalette(caption);
    control->update();
}

QColor frmMain::BackColor(const QWidget *control)
{
    return control->property(QmFrameStyle::FaceColour).value<QColor>();
}

bool frmMain::Form_Load()
{
    gStartFolder = QDir::currentPath();
    // A save the last run was cut off in is put right before any file of the program's is read.
    if (const QStringList righted = FinishCutOffSaves(gStartFolder); !righted.isEmpty())
        Dialogs::message(righted.join(u'\n'), int(Dialogs::OkOnly) + int(Dialogs::Exclamation), GetResText(5001), this);
    FirstActivation = true;
    SetGasCatalogDefaults();
    SetDefaults();
    gTrendSearchBefore = -30;
    gTrendSearchAfter = 45;
    gCommRetry = 3;
    gCommTimeout = 3;
    ReadSettingsFile();
    ApplyWindowSettings();
    if (!DatabaseFree())
        return false;
    // This run's serial log starts empty before anything (the database, the port) writes to it.
    if (gKeepSerialLogs && RotateSerialLogs)
        RotateSerialLogs();
    DeleteSerialLog(joinPath(gStartFolder, QStringLiteral("SerialLog.log")));
    if (!PrepareDatabase())
        return false;

    AutoBoxesReady = false;
    chkAutoLoad[0]->setChecked(gAutoLoad);
    chkAutoLoad[1]->setChecked(gAutoRemoveData);
    chkAutoLoad[2]->setChecked(gAutoTerminate);
    chkAutoLoad[1]->setEnabled(gAutoLoad);
    chkAutoLoad[2]->setEnabled(gAutoLoad);
    AutoBoxesReady = true;

    ShowFontButtonCaption();
    ShowColourButtons();
    ApplyFonts();
    LoadCaptions();

    uclQM5530->setSerialComm(false);
    if (OpenInstrumentPort)
        OpenInstrumentPort();
    // A Retry below 1 would never poll for the instrument, a Timeout below 1 s would give up on every
    // answer, one past the link's reach would be dropped: each is read as the nearest that works.
    uclQM5530->setRetry(qMax<qint16>(gCommRetry, 1));
    uclQM5530->setTimeout(qBound(1, int(gCommTimeout), 3276));

    // The outer size: on the second start a share of the screen, else the saved one or the design's.
    QSize outer;
    const MainWindowSettings &s = gMainWindowSettings;
    if (gExecuteCount == 1) {
        const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
        const double sw = Twips::fromPixelsX(screen.width());
        const double sh = Twips::fromPixelsY(screen.height());
        const double w = 0.8 * sw > 11640 ? 0.8 * sw : 11640;
        const double h = 0.6 * sh > 8250 ? 0.6 * sh : 8250;
        outer = QSize(Twips::toPixelsX(w), Twips::toPixelsY(h));
    } else if (s.Width > 0 && s.Height > 0) {
        outer = QSize(Twips::toPixelsX(s.Width), Twips::toPixelsY(s.Height));
    }
    WindowPlacement::place(this, outer,
                           QSize(Twips::toPixelsX(MainWindowSize::MinimumWidth), Twips::toPixelsY(MainWindowSize::MinimumHeight)));
    // Maximised after the placing, so that the normal size stays the one placed.
    if (s.WindowState == 2)
        setWindowState(windowState() | Qt::WindowMaximized);

    lblOption[5]->setProperty("Tag", FormatGeneralDate(QDateTime::currentDateTime()));
    fraOption[1]->setVisible(true);
    fraOption[2]->setVisible(false);
    OptionGridBusy = false;
    HistoryGridBusy = false;

    txtSuffix->setText(gFactoryRecordSuffix);
    DumpFilePath = joinPath(gStartFolder, QStringLiteral("QM7T.DAT"));
    QTimer::singleShot(0, this, [] { ReserveWorkingMemory(); });
    return true;
}

// The settings file's grouping boxes of the log browser (the window's size and state come with its
// placing at the end of the load).
void frmMain::ApplyWindowSettings()
{
    const MainWindowSettings &s = gMainWindowSettings;
    for (size_t i = 0; i < chkLog.size(); ++i)
        chkLog[i]->setChecked(s.DataSelect[i]);
}

void frmMain::ShowFontButtonCaption()
{
    const QFont f = ToQFont(gAppFont);
    cmdOptionDisp[0]->setFont(f);
    cmdOptionDisp[0]->setText(QStringLiteral("%1(%2)").arg(f.family(), QLocale().toString(f.pointSizeF(), 'g', 7)));
}

void frmMain::ShowColourButtons()
{
    for (int i = 0; i < 6; ++i)
        SetBackColor(cmdOptionDisp[size_t(i + 1)], QmGrid::vbColor(gGraphColors[size_t(i)]));
}

void frmMain::ApplyFonts()
{
    setFont(ToQFont(gAppFont));
    // Only the page frames' captions are bold, not their contents.
    for (QGroupBox *page : fraMenu)
        page->setProperty(QmFrameStyle::BoldCaption, true);
}

void frmMain::Form_Activate()
{
    if (FirstActivation) {
        for (QGroupBox *page : fraMenu) {
            Twips::move(page, 0, Twips::top(page));
            page->hide();
        }
        fraMenu[0]->show();
        uclQM5530->AddLog(GetResText(5541, {FormatFileDate(QDateTime::currentDateTime())}));
        FirstActivation = false;
    }
    Form_Resize();
}

void frmMain::cmdInst_Click(int Index)
{
    switch (Index) {
    case 0:
        if (ShowInstrumentIdentity)
            ShowInstrumentIdentity();
        uclQM5530->setEnabled(true);
        break;
    case 1:
        if (ShowInstrumentInfo)
            ShowInstrumentInfo(CurrentInstrument());
        break;
    case 2:
        cmdInst[2]->setEnabled(false);
        if (BuildLogTree)
            BuildLogTree();
        if (RefreshBrowsePage)
            RefreshBrowsePage();
        cmdInst[2]->setEnabled(true);
        break;
    case 3:
        if (ShowLatestCalibrationList)
            ShowLatestCalibrationList();
        if (ShowLatestBumpList)
            ShowLatestBumpList();
        break;
    case 4:
        if (ShowInstrumentSettings)
            ShowInstrumentSettings();
        uclQM5530->setEnabled(true);
        break;
    case 5:
        close();
        return;
    case 6:
        if (FillSerialList)
            FillSerialList();
        break;
    default:
        return;
    }
    const int page[] = {0, 1, 2, 4, 5, -1, 6};
    ShowPage(page[Index]);
}

void frmMain::ShowPage(int frame)
{
    for (QGroupBox *page : fraMenu)
        page->hide();
    QGroupBox *shown = fraMenu[size_t(frame)];
    shown->show();
    if (frame == 2)
        lvwLog->setFocus();
    // painted once laid out: painted first, the grids of the instrument page took seconds at the
    // page's former geometry
    Form_Resize();
    shown->repaint();
}

void frmMain::closeWithoutQuestion()
{
    m_closeWithoutQuestion = true;
    // An instrument operation runs, or code that waits (for a window, for the instrument) is still
    // running under the window: close as soon as it has ended, so that nothing is lost.
    if (!cmdInst[5]->isEnabled() || !TerminationSignals::atRest()) {
        QTimer::singleShot(500, this, [this] { closeWithoutQuestion(); });
        return;
    }
    close();
}

void frmMain::closeWithoutDisplay()
{
    if (m_closed)
        return;
    m_closed = true;
    tmrInter->stop();
    Closing();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    if (!cmdInst[5]->isEnabled()) {
        event->ignore();
        return;
    }
    if (!m_closeWithoutQuestion
        && Dialogs::message(GetResText(5373), int(Dialogs::YesNo) + int(Dialogs::Question), QStringLiteral("QM-7T"), this)
               != Dialogs::Yes) {
        event->ignore();
        return;
    }
    tmrInter->stop();
    Closing();
    m_closed = true;
    event->accept();
}

void frmMain::Closing()
{
    uclQM5530->setTimerEnabled(false);
    SaveSettings();
    // Released whatever became of the settings file, so that the next start finds the database free.
    m_lock.release();
    gLockFileNumber = 0;
}

void frmMain::SaveSettings()
{
    gAppFont = FromQFont(cmdOptionDisp[0]->font(), gAppFont);
    for (int i = 0; i < 6; ++i) {
        const QColor c = BackColor(cmdOptionDisp[size_t(i + 1)]);
        gGraphColors[size_t(i)] = c.red() + 256 * c.green() + 65536 * c.blue();
    }
    MainWindowSettings &s = gMainWindowSettings;
    for (size_t i = 0; i < chkLog.size(); ++i)
        s.DataSelect[i] = chkLog[i]->isChecked();
    s.WindowState = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    const QSize frame = frameGeometry().size() - geometry().size();
    s.Width = float(Twips::fromPixelsX(normal.width() + frame.width()));
    s.Height = float(Twips::fromPixelsY(normal.height() + frame.height()));
    QString error;
    if (!WriteSettingsFile(&error))
        Dialogs::message(GetResText(30200) + QStringLiteral("\n") + error, int(Dialogs::OkOnly) + int(Dialogs::Critical),
                         QStringLiteral("QM-7T"), this);
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmMain::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

bool frmMain::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(event);
}

void frmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Some platforms (offscreen) never activate a window; the first showing counts as activation.
    if (FirstActivation)
        Form_Activate();
    if (TerminationSignals::instance()->wasRequested())
        QTimer::singleShot(0, this, [this] { closeWithoutQuestion(); });
}
