#pragma once

#include <QString>

// What is wrong with the registration page's entries, if anything. Only what no
// server could take is refused here: the server checks the rest.
enum class RegistrationInput {
    Valid,
    EmailMissing,
    EmailMalformed,
    NumberMissing,
    NumberMalformed
};

RegistrationInput checkRegistrationInput(const QString &email, const QString &telephone);
