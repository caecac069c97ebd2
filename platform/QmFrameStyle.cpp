/*
 * A proxy style that draws plain group boxes, neither checkable nor flat, as a sunken line with
 * the caption lying across its top edge. subControlRect places border, contents and caption;
 * drawComplexControl paints the border through proxy(), which leads back to drawPrimitive, and
 * then the caption. Both placing and painting take the caption's position from captionRect, so the
 * gap in the line fits the text. Header texts, coloured command buttons and the password character
 * are handled here too; the rest goes to the base style.
 */
#include "platform/QmFrameStyle.h"

#include <QGroupBox>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeaderV2>
#include <QTextLayout>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

#include "platform/Twips.h"

namespace {
// The caption starts where a frame's controls start, and keeps this much of the line clear either side.
constexpr double CaptionIndentTwips = 120;
constexpr int CaptionGap = 2;

bool isPlainFrame(const QStyleOptionGroupBox *box)
{
    return box && !(box->subControls & QStyle::SC_GroupBoxCheckBox) && !(box->features & QStyleOptionFrame::Flat);
}

// For drawPrimitive, whose option describes a bare frame without sub-controls, so the widget
// itself is asked. A null widget or another kind of widget gives false.
bool isPlainFrame(const QWidget *widget)
{
    const auto *box = qobject_cast<const QGroupBox *>(widget);
    return box && !box->isCheckable() && !box->isFlat();
}

// The caption's line: a Japanese caption's glyphs come from a fallback face that is taller than
// the frame's own font.
int captionHeight(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    // Rounded up, so that a fractional line height does not cut the glyphs; the frame font's own
    // height is the least.
    return std::max(QFontMetrics(font).height(), line.isValid() ? int(std::ceil(line.height())) : 0);
}

// In the frame's own coordinates, left to right.
QRect captionRect(const QRect &frame, const QStyleOption *option, const QWidget *widget, const QString &text)
{
    // The option's metrics belong to the widget's normal font; a bold caption is wider and would
    // outgrow its rectangle.
    const QFontMetrics fm = widget ? QFontMetrics(QmFrameStyle::captionFont(widget)) : option->fontMetrics;
    const int height = widget ? captionHeight(QmFrameStyle::captionFont(widget), text) : fm.height();
    return {frame.left() + Twips::toPixelsX(CaptionIndentTwips), frame.top(), fm.size(Qt::TextShowMnemonic, text).width(),
            height};
}

QColor faceColour(const QWidget *widget)
{
    // Without a widget or the property the colour is invalid, which drawPrimitive takes as no
    // colour of its own.
    return widget ? widget->property(QmFrameStyle::FaceColour).value<QColor>() : QColor();
}

}  // namespace

QFont QmFrameStyle::captionFont(const QWidget *frame)
{
    QFont f = frame->font();
    if (frame->property(BoldCaption).toBool())
        f.setBold(true);
    return f;
}

QRect QmFrameStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                                   const QWidget *widget) const
{
    const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
    if (control != CC_GroupBox || !isPlainFrame(box))
        return QProxyStyle::subControlRect(control, option, sub, widget);
    const QRect r = box->rect;
    const QRect caption = captionRect(r, option, widget, box->text);
    const int h = caption.height();
    switch (sub) {
    // With a caption 17 pixels high the border starts 8 pixels down, behind the middle of the
    // text, and the contents start at 17, below it.
    case SC_GroupBoxFrame: return r.adjusted(0, h / 2, 0, 0);
    case SC_GroupBoxContents: return r.adjusted(2, h, -2, -2);
    // Mirrored for right-to-left: in a frame 200 wide, a caption 50 wide at 8 moves to 142.
    case SC_GroupBoxLabel: return visualRect(box->direction, r, caption);
    default: return QProxyStyle::subControlRect(control, option, sub, widget);
    }
}

void QmFrameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                      const QWidget *widget) const
{
    const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
    if (control != CC_GroupBox || !isPlainFrame(box)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    if (box->subControls & SC_GroupBoxFrame) {
        QStyleOptionFrame frame;
        // Copies the common part only, such as state, palette and direction; the frame's own
        // fields follow one by one.
        frame.QStyleOption::operator=(*box);
        frame.features = box->features;
        frame.lineWidth = box->lineWidth;
        frame.midLineWidth = box->midLineWidth;
        frame.rect = proxy()->subControlRect(control, option, SC_GroupBoxFrame, widget);
        proxy()->drawPrimitive(PE_FrameGroupBox, &frame, painter, widget);
    }
    if ((box->subControls & SC_GroupBoxLabel) && !box->text.isEmpty()) {
        QStyleOptionGroupBox caption(*box);
        // With the label alone left, the base style does not draw a second border.
        caption.subControls = SC_GroupBoxLabel;
        painter->save();
        if (widget) {
            painter->setFont(captionFont(widget));
            // The metrics must follow the font just set, which may be bold where the option's was
            // not.
            caption.fontMetrics = QFontMetrics(painter->font());
        }
        QProxyStyle::drawComplexControl(control, &caption, painter, widget);
        painter->restore();
    }
}

void QmFrameStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    const auto *heading = qstyleoption_cast<const QStyleOptionHeaderV2 *>(option);
    if (element != CE_Header || !heading || heading->textElideMode == Qt::ElideNone) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The option is const, so the text is shortened in a copy, to the width of the style's label
    // area.
    QStyleOptionHeaderV2 shortened(*heading);
    shortened.text = QFontMetrics(painter->font())
                         .elidedText(heading->text, heading->textElideMode,
                                     proxy()->subElementRect(SE_HeaderLabel, heading, widget).width());
    QProxyStyle::drawControl(element, &shortened, painter, widget);
}

void QmFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    // Tested ahead of the group box case, as it applies to any widget that carries the property; a
    // pressed or checked button gets a sunken edge.
    if (const QColor face = faceColour(widget); element == PE_PanelButtonCommand && face.isValid()) {
        painter->fillRect(option->rect, face);
        qDrawShadePanel(painter, option->rect, option->palette, option->state & (State_Sunken | State_On), 2);
        return;
    }
    if (element != PE_FrameGroupBox || !isPlainFrame(widget)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The rect is the border's own; the caption lies over its top line, so the line leaves it clear.
    const QString title = static_cast<const QGroupBox *>(widget)->title();
    QRegion line(option->rect);
    if (!title.isEmpty()) {
        // Measured from the whole widget, as subControlRect does; option->rect already starts half
        // a caption lower.
        const QRect whole = widget->rect();
        const QRect caption =
            visualRect(option->direction, whole, captionRect(whole, option, widget, title));
        // A caption from 8 to 57 clears the line from 6 to 59.
        line -= caption.adjusted(-CaptionGap, 0, CaptionGap, 0);
    }
    painter->save();
    // Intersecting keeps a clip the painter already has, so a partial repaint stays within its
    // area.
    painter->setClipRegion(line, Qt::IntersectClip);
    qDrawShadeRect(painter, option->rect, option->palette, true, 1, 0);
    painter->restore();
}

int QmFrameStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                            QStyleHintReturn *returnData) const
{
    if (hint == SH_LineEdit_PasswordCharacter)
        return u'*';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
