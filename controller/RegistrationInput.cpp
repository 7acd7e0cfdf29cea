#include "controller/RegistrationInput.h"

#include <QRegularExpression>

namespace {
// Someone, an at sign, a domain with a dot in it; no blank anywhere.
bool looksLikeEmail(const QString &email)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s.]+$"));
    return pattern.match(email).hasMatch();
}

// Digits, as people write them: a leading "+", blanks, dots, dashes and brackets between.
bool looksLikeNumber(const QString &telephone)
{
    static const QRegularExpression pattern(QStringLiteral("^\\+?[0-9 .()-]*[0-9][0-9 .()-]*$"));
    return pattern.match(telephone).hasMatch();
}
} // namespace

RegistrationInput checkRegistrationInput(const QString &email, const QString &telephone)
{
    if (email.trimmed().isEmpty())
        return RegistrationInput::EmailMissing;
    if (!looksLikeEmail(email.trimmed()))
        return RegistrationInput::EmailMalformed;
    if (telephone.trimmed().isEmpty())
        return RegistrationInput::NumberMissing;
    if (!looksLikeNumber(telephone.trimmed()))
        return RegistrationInput::NumberMalformed;
    return RegistrationInput::Valid;
}
