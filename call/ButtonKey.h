#pragma once

#include <QString>

class QAbstractButton;

// Gives a button its keyboard key (in Qt's portable text, "Esc", "Return", "P") and a
// tool tip that names it in the user's words: toolTip holds "%1" where the key goes.
void bindButtonKey(QAbstractButton *button, const QString &portableKey, const QString &toolTip);
