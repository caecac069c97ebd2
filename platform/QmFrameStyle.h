#pragma once
#include <QProxyStyle>

// Captioned frames as the window designs assume them: the border starts at half the caption's
// height, so the top line runs through the middle of the caption, which is drawn over the line on
// the window's background. The designs place a frame's first controls just under its caption; a
// border drawn below the caption would run through them. Checkable and flat frames stay as the
// base style draws them.
//
// A page frame's caption is bold while its contents keep the window's font: set the frame's
// property BoldCaption (a style sheet for this would cut the frame's contents off from the
// window's font once it is applied again).
//
// A command button of a colour of its own (the property FaceColour, a QColor) shows a flat face in
// exactly that colour inside a raised border, sunken while pressed: the style sheet that could
// paint it so resolves the button's font alone, in the platform's default face, and no longer
// follows the window's.
//
// A list's heading too long for the room between its section's margins ends in "…" where its
// header asks for it (the base style leaves it whole, and the section's edge cuts it).
//
// A password box shows each character as "*".
class QmFrameStyle : public QProxyStyle {
    Q_OBJECT
public:
    QmFrameStyle() = default;  // over the platform's default style

    static constexpr const char *BoldCaption = "BoldCaption";
    static constexpr const char *FaceColour = "FaceColour";
    // The font the frame's caption is drawn in.
    static QFont captionFont(const QWidget *frame);

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};
