#include "platform/AppFont.h"

#include <QApplication>
#include <QFontInfo>

QFont ToQFont(const AppFontDesc &desc)
{
    QFont f = QApplication::font();
    f.setFamilies(ProgramFaces(desc.name.isEmpty() ? f.family() : desc.name));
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
        f.setFamilies(ProgramFaces(QStringLiteral("Arial")));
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

QStringList ProgramFaces(const QString &face)
{
    // The platform's own choice for Japanese may be a face without bold (VL Gothic, IPA Gothic),
    // whose bold the toolkit fakes by drawing each character twice: it reads as regular.
    static const QString japanese = QStringLiteral("Noto Sans CJK JP");
    QStringList faces{face};
    // A name the platform serves by another face (Arial by Liberation Sans) is no face of its own:
    // followed by further faces it would be passed over, so the serving face follows it.
    const QString served = QFontInfo(QFont(face)).family();
    if (served != face)
        faces << served;
    if (!faces.contains(japanese))
        faces << japanese;
    return faces;
}
