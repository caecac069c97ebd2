/*
 * Swaps the work pump for one that runs the event loop while an instance lives, then puts the
 * former pump and the window's state back.
 */
#include "download/StoreProgress.h"

#include <QCoreApplication>
#include <QPushButton>

#include "core/WorkPump.h"
#include "download/frmUpload.h"

StoreProgress::StoreProgress(frmUpload &window, int kinds)
    : m_window(window),
      m_formerPump(WorkPump::install([] { QCoreApplication::processEvents(); })),
      m_wasShown(window.isVisible()),
      m_canceled(window.Canceled()),
      m_kinds(kinds)
{
    m_window.showModeless();
    m_window.cmdUpload->setEnabled(false);
}

StoreProgress::~StoreProgress()
{
    WorkPump::install(m_formerPump);
    m_window.cmdUpload->setEnabled(true);
    // a Cancel pressed while the image was read still counts for the caller
    m_window.setCanceled(m_canceled);
    if (!m_wasShown)
        m_window.Unload();
}

void StoreProgress::beginKind(const QString &text)
{
    // The count is passed before it is raised: of 8 kinds the first shows 0 done, the last 7.
    m_window.setBlocks(m_begun++, m_kinds);
    m_window.setMessage(text);
    WorkPump::step();
}
