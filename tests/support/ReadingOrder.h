#pragma once
#include <QFont>
#include <QString>

namespace TestSupport {
// Where the parts of a reading's text ("-12.5 ppm", in any locale's digits and signs) stand when the
// text is laid out on one line in that direction (Qt::LayoutDirectionAuto: the direction of its first
// strong character, as a painter lays it out): "" when its minus, its digits and its unit follow
// one another from left to right, else what stands out of place.
QString ReadingOrderFault(const QString &text, const QFont &font, Qt::LayoutDirection direction);
}  // namespace TestSupport
