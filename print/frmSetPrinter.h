#pragma once
#include <QDialog>
#include <QtGlobal>

class QComboBox;
class QLabel;
class QPushButton;

// The printer choice ("Printer List"): the device names of the program's printer list, the
// current printer preselected. Shown modally through Dialogs::exec; SelNo is the list position
// that OK chose, -1 after Cancel, a closed window or OK with nothing selected.
class frmSetPrinter : public QDialog {
    Q_OBJECT
public:
    explicit frmSetPrinter(QWidget *parent = nullptr);

    qint16 SelNo() const { return m_selNo; }

    QLabel *lblTitle;
    QComboBox *cmbList;
    QPushButton *cmdOk;
    QPushButton *cmdCan;

    // Accepted takes the selected entry (as OK does), anything else -1.
    void done(int result) override;

private:
    void Form_Load();

    qint16 m_selNo = -1;
};
