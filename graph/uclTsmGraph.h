#pragma once
// The program's trend graph: a whole log of time-stamped samples, several series with their own Y
// scales, event marks with labels, a time grid, zoom with a scroll bar and a cursor with a value
// read-out. It draws on its own picture box, or on a painter handed to it (a printer, a PDF).
//
// A host loads it in this order: Clear; CursorVisible; a bold font; AddSample (and EventVisible)
// per series; titles; for each sample valueX then valueY of every series (sample 0 first, as the
// other times count their seconds from it); EventX and EventFlag per mark, then EventCount;
// SampleCount; SampleVisible; Zoom 1, MinX/MaxX/MinY/MaxY 0 for the automatic ranges; Refresh.
//
// "Fails" below means std::out_of_range is thrown and nothing is changed; "ignored" means the call
// returns and changes nothing. Nothing redraws unless said so: the hosts call Refresh.
#include <QColor>
#include <QCursor>
#include <QFrame>
#include <QString>
#include <QVariantMap>

#include <memory>

#include "core/ShownText.h"
#include "core/VbDate.h"
#include "graph/GraphStore.h"

class GraphCursorLine;
class GraphSurfaceMemory;
class QAction;
class GraphPicture;
class QLabel;
class QMenu;
class QPainter;
class QScrollBar;

class uclTsmGraph : public QFrame {
    Q_OBJECT
public:
    explicit uclTsmGraph(QWidget *parent = nullptr);
    ~uclTsmGraph() override;

    // --- series ---
    // Adds a series and returns its number. The first series takes slot 0; "Temperature" as a later
    // series is named "Temp.". An empty format keeps the slot's format.
    int AddSample(const QString &names, const QColor &Colors, const QString &unit, const QString &Formats,
                  float FullScale, const QString &Formats_l, float FullScale_l);
    // Empties series, marks, common labels, sample count, cursor and read-out offset; keeps the
    // sample times, zoom, range, titles, formats, colours and the drawing target.
    void Clear();
    // N: the highest series slot (the blank spare slot); the write is ignored.
    qint32 SampleDataCount() const { return m_g.N(); }
    void setSampleDataCount(qint32) {}
    // Series at or beyond N: the name reads "" and the colour 0, writes are ignored.
    QString ValueName(qint32 Index) const;
    void setValueName(qint32 Index, const QString &name);
    QColor ValueColor(qint32 Index) const;
    void setValueColor(qint32 Index, const QColor &color);
    // Slots 0 to N; the write is ignored at or beyond N; the read fails outside 0 to N.
    bool SampleVisible(int SampleNum) const;
    void setSampleVisible(int SampleNum, bool visible);
    // Reads and writes slots 0 to N, fails outside.
    QString FormatY(int SampleNum = 0) const;
    void setFormatY(const QString &format, int SampleNum = 0);
    // Reads slots 0 to N (fails outside); writes are ignored at or beyond N.
    float MinY(int SampleNum = 0) const;
    void setMinY(float value, int SampleNum = 0);
    float MaxY(int SampleNum = 0) const;
    void setMaxY(float value, int SampleNum = 0);
    // Y grid step of a series (fails outside 0 to N); the write is ignored.
    float PosYStp(int SampleNum = 0) const;
    void setPosYStp(float, int SampleNum = 0);

    // --- samples ---
    static constexpr qint32 MaxSamples() { return GraphLimits::MaxSample; }
    static constexpr qint32 MaxEvents() { return GraphLimits::MaxEvent; }
    // Time of sample Index; fails outside 0 to MaxSamples(). The axis grows as it is written; an
    // index never written reads the empty record.
    VbDate valueX(int Index) const;
    void setValueX(int Index, const VbDate &time);
    // As valueX; a write to MaxSamples() is ignored, and a write raises SampleCount to Number.
    VbDate DataX(int Number) const { return valueX(Number); }
    void setDataX(int Number, const VbDate &time);
    // Value of a sample; -0.01 is a missing reading. Write: ignored at or beyond series N, fails
    // outside sample 0 to MaxSamples(). Read: slots 0 to N, samples 0 to MaxSamples() (0 where
    // never written).
    float valueY(int Index, int Number) const;
    void setValueY(int Index, int Number, float value);
    qint32 SampleCount() const { return m_g.SampleCount; }
    void setSampleCount(qint32 n) { m_g.SampleCount = n; }

