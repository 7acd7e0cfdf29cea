#include "call/ButtonKey.h"

#include <QAbstractButton>
#include <QKeySequence>

namespace {
// A flat icon button draws no focus of its own: a ring shows where the keyboard is.
constexpr char FocusRing[] = "QAbstractButton { border: 3px solid transparent; border-radius: 8px; }"
                             "QAbstractButton:focus { border-color: #1a5fb4; }";
} // namespace

void bindButtonKey(QAbstractButton *button, const QString &portableKey, const QString &name)
{
    const QKeySequence key(portableKey, QKeySequence::PortableText);
    button->setShortcut(key);
    button->setAccessibleName(name);
    button->setStyleSheet(QLatin1String(FocusRing));
    button->setToolTip(QStringLiteral("%1 (%2)").arg(name, key.toString(QKeySequence::NativeText)));
}
