// The window title and the captions of the main window's controls from the text table.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "core/ResourceStrings.h"
#include "mainwindow/frmMain.h"
#include "platform/QmGrid.h"
#include "platform/TextFit.h"

namespace {
// Puts numbered texts from GetResText on the window title and on the controls page by page, then
// fits the result in one last pass. The two helpers do the work: one sets a single control, with
// setTitle for a group box and setText for other types, the other walks an array of controls. The
// control pointers are dereferenced without a test, so CreateControls has to have run before
// LoadCaptions.
template <typename Control>
void caption(Control *c, int id)
{
    if constexpr (std::is_same_v<Control, QGroupBox>)
        c->setTitle(GetResText(id));
    else
        c->setText(GetResText(id));
}

// Each pair is a position in the array and a text number, so an array can be filled in part and in
// any order. The position is not checked against N: a pair must name an element that exists and
// holds a control.
template <typename Control, size_t N>
void captions(const std::array<Control *, N> &controls, std::initializer_list<std::pair<int, int>> indexAndId)
{
    for (const auto &[index, id] : indexAndId)
        caption(controls[size_t(index)], id);
}
}  // namespace

void frmMain::LoadCaptions()
{
    // The part number in the title follows text 101: 20517 when it reads exactly "JP", otherwise
    // 20518.
    const QString partNumber = GetResText(101) == QLatin1String("JP") ? QStringLiteral("20517") : QStringLiteral("20518");
    setWindowTitle(GetResText(5001) + QStringLiteral(" [P.No.") + partNumber + QStringLiteral("]"));
    captions(cmdInst, {{0, 5002}, {1, 5003}, {2, 5004}, {3, 5009}, {4, 5006}, {5, 5007}});
    captions(fraMenu, {{0, 5002}});
    captions(fraDown, {{0, 5021}});
    captions(lblStatus, {{0, 5022}, {1, 5023}});
    captions(lblTitle, {{0, 5012}});
    captions(fraDown, {{3, 5025}});
    captions(lblStatus, {{2, 5026}, {3, 5027}, {4, 5028}, {11, 5048}});
    captions(fraDown, {{1, 5032}});
    captions(chkAutoLoad, {{0, 5033}, {1, 5034}, {2, 5063}});
    captions(fraDown, {{2, 5035}});
    captions(cmdDown, {{0, 5036}, {1, 5037}, {2, 5038}, {3, 5040}, {4, 5041}});
    captions(fraMenu, {{1, 5051}});
    caption(fraInst, 5052);
    // The labels left out here, 3, 4, 5, 7 and 9, are the ones CreateInstrumentPage places
    // directly below these five.
    captions(lblInst, {{0, 5053}, {1, 5054}, {2, 5055}, {6, 5056}, {8, 5060}});
    captions(fraMenu, {{2, 5101}});
    captions(chkLog, {{0, 5102}, {1, 5104}, {2, 5103}});
    caption(cmdDetail, 5005);
    caption(cmdLogInst, 5025);
    captions(fraMenu, {{3, 5151}});
    captions(optBrowse, {{0, 5152}, {1, 5153}});
    for (int i = 0; i < 6; ++i)
        chkBrowse[size_t(i)]->setText(DefaultGasName(i));
    captions(chkBrowse, {{6, 5154}, {7, 5155}});
    captions(lblTitle, {{1, 5156}});
    captions(cmdBrowse, {{0, 5161}, {1, 5157}, {2, 5158}, {3, 5159}, {4, 9101}});
    caption(chkEvent, 5160);
    caption(chkOutline, 5164);
    captions(fraMenu, {{4, 5254}});
    captions(optHistory, {{0, 5251}, {1, 5252}, {2, 5253}});
    caption(cmdLastCal, 5161);
    caption(fraMenu41, 5254);
    caption(fraMenu42, 5258);
    captions(optBumpHistory, {{0, 5255}, {1, 5256}, {2, 5257}});
    caption(cmdLastBump, 5161);
    captions(fraMenu, {{5, 5201}});
    captions(fraOption, {{0, 5202}});
    // Buttons count from 1 but gases from 0: button 1 gets text 5204 with gas name 0 inserted,
    // button 6 the one with gas name 5.
    for (int i = 1; i <= 6; ++i)
        cmdOptionDisp[size_t(i)]->setText(GetResText(5204, {DefaultGasName(i - 1)}));
    captions(cmdOptionDisp, {{7, 5226}});
    captions(fraOption, {{1, 5208}});
    captions(lblOption, {{0, 5209}, {1, 5210}, {2, 5211}, {3, 5212}, {4, 5213}, {7, 5223}, {8, 5224}, {9, 8009}, {10, 8071}});
    caption(lblO4, 5237);
    captions(lblOption, {{12, 5234}});
    caption(lblXA, 8048);
    captions(lblOption, {{13, 8139}, {14, 8140}});
    captions(cmdOption, {{0, 5214}, {1, 5215}, {2, 5216}, {3, 5221}});
    captions(fraOption, {{2, 5216}});
    vfgCal->setFormatString(GetResText(5217));
    captions(cmdCal, {{0, 5218}, {1, 5219}, {2, 5220}});
    // Stays last, so that the captions set above are in place when the window is fitted.
    TextFit::fitAll(this);
}
