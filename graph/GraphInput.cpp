// What the graph does with the user and its host: keys and mouse on the picture (each raised to
// the host first), the cursor's focus look, the scroll bar, and the saved properties.
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

#include "core/Rounding.h"
#include "graph/GraphCursorLine.h"
#include "graph/GraphPicture.h"
#include "graph/uclTsmGraph.h"
#include "platform/Twips.h"

namespace {
// Key codes as the hosts know them: letters and digits as their characters.
qint16 keyCode(int key)
{
    // Qt gives these keys the values of their ASCII characters, A being 65, so they pass
    // unchanged. Keys such as the arrows have Qt values beyond 16 bits and need the table below.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<qint16>(key);
    // Relies on Qt numbering the function keys in a row: F5 becomes 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return static_cast<qint16>(112 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    // A key without a code still reaches the host, as KeyDown or KeyUp with 0.
    default: return 0;
    }
}

qint16 shiftState(Qt::KeyboardModifiers m)
{
    // One bit for each modifier, so they add up: Shift with Alt gives 1 + 4 = 5.
    return static_cast<qint16>((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                               (m & Qt::AltModifier ? 4 : 0));
}

qint16 buttonCode(Qt::MouseButtons b)
{
    // Takes a set of buttons because a mouse move can report several held at once: left and right
    // give 3.
    return static_cast<qint16>((b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
                               (b & Qt::MiddleButton ? 4 : 0));
}

Qt::CursorShape cursorShape(qint16 pointer)
{
    switch (pointer) {
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5:
    case 15: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

constexpr int kDefaultAppearance = 1;
constexpr int kDefaultBorderStyle = 1;
}  // namespace

bool uclTsmGraph::eventFilter(QObject *watched, QEvent *event)
{
    // True ends the event here, so the picture box does not see it; on false it goes on through
    // the base class.
    if (watched == picGraph && inputEvent(event))
        return true;
    return QFrame::eventFilter(watched, event);
}

bool uclTsmGraph::inputEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *e = static_cast<QKeyEvent *>(event);
        // Left unhandled so that Qt can still move the focus with these keys.
        if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
            return false;
        qint16 code = keyCode(e->key());
        qint16 shift = shiftState(e->modifiers());
        emit KeyDown(code, shift);
        KeyHandling(code, shift);
        // Keys without text, such as the arrows, raise no KeyPress. The bound keeps the character
        // positive in a qint16.
        if (!e->text().isEmpty() && e->text().at(0).unicode() < 0x8000) {
            qint16 ascii = static_cast<qint16>(e->text().at(0).unicode());
            emit KeyPress(ascii);
        }
        return true;
    }
    case QEvent::KeyRelease: {
        auto *e = static_cast<QKeyEvent *>(event);
        qint16 code = keyCode(e->key());
        qint16 shift = shiftState(e->modifiers());
        emit KeyUp(code, shift);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        // For a move, button() is empty, so the held buttons are sent; a press or release sends
        // the one that changed.
        qint16 button = buttonCode(event->type() == QEvent::MouseMove ? e->buttons() : e->button());
        qint16 shift = shiftState(e->modifiers());
        float x = static_cast<float>(Twips::fromPixelsX(e->position().toPoint().x()));
        float y = static_cast<float>(Twips::fromPixelsY(e->position().toPoint().y()));
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressed = true;
            emit MouseDown(button, shift, x, y);
            MouseHandling(x);
        } else if (event->type() == QEvent::MouseMove) {
            emit MouseMove(button, shift, x, y);
        } else {
            emit MouseUp(button, shift, x, y);
            // A click needs a press seen before and a left release inside the picture. The second
            // press of a double click comes as MouseButtonDblClick, which leaves m_pressed false,
            // so its release raises MouseUp but no second Click.
            if (m_pressed && e->button() == Qt::LeftButton && picGraph->rect().contains(e->position().toPoint()))
                emit Click();
            m_pressed = false;
        }
        return true;
    }
    case QEvent::MouseButtonDblClick:
        emit DblClick();
        return true;
    case QEvent::FocusIn:
        // Returning false lets the picture box handle the focus change as well.
        linCursor->setDotted(false);
        return false;
    case QEvent::FocusOut:
        linCursor->setDotted(true);
        return false;
    default:
        return false;
    }
}

