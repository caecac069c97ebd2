#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTextEdit;
class QWidget;

// The calibration certificate form: a page of bordered cells that the certificate flow fills from
// the data viewer, with seven texts for the user to complete. Print sets gCertificatePrint and hides
// the form, which stays for the print window to read; Close, Esc and the close box leave it unset.
// A page higher than the screen's work area scrolls under a vertical bar.
class frmCertificate : public QDialog {
    Q_OBJECT
public:
    static constexpr double PageWidth = 11000;
    static constexpr double PageHeight = 10650;

    explicit frmCertificate(QWidget *parent = nullptr);
    ~frmCertificate() override;

    void cmdPrint_Click();
    void cmdClose_Click();
    void optLeft_Click();
    void optCenter_Click();
    void VScroll1_Change();

    // The six multi-line boxes hold their lines ended by CR LF, as stored and printed; a box takes
    // at most its maximum length of characters, counted in that form, and no more lines than print.
    // It shows its text in the lines the printout gives it.
    static QString Text(const QTextEdit *box);
    static void setText(QTextEdit *box, const QString &text);
    static void setMaxLength(QTextEdit *box, int length);

    std::array<QLabel *, 11> Label2{};  // band headings
    std::array<QLabel *, 5> Label3{};   // identity captions
    std::array<QLabel *, 6> Label4{};   // result-table row captions
    QLabel *lblDate_val = nullptr;
    QLabel *lblNumber_val = nullptr;
    QLabel *lblSerial_val = nullptr;
    QLabel *lblManu_val = nullptr;
    QLabel *lblModel_val = nullptr;
    QLabel *lblStation_val = nullptr;
    QLabel *lblUser_val = nullptr;
    std::array<QLabel *, 5> lblGas{};
    std::array<QLabel *, 5> lblGasRange{};
    std::array<QLabel *, 5> lblGasCons{};
    std::array<QLabel *, 5> lblGasBefore{};
    std::array<QLabel *, 5> lblGasAfter{};
    std::array<QLabel *, 5> lblResult{};
    QTextEdit *txtLABO_NAME = nullptr;
    QTextEdit *txtLABO_ADR = nullptr;
    QTextEdit *txtSTD = nullptr;
    QTextEdit *txtTRACE = nullptr;
    QTextEdit *txtENV = nullptr;
    QTextEdit *txtOBSERV = nullptr;
    QLineEdit *txtEXEC = nullptr;
    QGroupBox *Frame1 = nullptr;
    QRadioButton *optLeft = nullptr;
    QRadioButton *optCenter = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdClose = nullptr;
    QWidget *pic1 = nullptr;  // the viewport
    QWidget *pic2 = nullptr;  // the page
    QScrollBar *VScroll1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void reject() override;

private:
    void CreatePage();
    void Form_Load();
    void Form_Resize();
    void setTextAlignment(Qt::Alignment alignment);
    // The form's height in twips, with the design's allowance for title bar and borders.
    double formHeight() const;
    void setFormHeight(double twips);
    QTextEdit *textBox(const char *name, double left, double top, double width, double height, int lines);
    static void showPrintedLines(QTextEdit *box, bool keepCursor);
    static void fitFont(QTextEdit *box, const QStringList &lines);
};
