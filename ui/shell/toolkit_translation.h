#pragma once

class QCoreApplication;

/// Installs Qt's own translation for the user's language, as every Qt desktop program does, so
/// that the toolkit's texts (the print dialog, a field's context menu) read in that language; the
/// program's own texts never go through it, and everything stays laid out left to right. Nothing
/// is installed where Qt has no translation for the language.
void installToolkitTranslation(QCoreApplication &application);
