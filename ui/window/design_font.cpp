#include "design_font.h"

#include "design_face_fallback.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>

#include <algorithm>

namespace {

// Debian's fonts-wine ships a Tahoma-compatible face in a folder fontconfig does not scan. Only
// the regular face is taken: the bold face that comes with it draws thin, spaced-out strokes,
// while Qt's emboldened regular face looks like Tahoma Bold.
const char *const designFaceFile = "/usr/share/wine/fonts/tahoma.ttf";

int roundedDivision(int numerator, int denominator)
{
    return (2 * numerator + denominator) / (2 * denominator);
}

quint16 bigEndian16(const QByteArray &table, int offset)
{
    return quint16((quint8(table[offset]) << 8) | quint8(table[offset + 1]));
}

// The design face, or where it is missing the face that stands in for it.
const FallbackFace &shownFace()
{
    static const FallbackFace face = [] {
        registerDesignFace();
        const QString design = QStringLiteral("Tahoma");
        if (QFontInfo(QFont(design)).family() == design)
            return FallbackFace { design, 100 };
        return chooseFallbackFace();
    }();
    return face;
}

} // namespace

void registerDesignFace()
{
#ifdef Q_OS_WIN
    // Windows has Tahoma among its own fonts.
    Q_UNUSED(designFaceFile);
#else
    // Without the file, Qt reports -1 and "Tahoma" falls back to fontconfig's nearest face.
    static const int registered
        = QFontDatabase::addApplicationFont(QString::fromLatin1(designFaceFile));
    Q_UNUSED(registered);
#endif
}

int pixelsForPoints(int points)
{
    return roundedDivision(points * 96, 72);
}

QString shownFamily()
{
    return shownFace().family;
}

QFont designFont(int points, bool bold)
{
    QFont font(shownFace().family);
    setFontPoints(font, points);
    font.setBold(bold);
    return font;
}

void setFontPoints(QFont &font, int points)
{
    font.setPixelSize(
        std::max(1, roundedDivision(pixelsForPoints(points) * shownFace().percent, 100)));
}

int textHeight(const QFont &font)
{
    // Qt measures Tahoma from its embedded bitmaps (9 + 2 pixels at 11 pixels), while the layout
    // was made with the Windows cell height, which comes from the OS/2 table's usWinAscent and
    // usWinDescent, each rounded to whole pixels.
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    const int unitsPerEm = qRound(raw.unitsPerEm());
    if (os2.size() < 78 || unitsPerEm <= 0)
        return QFontMetrics(font).height();
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
    return roundedDivision(bigEndian16(os2, 74) * pixels, unitsPerEm)
        + roundedDivision(bigEndian16(os2, 76) * pixels, unitsPerEm);
}
