#include "download/IdentityLabels.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

#include "core/Database.h"
#include "core/Globals.h"
#include "core/ShownText.h"
#include "instrument/clsInstrument.h"
#include "platform/ItemText.h"

namespace {

// Hides a page while it is filled and restores its visibility afterwards.
class HiddenWhileFilled {
public:
    explicit HiddenWhileFilled(QWidget *page) : m_page(page), m_visible(page && page->isVisible())
    {
        if (m_page)
            m_page->hide();
    }
    ~HiddenWhileFilled()
    {
        if (m_page)
            m_page->setVisible(m_visible);
    }
    HiddenWhileFilled(const HiddenWhileFilled &) = delete;
    HiddenWhileFilled &operator=(const HiddenWhileFilled &) = delete;

private:
    QWidget *m_page;
    bool m_visible;
};

// An ID stored by another program may be of any length.
void setText(QLabel *label, const QString &text)
{
    if (label)
        SetLabelText(label, text);
}

}  // namespace

namespace IdentityLabels {

void ShowInstrumentIdentity(QWidget *fraMenu0, QLabel *serial, QLabel *station, QLabel *user, QLineEdit *txtSuffix,
                            const clsInstrument &instrument, bool blank)
{
    {
        HiddenWhileFilled hidden(fraMenu0);
        setText(serial, blank ? QString() : instrument.SerialNo());
        setText(station, blank ? QString() : instrument.StationID());
        setText(user, blank ? QString() : instrument.UserID());
    }
    if (txtSuffix)
        txtSuffix->setText(gFactoryRecordSuffix);
}

bool FillSerialList(QWidget *fraMenu6, QComboBox *cmbSerial, const QString &databasePath)
{
    HiddenWhileFilled hidden(fraMenu6);
    cmbSerial->clear();
    QString error;
    QSqlDatabase db = Database::connection(databasePath, &error);
    if (!db.isOpen())
        return false;
    QSqlQuery query(db);
    // In stored order, not in the order of an index that holds the column; each number as far as
    // the entry shows it, which is the entry's data that the time summary selects by.
    if (!DbSelect(query, QStringLiteral("Select DistInct %1 From Log_Head Not Indexed;").arg(ShownStartSql(QStringLiteral("SerialNo"))),
                  {}, &error))
        return false;
    while (query.next()) {
        const QVariant serial = query.value(0);
        if (serial.isNull())
            continue;
        const QString shown = serial.toString();
        cmbSerial->addItem(ShownText(shown), shown);
        cmbSerial->setItemData(cmbSerial->count() - 1, ShownToolTip(shown), Qt::ToolTipRole);
    }
    // selecting the first entry builds the time summary of that instrument
    cmbSerial->setCurrentIndex(cmbSerial->count() > 0 ? 0 : -1);
    return true;
}

}  // namespace IdentityLabels
