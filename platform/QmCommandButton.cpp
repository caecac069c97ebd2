/*
 * Paints the button in two steps: the style draws it with an empty caption, then the caption is
 * drawn centred and word-wrapped inside the style's contents area.
 */
#include "platform/QmCommandButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

void QmCommandButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    p.drawItemText(area, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(), caption, QPalette::ButtonText);
}
