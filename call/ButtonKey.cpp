/*
 * Reads the key once from its portable text, sets it as the shortcut and spells it the platform's
 * way for the tool tip.
 */
#include "ButtonKey.h"

#include <QAbstractButton>
#include <QKeySequence>

void bindButtonKey(QAbstractButton *button, const QString &portableKey, const QString &toolTip)
{
    const QKeySequence key(portableKey, QKeySequence::PortableText);
    button->setShortcut(key);
    button->setToolTip(toolTip.arg(key.toString(QKeySequence::NativeText)));
}
