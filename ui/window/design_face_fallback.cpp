#include "design_face_fallback.h"

#include "caption_fit.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <limits>

namespace {

// Sans-serif faces that Debian ships, in order of likeness to Tahoma: faces of Arial's widths,
// then condensed and narrow ones. DejaVu Sans, which every fontconfig installation has, is some
// 12 % wider than Tahoma and 27 % in bold: it comes last.
const char *const likelyFamilies[] = {
    "Liberation Sans", // fonts-liberation2
    "Arimo", // fonts-croscore
    "Nimbus Sans", // fonts-urw-base35
    "FreeSans", // fonts-freefont-ttf
    "DejaVu Sans Condensed", // fonts-dejavu-extra
    "Liberation Sans Narrow", "Nimbus Sans Narrow",
    "DejaVu Sans", // fonts-dejavu-core
};

} // namespace

FallbackFace chooseFallbackFace()
{
    QStringList families;
    for (const char *family : likelyFamilies) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(family)))
            families << QString::fromLatin1(family);
    }
    // Whatever fontconfig gives for a sans-serif face, should none of the above be installed.
    QFont sans;
    sans.setStyleHint(QFont::SansSerif);
    families << QFontInfo(sans).family();

    FallbackFace closest { families.back(), 100 };
    int closestFit = std::numeric_limits<int>::max();
    for (const QString &family : families) {
        const int fit = worstFit(measureCaptions(family));
        if (fit <= 1000)
            return { family, 100 };
        if (fit < closestFit) {
            closestFit = fit;
            closest.family = family;
        }
    }
    // Smaller by the share the widest caption runs over, then by a step more while hinting and
    // whole pixels still leave one over.
    closest.percent = 100 * 1000 / closestFit;
    while (
        closest.percent > 50 && worstFit(measureCaptions(closest.family, closest.percent)) > 1000)
        --closest.percent;
    return closest;
}
