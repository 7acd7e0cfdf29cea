#pragma once

#include <QString>

class QAbstractButton;

// Gives an icon button its keyboard key (in Qt's portable text, "Esc", "Return", "P"),
// its name for screen readers, a tool tip of the name and the key in the user's words,
// and a ring that shows when it has the keyboard.
void bindButtonKey(QAbstractButton *button, const QString &portableKey, const QString &name);
