#pragma once

#include <QString>

/// The direction of a field's whole text, as QLineEdit takes it: from the text's first strong
/// character outside isolates. It is kept up to date edit by edit, so that the direction of a
/// long text costs no scan of it: only an edit up to that character can change it.
class TextDirection
{
public:
    /// Finds the first strong character of `text` anew.
    void reset(const QString &text) { find(text, 0); }
    /// Follows an edit already made to `text`: `removed` at `position` was replaced by `inserted`.
    void replaced(
        const QString &text, int position, const QString &removed, const QString &inserted);

    /// The first strong character's index in the text, or -1 when there is none.
    int firstStrong() const { return firstStrong_; }
    /// Whether the first strong character is right to left (Arabic, Hebrew).
    bool rightToLeft() const { return rightToLeft_; }

    /// Whether the first strong character of `text` outside isolates is right to left; -1 when
    /// the text has none.
    static int firstStrongIsRightToLeft(QStringView text);

private:
    void find(const QString &text, int from);

    int firstStrong_ = -1;
    bool rightToLeft_ = false;
    bool isolatesBeforeStrong_ = false; // then an edit before it scans anew from the start
};
