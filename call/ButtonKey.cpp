#include "ButtonKey.h"

#include <QAbstractButton>
#include <QKeySequence>

void bindButtonKey(QAbstractButton *button, const QString &portableKey, const QString &name)
{
    const QKeySequence key(portableKey, QKeySequence::PortableText);
    button->setShortcut(key);
    button->setAccessibleName(name);
    button->setToolTip(QStringLiteral("%1 (%2)").arg(name, key.toString(QKeySequence::NativeText)));
}