void uclTsmGraph::KeyHandling(qint16 KeyCode, qint16 Shift)
{
    const bool shifted = (Shift & 1) != 0;
    const float step = shifted ? 10.0f : 1.0f;
    // The picture's height in pixels bounds the readout's offset both ways.
    const float h = static_cast<float>(Twips::height(picGraph) / Twips::perPixelY());
    const int n = m_g.SampleCount;
    float &cursor = m_g.CursorPos;
    float &offset = m_g.ReadoutOffset;
    bool moved = true;
    // With Shift a step is 10 samples and is refused near the ends, so the cursor stays within the
    // data: at 9 the left key does nothing, and with 100 samples the right key goes from 88 to 98
    // but does nothing at 95.
    if (KeyCode == 37 && (shifted ? cursor >= 10 : cursor > 0))
        cursor -= step;
    else if (KeyCode == 39 && (shifted ? cursor < n - 11 : cursor < n - 1))
        cursor += step;
    else if (KeyCode == 38 && offset > -h)
        offset -= step;
    else if (KeyCode == 40 && offset < h)
        offset += step;
    else
        moved = false;
    if (moved)
        DrawCursorReadout();
}

void uclTsmGraph::MouseHandling(float X)
{
    // KeyHandling steps from this same position, so the arrow keys go on from the clicked sample.
    m_g.CursorPos = static_cast<float>(m_g.SampleIndexAtX(m_g.xData(X)));
    DrawCursorReadout();
}

void uclTsmGraph::ScrollHandling(int v)
{
    // the window ends one sample after n / z samples, but never past the last sample
    const double end = RoundHalfEven(static_cast<double>(m_g.SampleCount) / m_g.Zoom + v);
    // With 1000 samples, all in use, and a zoom of 4, v = 100 ends at 350, while v = 800 would end
    // at 1050 and is cut to 999. Zoom must not be 0, as the quotient is cast to an integer.
    const qint64 last = std::min<qint64>(static_cast<qint64>(end), m_g.samplesInUse() - 1);
    m_g.MinX = static_cast<float>(m_g.SecondsAt(v));
    m_g.MaxX = static_cast<float>(m_g.SecondsAt(last));
    Refresh();
}

void uclTsmGraph::setMousePointer(qint16 shape)
{
    m_mousePointer = shape;
    // Shape 0 drops the picture's own cursor, so it takes its parent's; 99 selects the icon kept
    // by setMouseIcon.
    if (shape == 0)
        picGraph->unsetCursor();
    else
        picGraph->setCursor(shape == 99 ? m_mouseIcon : QCursor(cursorShape(shape)));
}

void uclTsmGraph::setMouseIcon(const QCursor &icon)
{
    m_mouseIcon = icon;
    // With any other shape the icon is only stored, and setMousePointer(99) brings it in later.
    if (m_mousePointer == 99)
        picGraph->setCursor(icon);
}

void uclTsmGraph::PopupMenu(QMenu *Menu, float X, float Y, QAction *DefaultMenu)
{
    if (!Menu)
        return;
    if (DefaultMenu)
        Menu->setDefaultAction(DefaultMenu);
    // A negative coordinate places the menu at the mouse pointer; otherwise X and Y are twips on
    // the picture.
    const QPoint at = X < 0 || Y < 0 ? QCursor::pos()
                                     : picGraph->mapToGlobal(QPoint(Twips::toPixelsX(X), Twips::toPixelsY(Y)));
    // popup returns at once, so the menu has to live on after this call.
    Menu->popup(at);
}

void uclTsmGraph::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    // The comparison with the last known state keeps a change event that alters nothing from being
    // reported.
    if (event->type() == QEvent::EnabledChange && Enabled() != m_savedEnabled) {
        m_savedEnabled = Enabled();
        emit PropertyChanged(QStringLiteral("Enabled"));
    }
}

void uclTsmGraph::ReadProperties(const QVariantMap &bag)
{
    // Loading saved values is no change to report: setEnabled can run changeEvent at once, and its
    // PropertyChanged is blocked here.
    const QSignalBlocker quiet(this);
    setEnabled(bag.value(QStringLiteral("Enabled"), true).toBool());
    m_savedEnabled = Enabled();
    m_appearance = static_cast<qint16>(bag.value(QStringLiteral("Appearance"), kDefaultAppearance).toInt());
    m_borderStyle = static_cast<qint16>(bag.value(QStringLiteral("BorderStyle"), kDefaultBorderStyle).toInt());
    applyFrame();
}

void uclTsmGraph::WriteProperties(QVariantMap &bag) const
{
    // A value equal to its default is left out, and an older entry for it removed. ReadProperties
    // fills in missing names, so the defaults in both methods must stay the same.
    const auto put = [&bag](const QString &name, const QVariant &value, const QVariant &fallback) {
        if (value == fallback)
            bag.remove(name);
        else
            bag.insert(name, value);
    };
    put(QStringLiteral("Enabled"), Enabled(), true);
    // The cast gives the value the same type as its default, an int, for the comparison and in the
    // bag.
    put(QStringLiteral("Appearance"), int(m_appearance), kDefaultAppearance);
    put(QStringLiteral("BorderStyle"), int(m_borderStyle), kDefaultBorderStyle);
}
