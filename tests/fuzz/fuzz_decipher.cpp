// The stored-value decipher takes whatever the settings file holds: any bytes,
// in the byte form and as text, must come back as a value or as empty.
#include "core/StoredValueCipher.h"

#include <QtGlobal>

#include <cstdint>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) { }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool silenced = (qInstallMessageHandler(quiet), true);
    Q_UNUSED(silenced);
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));

    StoredValueCipher cipher(0x0123456789abcdefULL);
    const QByteArray plain = cipher.decrypt(bytes);
    if (plain.size() > StoredValueCipher::MaxPlainSize)
        __builtin_trap();
    cipher.decryptToText(QString::fromLatin1(bytes));
    // Whatever deciphers must encipher again and come back the same.
    if (!plain.isEmpty() && cipher.decrypt(cipher.encrypt(plain)) != plain)
        __builtin_trap();
    return 0;
}
