/*
 * Cuts stored texts for trees and labels through ShownText; an item also keeps its whole text
 * under a data role of its own, where ItemText finds it.
 */
#include "platform/ItemText.h"

#include <QLabel>
#include <QTreeWidgetItem>

#include "core/ShownText.h"

namespace {
// beyond the roles the program's trees and lists give their items
constexpr int kWholeTextRole = Qt::UserRole + 64;
}  // namespace

void SetItemText(QTreeWidgetItem *item, int column, const QString &text)
{
    const QString tip = ShownToolTip(text);
    item->setText(column, ShownText(text));
    item->setToolTip(column, tip);
    // An invalid value clears the whole text an earlier call stored, so ItemText falls back to the
    // shown text.
    item->setData(column, kWholeTextRole, tip.isEmpty() ? QVariant() : QVariant(text));
}

QString ItemText(const QTreeWidgetItem *item, int column)
{
    const QVariant whole = item->data(column, kWholeTextRole);
    return whole.isValid() ? whole.toString() : item->text(column);
}

void SetLabelText(QLabel *label, const QString &text)
{
    label->setText(ShownText(text));
    label->setToolTip(ShownToolTip(text));
}
