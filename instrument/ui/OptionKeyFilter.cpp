/*
 * Keeps identity text to the permitted header characters on two paths, per key press in
 * eventFilter and for whole texts in CleanText, both resting on IsHeaderKeyValid and upper-casing.
 */
#include "instrument/ui/OptionKeyFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/IdText.h"

QString OptionKeyFilter::CleanText(const QString &text, int limit)
{
    QString out;
    for (const QChar c : text.toUpper())
        if (c.unicode() < 128 && c.unicode() != 8 && IsHeaderKeyValid(qint16(c.unicode())) && out.size() < limit)
            out += c;
    return out;
}

bool OptionKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    // Editing and moving keys carry no printable character; they pass.
    if (text.size() != 1 || text.at(0).unicode() < 32)
        return QObject::eventFilter(watched, event);
    const ushort code = text.at(0).unicode();
    // Selected text does not count, because the insert replaces it: with a limit of 20, a full box
    // with 3 characters selected counts 17 and takes the key.
    const bool room = box->text().size() - box->selectedText().size() < m_limit;
    if (code >= 128 || !IsHeaderKeyValid(qint16(code)) || !room) {
        QApplication::beep();
        return true;
    }
    box->insert(text.toUpper());
    return true;
}