    // --- event marks ---
    // Label of mark Index of a series; a series at or beyond N addresses the common list (one
    // label per sample index). Write ignored from index 2048; read fails outside 0 to 2048.
    QString EventFlag(int SampleNum, int Index) const;
    void setEventFlag(int SampleNum, int Index, const QString &label);
    // Marks of a series shown; at or beyond N the common list's.
    bool EventVisible(int SampleNum) const;
    void setEventVisible(int SampleNum, bool visible);
    // Time of mark Number of slot GasNo (0 to N, fails outside). Write ignored from 2048 and raises
    // the slot's count to Number once sample 0 holds a real date; read fails outside 0 to 2048.
    VbDate EventX(int GasNo, int Number) const;
    void setEventX(int GasNo, int Number, const VbDate &time);
    qint16 EventCount(int GasNo) const;
    void setEventCount(int GasNo, qint16 n);
    // The labelled series mark nearest to valueX (seconds, from xData) and valueY (twips); the
    // empty date 0 and "" when none is within a fortieth of the window and 180 twips.
    void SearchEvent(float valueX, qint32 valueY, VbDate &EvtDate, QString &EvtName) const;

    // --- range, zoom, titles, formats ---
    float MinX() const { return m_g.MinX; }
    void setMinX(float v) { m_g.MinX = v; }
    float MaxX() const { return m_g.MaxX; }
    void setMaxX(float v) { m_g.MaxX = v; }
    qint16 Zoom() const { return m_g.Zoom; }
    // Shows the first 1/z of the samples with the scroll bar for the rest; ignored below two
    // samples; fails for a factor below 1 and, with the factor kept, when a window would hold
    // fewer than two samples.
    void setZoom(qint16 z);
    float PosXStp() const { return m_g.XStep; }
    void setPosXStp(float) {}
    QString FormatX() const { return m_g.FormatX; }
    void setFormatX(const QString &format) { m_g.FormatX = format; }
    QString ScaleXFormat() const { return m_g.FormatX; }
    void setScaleXFormat(const QString &format) { m_g.FormatX = format; }
    QString TitleTop() const { return m_g.TitleTop; }
    // a title of a stored name of any length stays one line the graph can draw
    void setTitleTop(const QString &t) { m_g.TitleTop = ShownText(t); }
    QString TitleBottom() const { return m_g.TitleBottom; }
    void setTitleBottom(const QString &t) { m_g.TitleBottom = t; }
    QColor ScaleColor() const { return m_g.ScaleColor; }
    void setScaleColor(const QColor &c) { m_g.ScaleColor = c; }
    QColor BackColor() const;
    void setBackColor(const QColor &color);
    float DrawLineWidth() const { return m_g.DrawLineWidth; }
    void setDrawLineWidth(float w) { m_g.DrawLineWidth = w; }
    float ScaleLineWidth() const { return m_g.ScaleLineWidth; }
    void setScaleLineWidth(float w) { m_g.ScaleLineWidth = w; }
    bool TestDisp() const { return false; }
    void setTestDisp(bool) {}

