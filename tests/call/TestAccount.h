#pragma once

#include <QString>
#include <QtGlobal>

// The client's SIP account as the call tests store it, and the deployment they run with.
namespace TestAccount {
constexpr quint64 CipherKey = 0x0123456789ABCDEFULL;
constexpr char Telephone[] = "0612345678";
constexpr char Uuid[] = "{abcd1234-0000-4000-8000-000000000000}";
// The SIP user of that number and installation identifier.
constexpr char UserName[] = "0612345678_abcd";

QString randomPassword();
// The SIP domain "localhost" and the test cipher key.
void useTestDeployment();
// Stores the account with password as its activation code, "auth" as given.
void store(const QString &password, bool auth);
// Makes source the authority the engine checks the SIP server against.
bool installRootCa(const QString &source);
} // namespace TestAccount
