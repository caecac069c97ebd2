#pragma once
// A main window whose link talks to the simulator, with the option page filled after an
// information read, as the download page's read leaves it.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "core/Globals.h"
#include "download/DownloadWorkflow.h"
#include "core/ResourceStrings.h"
#include "instrument/clsInstrument.h"
#include "link/uclQmif.h"
#include "mainwindow/frmMain.h"
#include "platform/QmGrid.h"
#include "support/SimulatedLink.h"
#include "support/TestSupport.h"

class OptionPageFixture {
public:
    // stateLines: simulator state over its default instrument; simulatorArgs: its faults.
    bool start(const QStringList &stateLines = {}, const QStringList &simulatorArgs = {})
    {
        faults = simulatorArgs;
        gStartFolder = dir.path();
        QFile state(file("state.txt"));
        if (!state.open(QIODevice::WriteOnly))
            return false;
        state.write(stateLines.join('\n').toLatin1());
        state.close();
        if (!plugIn())
            return false;
        w.LoadCaptions();
        w.SetDefaults();
        if (!SimulatedLink::openOn(link(), sim.portNumber()))
            return false;
        w.resize(1100, 820);
        w.show();
        return true;
    }

    // The simulator started afresh on a new terminal, as the instrument the state file describes.
    bool plugIn()
    {
        qputenv("QM7T_SIM_STATE", file("state.txt").toLocal8Bit());
        qputenv("QM7T_SIM_WRITES", file("writes.txt").toLocal8Bit());
        const bool started = sim.start(faults);
        qunsetenv("QM7T_SIM_STATE");
        qunsetenv("QM7T_SIM_WRITES");
        return started;
    }

    // The download page's information read, then the option page opened from the menu; the log
    // pane is emptied so that a test sees only its own lines.
    bool read()
    {
        auto *workflow = w.findChild<DownloadWorkflow *>();
        if (!workflow || !workflow->ReadInstrumentInfo())
            return false;
        w.rtbLog->clear();
        w.cmdInst_Click(4);
        return w.fraMenu[5]->isVisible();
    }

    uclQmif &link() { return *w.uclQM5530; }
    clsInstrument &r() { return w.CurrentInstrument(); }
    QString file(const QString &name) const { return dir.filePath(name); }
    // Every write the simulator accepted.
    QStringList writes() const
    {
        QFile f(file("writes.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts)
                                           : QStringList();
    }
    QString serialLog() const
    {
        QFile f(file("SerialLog.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    QTemporaryDir dir;
    QStringList faults;
    SimulatorProcess sim;
    frmMain w;
};

// Types text into a grid cell's editor, key by key as a keyboard of the text's script sends it (a
// Persian "۱" comes as a key that carries that character), and ends the edit with Return.
inline bool typeIntoCell(QmGrid *grid, int row, int col, const QString &text)
{
    grid->setFocus();
    grid->setRow(row);
    grid->setCol(col);
    grid->editCell();
    auto *editor = grid->viewport()->findChild<QLineEdit *>();
    if (!editor)
        return false;
    editor->clear();
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, editor, c.unicode() < 128 ? QTest::asciiToKey(char(c.unicode())) : Qt::Key(c.unicode()),
                            QString(c), Qt::NoModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the view commits the edit through its event queue
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

// Screenshots per platform plugin, as the main window's layout test writes them.
inline QString screensFolder()
{
    const QString path = TestSupport::buildDir() + QStringLiteral("/screens/") + QGuiApplication::platformName();
    QDir().mkpath(path);
    return path;
}