    // --- drawing ---
    // The drawing target: nullptr is the picture box; a painter active on a printer, a PDF or a
    // window draws the graph into the drawing rectangle below, in the painter's font. The host
    // sets nullptr again before the painter ends; a painter no longer active counts as unset.
    QPainter *DrawObj() const { return m_drawObj; }
    void setDrawObj(QPainter *painter) { m_drawObj = painter; }
    // Drawing rectangle in twips on a target other than the picture box; a size of 0 takes the
    // picture box's.
    float SetDrawLeft() const { return m_g.SetDrawLeft; }
    void setSetDrawLeft(float v) { m_g.SetDrawLeft = v; }
    float SetDrawTop() const { return m_g.SetDrawTop; }
    void setSetDrawTop(float v) { m_g.SetDrawTop = v; }
    float SetDrawWidth() const { return m_g.SetDrawWidth; }
    void setSetDrawWidth(float v) { m_g.SetDrawWidth = v; }
    float SetDrawHeight() const { return m_g.SetDrawHeight; }
    void setSetDrawHeight(float v) { m_g.SetDrawHeight = v; }
    // True: paint requests and size changes redraw; false: only Refresh draws.
    bool AutoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool on) { m_autoRedraw = on; }
    // Redraws everything now, also with AutoRedraw false.
    void Refresh();
    // Zoom 1 with both axes ranged from the data, then Refresh: how a freshly loaded graph is shown.
    void ShowWhole();
    void Cls();
    // The picture box; its image() is what the hosts copy or save.
    GraphPicture *Picture() const { return picGraph; }
    // The drawing font: the control's own, which the hosts set (a picture box inside a styled
    // window may not inherit it).
    QFont Font() const;
    double CurrentX() const { return m_currentX; }
    double CurrentY() const { return m_currentY; }
    // Width and height of a text on the drawing target in its font, twips.
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text) const;
    // Twips on the drawing target from X seconds and Y values, and back; yData and yPos fail
    // outside series 0 to N.
    float xPos(float vals) const { return m_g.xPos(vals); }
    float yPos(float vals, int SampleNum = 0) const { return m_g.yPos(vals, SampleNum); }
    float xData(float vals) const { return m_g.xData(vals); }
    float yData(float vals, int SampleNum = 0) const { return m_g.yData(vals, SampleNum); }

    // --- cursor ---
    QColor CursorColor() const;
    void setCursorColor(const QColor &NewColor);
    bool CursorVisible() const;
    // Shows or hides the cursor line and its read-out at once.
    void setCursorVisible(bool visible);
    float CursorPos() const { return m_g.CursorPos; }
    float ReadoutOffset() const { return m_g.ReadoutOffset; }

    // --- the control in its host ---
    qint16 Appearance() const { return m_appearance; }
    void setAppearance(qint16 value);
    qint16 BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(qint16 value);
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    // Mouse pointer of the picture box: 0 default, 99 the MouseIcon, else the standard shapes.
    qint16 MousePointer() const { return m_mousePointer; }
    void setMousePointer(qint16 shape);
    QCursor MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QCursor &icon);
    // Shows a menu at X, Y (twips on the picture box; the mouse position when either is negative),
    // with DefaultMenu as its default entry.
    void PopupMenu(QMenu *Menu, float X = -1, float Y = -1, QAction *DefaultMenu = nullptr);
    // The saved properties "Enabled", "Appearance" and "BorderStyle": read with their defaults;
    // written only when they differ from them.
    void ReadProperties(const QVariantMap &bag);
    void WriteProperties(QVariantMap &bag) const;

signals:
    // Raised before the control's own reaction, which then uses the arguments as left here.
    void Click();
    void DblClick();
    void KeyDown(qint16 &KeyCode, qint16 &Shift);
    void KeyPress(qint16 &KeyAscii);
    void KeyUp(qint16 &KeyCode, qint16 &Shift);
    // Button 1 left, 2 right, 4 middle; Shift 1 Shift, 2 Ctrl, 4 Alt; X and Y twips on the picture.
    void MouseDown(qint16 &Button, qint16 &Shift, float &X, float &Y);
    void MouseMove(qint16 &Button, qint16 &Shift, float &X, float &Y);
    void MouseUp(qint16 &Button, qint16 &Shift, float &X, float &Y);
    // A saved property changed ("Enabled", "Appearance", "BorderStyle").
    void PropertyChanged(const QString &name);
    // A drawing of the picture ended: what the picture shows now is the graph's.
    void PictureDrawn();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DrawingPass();
    void DrawOn(QPainter &painter, bool onPicture);
    void DrawCursorReadout();
    void placePicture();
    void applyFrame();
    void KeyHandling(qint16 KeyCode, qint16 Shift);
    void MouseHandling(float X);
    void ScrollHandling(int v);
    bool inputEvent(QEvent *event);

    GraphStore m_g;
    std::unique_ptr<GraphSurfaceMemory> m_surfaceMemory;
    GraphPicture *picGraph = nullptr;
    QScrollBar *hslWidth = nullptr;
    GraphCursorLine *linCursor = nullptr;
    QLabel *lblMsg = nullptr;
    QPainter *m_drawObj = nullptr;
    bool m_autoRedraw = true;
    bool m_forceRedraw = false;
    double m_currentX = 0;
    double m_currentY = 0;
    qint16 m_appearance = 1;
    qint16 m_borderStyle = 1;
    qint16 m_mousePointer = 0;
    bool m_cursorVisible = true;
    bool m_savedEnabled = true;
    bool m_pressed = false;
    QCursor m_mouseIcon;
};
