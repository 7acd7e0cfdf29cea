#pragma once

#include <QString>
#include <QtGlobal>

// The account that the call tests give the engine, and the deployment it runs in.
inline constexpr quint64 CipherKey = 0x0123456789ABCDEFULL;
inline constexpr char Telephone[] = "0612345678";
inline constexpr char Uuid[] = "{abcd1234-0000-4000-8000-000000000000}";
// What sipUserName() makes of the two above.
inline constexpr char UserName[] = "0612345678_abcd";
// The door panel's user at the registrar.
inline constexpr char PanelUser[] = "panel";
inline constexpr int PanelPortBehindRegistrar = 5090;

// A fresh activation code (SIP password) for one test.
QString randomPassword();
// Every SIP server on localhost, and the tests' cipher key.
void setCallTestDeployment();
// The number, identifier, enciphered activation code and "auth" that the engine reads.
void storeAccount(const QString &password, bool auth);
// The authorities that the engine checks the SIP server's certificate against, beside the test.
void installRootCa(const QString &source);
