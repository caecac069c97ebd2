#pragma once
#include <QObject>
#include <QString>

// Key filter of the option page's identity boxes: only the header characters (letters, digits,
// blank, "*", "-") up to the box's length; a lower-case letter arrives in upper case; a refused key
// beeps.
class OptionKeyFilter : public QObject {
public:
    OptionKeyFilter(QObject *box, int limit) : QObject(box), m_limit(limit) {}
    // The same rules for a whole text (pasted, or set some other way): upper case, the refused
    // characters dropped, cut to the limit.
    static QString CleanText(const QString &text, int limit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_limit;
};
