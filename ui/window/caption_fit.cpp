#include "caption_fit.h"

#include "design_font.h"
#include "window_layout.h"

#include <QFont>
#include <QFontMetrics>
#include <QRect>

#include <algorithm>

namespace {

// A panel's raised bevel takes a pixel on each side; a push button's frame and margins some four.
constexpr int panelBevel = 1;
constexpr int buttonFrame = 4;

QSize parentSize(std::string_view parent)
{
    if (parent.empty())
        return formSettings().clientSize;
    for (const ControlRow *row : creationOrder()) {
        if (row->name == parent)
            return row->geometry.size();
    }
    return {};
}

// The room right of a label's left edge, along the rows its text covers: up to the nearest
// control of the same parent that starts further right there, or the parent's inner edge.
int roomOf(const ControlRow &label, int textHeight)
{
    if (label.fixedSize)
        return label.geometry.width();
    const QRect &at = label.geometry;
    const int bevel = *label.parent ? panelBevel : 0;
    int right = parentSize(label.parent).width() - bevel;
    for (const ControlRow &other : childrenOf(label.parent)) {
        const QRect &rect = other.geometry;
        const bool besideText = rect.top() < at.top() + textHeight && rect.bottom() >= at.top();
        if (&other != &label && besideText && rect.left() > at.left())
            right = std::min(right, rect.left());
    }
    return right - at.left();
}

} // namespace

std::vector<CaptionFit> measureCaptions(const QString &family, int percent)
{
    std::vector<CaptionFit> fits;
    for (const ControlRow *row : creationOrder()) {
        if (!*row->caption)
            continue;
        const bool label = row->kind == ControlKind::Label;
        QFont font(family);
        font.setBold(row->font.bold);
        const int points = label ? row->font.points : formSettings().fontPoints;
        font.setPixelSize(std::max(1, (pixelsForPoints(points) * percent + 50) / 100));
        const int advance = QFontMetrics(font).horizontalAdvance(QString::fromUtf8(row->caption));
        const int room
            = label ? roomOf(*row, textHeight(font)) : row->geometry.width() - 2 * buttonFrame;
        fits.push_back({ row, advance, room });
    }
    return fits;
}

int worstFit(const std::vector<CaptionFit> &fits)
{
    int worst = 0;
    for (const CaptionFit &fit : fits)
        worst = std::max(worst, (fit.advance * 1000 + fit.room - 1) / std::max(fit.room, 1));
    return worst;
}
