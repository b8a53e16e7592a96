#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

// The window's proportional layout. The rule, as pure functions: a control's Left and Width
// follow the horizontal factor (client width / design width), its Top and Height the vertical
// factor (client height / design height), its font the smaller of the two. Every value is
// rounded half up and never below 1, so nothing vanishes however small the window is made. Every
// pass starts from the references, so returning to a size gives back exactly the layout that size
// gave before.

/// reference × client / design, rounded half up; at least 1.
int scaledLength(int reference, int client, int design);

/// A control's rectangle for a client area of `clientSize`, from its rectangle at `designSize`.
QRect scaled(const QRect &reference, const QSize &designSize, const QSize &clientSize);

/// A font size in whole points for `clientSize`, by the smaller of the two factors; at least 1.
int scaledFontPoints(int referencePoints, const QSize &designSize, const QSize &clientSize);

/// Top-left corner that centres a window of `windowSize` on `desktop`, halves truncated, never
/// left of or above the desktop's own corner.
QPoint centredOnDesktop(const QSize &windowSize, const QRect &desktop);

/// How a control's size follows the rule.
enum class Sizing {
    Scaled, ///< width and height by the factors
    FitsFont, ///< a field: height is its font's text height plus 8 pixels
    FitsCaption, ///< a label: grows to show its whole caption, never below the scaled size
};

/// What the layout remembers of one control before the window is first shown.
struct LayoutReference
{
    QWidget *control;
    QRect geometry;
    int fontPoints; ///< the control's own font size, or 0 when it shows its parent's font
    Sizing sizing;
};

/// The layout component of the main window (ResizeKit1): keeps every control and font
/// proportional to the client area, places the window once when first shown and limits its size
/// to the primary screen less the task bar. Both count the window manager's frame once it is
/// known, which is only after the window has been mapped.
class TResizeKit : public QObject
{
    Q_OBJECT
public:
    /// Watches `form` and its `clientArea`, which holds every control of the layout.
    TResizeKit(QWidget *form, QWidget *clientArea, const QSize &designSize);

    /// Takes the references once, before the window is first shown, and lays the controls out
    /// at the client area's current size.
    void takeReferences(std::vector<LayoutReference> controls, int formFontPoints);

    /// One layout pass for a client area of `clientSize`, always from the references.
    void applyLayout(const QSize &clientSize);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeOnFirstShow();
    void fitFrame();
    /// The size limit of the window's present state.
    void limitSize();
    void centre(const QSize &outerSize);

    QWidget *form_;
    QWidget *clientArea_;
    QSize designSize_;
    std::vector<LayoutReference> references_;
    int formFontPoints_ = 0;
    QSize laidOutSize_; ///< the size of the last pass; the same size again needs none
    bool placed_ = false;
    bool framed_ = false; ///< the placement and the size limit count the window manager's frame
    QMargins normalFrame_; ///< the window manager's frame around the window while not maximised
    bool restoring_ = false; ///< back from maximised, waiting for the earlier size to come back
};
