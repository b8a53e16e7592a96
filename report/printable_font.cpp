#include "printable_font.h"

#ifdef Q_OS_WIN

#include <QFontInfo>
#include <QRawFont>

namespace {

/// Windows' faces first; then two that wine finds among the system's fonts.
const char *const trueTypeFaces[] = { "Tahoma", "Arial", "Microsoft Sans Serif", "Courier New",
    "DejaVu Sans", "Liberation Sans" };

/// Whether the face Qt found for `font` has PostScript outlines only.
bool hasOnlyCffOutlines(const QFont &font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    return raw.isValid() && raw.fontTable("glyf").isEmpty() && !raw.fontTable("CFF ").isEmpty();
}

} // namespace

QFont printableFont(const QFont &font)
{
    if (!hasOnlyCffOutlines(font))
        return font;
    for (const char *face : trueTypeFaces) {
        QFont candidate = font;
        candidate.setFamilies({ QString::fromLatin1(face) });
        if (QFontInfo(candidate).family().compare(QLatin1String(face), Qt::CaseInsensitive) == 0
            && !hasOnlyCffOutlines(candidate))
            return candidate;
    }
    return font;
}

#else

// CUPS takes whatever face Qt embeds in its PDF.
QFont printableFont(const QFont &font)
{
    return font;
}

#endif
