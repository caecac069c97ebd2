#include "platform/AppFont.h"

#include <QApplication>

QFont ToQFont(const AppFontDesc &desc)
{
    QFont f = QApplication::font();
    if (!desc.name.isEmpty())
        f.setFamily(desc.name);
    if (desc.size > 0)
        f.setPointSizeF(desc.size);
    f.setBold(desc.bold);
    f.setItalic(desc.italic);
    f.setUnderline(desc.underline);
    f.setStrikeOut(desc.strikethrough);
    return f;
}

QFont ProgramFont()
{
    QFont f = ToQFont(gAppFont);
    if (gAppFont.name.isEmpty())
        f.setFamily(QStringLiteral("Arial"));
    return f;
}

AppFontDesc FromQFont(const QFont &font, const AppFontDesc &base)
{
    AppFontDesc d = base;
    d.name = font.family();
    d.size = font.pointSizeF();
    d.bold = font.bold();
    d.italic = font.italic();
    d.underline = font.underline();
    return d;
}
