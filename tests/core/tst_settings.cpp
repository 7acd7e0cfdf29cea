/*
 * Checks settings storage through real files: key lookup, INI layout, import from older stores,
 * derived values such as the SIP user name, file modes and writes that fail. Before each test,
 * init() clears the settings file and the older stores and installs a fixed deployment. A test
 * then seeds a file or a store, runs the code and looks at the outcome through a store, the raw
 * bytes or the file mode. Stores used for seeding mostly live in an inner block or as a temporary,
 * so that they are gone before the next step reads.
 */
#include "core/Deployment.h"
#include "core/LegacyImport.h"
#include "core/SettingsKeys.h"
#include "core/SettingsReaders.h"
#include "core/SettingsStore.h"
#include "core/StoredValueCipher.h"
#include "tests/support/PrivateMounts.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <future>

#include <sys/stat.h>

// Lets a pointer to a key travel in a QVariant, which the "key" column of
// absentKey_readsItsDefault needs for addColumn and QFETCH.
Q_DECLARE_METATYPE(const SettingsKey::Key *)

class SettingsTest : public QObject
{
    Q_OBJECT

    static QString legacyFile(const char *organization)
    {
        return TestEnvironment::current().configHome() + QLatin1Char('/') + QLatin1String(organization)
               + QLatin1String(".conf");
    }

    static void writeFile(const QString &path, const QByteArray &content)
    {
        // Opening a file for writing does not create its folder, and an earlier test may have
        // removed it.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A failure here marks the test as failed but returns from this helper alone; the calling
        // test runs on.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    static bool setMode(const QString &path, int mode)
    {
        // chmod sets the bits exactly, whatever the umask, which creating a file with a mode would
        // not do.
        return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        // A file that is missing or cannot be opened reads as empty, so a check on its content
        // fails instead of stopping here.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so rows do not
    // see each other's settings. The folder itself stays, with the mode it last had.
    void init()
    {
        QFile::remove(TestEnvironment::current().settingsFile());
        QFile::remove(legacyFile("PortheliaInterCom"));
        QFile::remove(legacyFile("Vestiboard"));
        Deployment test;
        // The tests pair fixed driver texts with a fixed password, so the key must be a constant
        // too.
        test.cipherKey = 0x0123456789abcdefULL;
        setDeployment(test);
    }

    void keysMatchRegardlessOfCase()
    {
        {
            SettingsStore store;
            // Written under one constant and read back below under another whose spelling differs
            // in case alone: "lang" here, "Lang" there.
            store.setValue(SettingsKey::LangWritten, QStringLiteral("de"));
        }
        SettingsStore store;
        QCOMPARE(store.value(SettingsKey::Lang, QStringLiteral("fr")).toString(), QStringLiteral("de"));
        QVERIFY(store.contains(QStringLiteral("LANG")));
        store.setValue(SettingsKey::Lang, QStringLiteral("nl"));
        // The store is still open, so its change must be pushed to the file before the raw bytes
        // are read.
        store.sync();
        // One entry, under the spelling it was first written with.
        const QByteArray file = readFile(TestEnvironment::current().settingsFile());
        QVERIFY2(file.contains("lang=nl"), file.constData());
        QVERIFY(!file.contains("Lang="));
    }

    void readsAFileWrittenOnWindows()
    {
        // As Qt's INI writer lays it out on Windows: CRLF, [General], keys in any case.
        writeFile(TestEnvironment::current().settingsFile(),
                  "[General]\r\nlang=de\r\nETAT=4\r\nTEL=0612345678\r\nMAIL=a@b.fr\r\n"
                  "UUID={1a2b3c4d-0000-4000-8000-000000000000}\r\nmode_display_call=1\r\nauth=true\r\n");
        const SettingsStore store;
        QCOMPARE(store.value(SettingsKey::Lang).toString(), QStringLiteral("de"));
        // The file holds text; toInt() makes the number from it.
        QCOMPARE(store.value(SettingsKey::Etat, 0).toInt(), 4);
        QCOMPARE(store.value(SettingsKey::Tel).toString(), QStringLiteral("0612345678"));
        QCOMPARE(store.value(SettingsKey::ModeDisplayCall, 0).toInt(), 1);
        QCOMPARE(store.value(SettingsKey::Auth, false).toBool(), true);
        // The file spells this key ETAT, so a plain string in lower case has to find it as well.
        QCOMPARE(store.value(QStringLiteral("etat"), 0).toInt(), 4);
    }

    void writesQtIniFormat()
    {
        {
            // The block ends the store's life before the file is read, without an explicit sync().
            SettingsStore store;
            store.setValue(SettingsKey::Etat, 3);
            store.setValue(SettingsKey::Auth, true);
            store.setValue(SettingsKey::Mail, QStringLiteral("a=b,c"));
        }
        const QByteArray file = readFile(TestEnvironment::current().settingsFile());
        QVERIFY2(file.startsWith("[General]"), file.constData());
        QVERIFY(file.contains("ETAT=3"));
        QVERIFY(file.contains("auth=true"));
        // The quotes matter: Qt's INI reader takes an unquoted comma as a list separator, and the
        // value would not come back as one string.
        QVERIFY(file.contains("MAIL=\"a=b,c\""));
        QCOMPARE(SettingsStore().value(SettingsKey::Mail).toString(), QStringLiteral("a=b,c"));
    }

    void legacyImportCopiesNonEmptyValues()
    {
        // Each older store supplies a different part: MAIL and ETAT come from this one, driver
        // from the other. TEL is present but empty.
        writeFile(legacyFile("PortheliaInterCom"), "[General]\nMAIL=a\nTEL=\nETAT=4\n");
        writeFile(legacyFile("Vestiboard"), "[General]\ndriver=AwJIY7oCVyE2Ats=\n");
        SettingsStore store;
        // Set before the import, so that the empty TEL of the older store has something it could
        // wrongly replace.
        store.setValue(SettingsKey::Tel, QStringLiteral("0102030405"));
        importLegacySettings(store);

        QCOMPARE(store.value(SettingsKey::Mail).toString(), QStringLiteral("a"));
        QCOMPARE(store.value(SettingsKey::Tel).toString(), QStringLiteral("0102030405"));
        // An imported number arrives as text, "4", and still converts to 4.
        QCOMPARE(store.value(SettingsKey::Etat).toString(), QStringLiteral("4"));
        QCOMPARE(store.value(SettingsKey::Etat).toInt(), 4);
        // Neither older store has an identifier, and the import must not make one up.
        QVERIFY(!store.contains(SettingsKey::Uuid));
        // The driver text is copied as it stands, not deciphered on the way.
        QCOMPARE(store.value(SettingsKey::Driver).toString(), QStringLiteral("AwJIY7oCVyE2Ats="));
        QCOMPARE(store.value(SettingsKey::Import, false).toBool(), true);
        // The older stores are only read.
        QCOMPARE(readFile(legacyFile("PortheliaInterCom")), QByteArray("[General]\nMAIL=a\nTEL=\nETAT=4\n"));
    }

    void legacyImportWithoutOlderStores()
    {
        SettingsStore store;
        importLegacySettings(store);
        // The import is marked as done even when there was nothing to import.
        QCOMPARE(store.value(SettingsKey::Import, false).toBool(), true);
        QVERIFY(!store.contains(SettingsKey::Mail));
    }

    void deviceIdIsCreatedOnceAndKept()
    {
        const QString first = deviceId();
        // 32 hexadecimal digits, 4 hyphens and 2 braces make 38 characters.
        QCOMPARE(first.size(), 38);
        QVERIFY(first.startsWith(QLatin1Char('{')) && first.endsWith(QLatin1Char('}')));
        QCOMPARE(first, first.toLower());
        // The second call must return the stored identifier; a fresh one would differ.
        QCOMPARE(deviceId(), first);
        QCOMPARE(SettingsStore().value(SettingsKey::Uuid).toString(), first);
    }

    void sipUserName_data()
    {
        // A null string in "tel" or "uuid" means that the key is not stored at all, which is not
        // the same as storing an empty value.
        QTest::addColumn<QString>("tel");
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("expected");
        // The name is the number, an underscore, then the four characters after the opening brace:
        // "{1a2b3c4d-..." gives "1a2b". The underscore stays when either part is missing.
        QTest::newRow("number and identifier") << "0612345678"
                                               << "{1a2b3c4d-0000-4000-8000-000000000000}"
                                               << "0612345678_1a2b";
        QTest::newRow("no number") << QString() << "{abcd0000-0000-4000-8000-000000000000}"
                                   << "_abcd";
        QTest::newRow("no identifier stored") << "0612345678" << QString() << "0612345678_";
        // With fewer than four characters after the brace, those there are get used: "{ab" gives
        // "ab".
        QTest::newRow("short identifier") << "06"
                                          << "{ab"
                                          << "06_ab";
    }

    void sipUserName()
    {
        QFETCH(QString, tel);
        QFETCH(QString, uuid);
        QFETCH(QString, expected);
        {
            SettingsStore store;
            if (!tel.isNull())
                store.setValue(SettingsKey::Tel, tel);
            if (!uuid.isNull())
                store.setValue(SettingsKey::Uuid, uuid);
        }
        // The :: is needed because this slot has the same name as the function under test and
        // would hide it.
        QCOMPARE(::sipUserName(), expected);
        // Reading the user name never creates the identifier.
        QCOMPARE(SettingsStore().contains(SettingsKey::Uuid), !uuid.isNull());
    }

    void sipPasswordDeciphersDriver()
    {
        // Nothing is stored yet. QString's comparison treats null and empty as equal, so either
        // passes.
        QCOMPARE(sipPassword(), QString());
        // The temporary store is destroyed at the end of this statement, before sipPassword()
        // looks for the value.
        SettingsStore().setValue(SettingsKey::Driver, QStringLiteral("AwJIY7oCVyE2Ats="));
        QCOMPARE(sipPassword(), QStringLiteral("123456"));
        SettingsStore().setValue(SettingsKey::Driver, QStringLiteral("garbage"));
        // Text that cannot be deciphered gives an empty password, not stray characters.
        QCOMPARE(sipPassword(), QString());
    }

    void readersWorkFromAnotherThread()
    {
        SettingsStore().setValue(SettingsKey::Tel, QStringLiteral("0700000000"));
        SettingsStore().setValue(SettingsKey::Uuid, QStringLiteral("{feed0000-0000-4000-8000-000000000000}"));
        // Handed back through a promise, whose lock ThreadSanitizer sees (not QThread's).
        std::promise<QString> seen;
        QThread *thread = QThread::create([&seen] { seen.set_value(::sipUserName()); });
        thread->start();
        // The thread object may be deleted only once the thread has finished, and by then the
        // promise has its value, so get() below does not block.
        QVERIFY(thread->wait(5000));
        delete thread;
        QCOMPARE(seen.get_future().get(), QStringLiteral("0700000000_feed"));
    }

    void firstWrite_fileAndFolderOwnerOnly()
    {
        const QString file = TestEnvironment::current().settingsFile();
        // init() removes the file but not the folder, so the folder must go here for the first
        // write to have to create both.
        QDir(QFileInfo(file).absolutePath()).removeRecursively();
        QVERIFY(!SettingsStore().contains(SettingsKey::Tel)); // opening alone creates nothing
        QVERIFY(!QFileInfo::exists(QFileInfo(file).absolutePath()));
        {
            SettingsStore store;
            store.setValue(SettingsKey::Driver, QStringLiteral("AwJIY7oCVyE2Ats="));
            QVERIFY(store.sync());
        }
        // The modes are octal: 0700 lets the owner alone enter the folder, 0600 lets the owner
        // alone read and write the file.
        QCOMPARE(TestEnvironment::fileMode(QFileInfo(file).absolutePath()), 0700);
        QCOMPARE(TestEnvironment::fileMode(file), 0600);
        // Qt replaces the file at each write: the new one keeps the mode.
        SettingsStore store;
        store.setValue(SettingsKey::Tel, QStringLiteral("0601"));
        QVERIFY(store.sync());
        QCOMPARE(TestEnvironment::fileMode(file), 0600);
        QVERIFY(readFile(file).contains("TEL=0601"));
    }

    void widerModesOfAnEarlierInstallation_narrowedAtOpen_codeReadsTheSame()
    {
        const QString file = TestEnvironment::current().settingsFile();
        writeFile(file, "[General]\ndriver=AwJIY7oCVyE2Ats=\nETAT=4\n");
        // Both start out readable by other users: 0755 for the folder, 0644 for the file.
        QVERIFY(setMode(QFileInfo(file).absolutePath(), 0755) && setMode(file, 0644));
        // This is the one call between widening the modes and checking them, so the narrowing
        // happens while the password is being read.
        QCOMPARE(sipPassword(), QStringLiteral("123456"));
        QCOMPARE(TestEnvironment::fileMode(QFileInfo(file).absolutePath()), 0700);
        QCOMPARE(TestEnvironment::fileMode(file), 0600);
        // Narrowing changes modes, not content. A rewrite would show: the store puts quotes around
        // this driver text, and here it has none.
        QCOMPARE(readFile(file), QByteArray("[General]\ndriver=AwJIY7oCVyE2Ats=\nETAT=4\n"));
    }

    void unwritableFolder_syncSaysSo_fileKeepsItsState_data()
    {
        QTest::addColumn<bool>("full");
        QTest::newRow("read-only folder") << false;
        QTest::newRow("full folder") << true;
    }

    void unwritableFolder_syncSaysSo_fileKeepsItsState()
    {
        QFETCH(bool, full);
        QString error;
        // Where the environment does not allow the mounts, the row is skipped with the reason, not
        // failed.
        if (!PrivateMounts::UnwritableFolder::enterOnce(&error))
            QSKIP(qPrintable(error + QLatin1String(" (needs root)")));
        const QString file = TestEnvironment::current().settingsFile();
        const QString folder = QFileInfo(file).absolutePath();
        PrivateMounts::UnwritableFolder unwritable(folder, full);
        // Order matters: prepare the folder, save a first state while it can be written, and only
        // then refuse writes.
        QVERIFY2(unwritable.prepare(&error), qPrintable(error));
        {
            SettingsStore store;
            store.setValue(SettingsKey::Etat, 2);
            QVERIFY(store.sync());
        }
        // The state on disk that the failed writes below must leave byte for byte.
        const QByteArray before = readFile(file);
        QVERIFY(before.contains("ETAT=2"));
        QVERIFY2(unwritable.refuseWrites(&error), qPrintable(error));

        SettingsStore store;
        QCOMPARE(store.folder(), QDir::toNativeSeparators(folder));
        store.setValue(SettingsKey::Etat, 3);
        store.setValue(SettingsKey::Driver, QStringLiteral("AwJIY7oCVyE2Ats="));
        QVERIFY(!store.sync());
        QCOMPARE(readFile(file), before);
        QCOMPARE(store.value(SettingsKey::Etat).toInt(), 3); // still in memory
        QVERIFY(!store.sync()); // and tried again

        // Room again: what was pending reaches the file, and sync says so.
        QVERIFY2(unwritable.acceptWrites(&error), qPrintable(error));
        // No value is set again after the failures, so ETAT=3 can reach the file only if the store
        // kept its pending changes.
        QVERIFY(store.sync());
        QVERIFY(readFile(file).contains("ETAT=3"));
        // Qt quotes the value because it contains an equals sign.
        QVERIFY(readFile(file).contains("driver=\"AwJIY7oCVyE2Ats=\""));
    }

    void etatThatIsNotANumberReadsZero()
    {
        SettingsStore().setValue(SettingsKey::Etat, QStringLiteral("quatre"));
        // The key is present, so the 0 comes from toInt(), which returns 0 for text that is not a
        // number.
        QCOMPARE(SettingsStore().value(SettingsKey::Etat, 0).toInt(), 0);
    }

    void absentKey_readsItsDefault_data()
    {
        // Each row's tag doubles as the exact spelling of the key, which the test compares with
        // the key itself. Renaming a tag therefore breaks its row.
        QTest::addColumn<const SettingsKey::Key *>("key");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("Lang") << &SettingsKey::Lang << QVariant(QStringLiteral("fr"));
        QTest::newRow("lang") << &SettingsKey::LangWritten << QVariant(QStringLiteral("fr"));
        QTest::newRow("IMPORT") << &SettingsKey::Import << QVariant(false);
        QTest::newRow("MAIL") << &SettingsKey::Mail << QVariant(QString());
        QTest::newRow("TEL") << &SettingsKey::Tel << QVariant(QString());
        QTest::newRow("UUID") << &SettingsKey::Uuid << QVariant(QString());
        QTest::newRow("ETAT") << &SettingsKey::Etat << QVariant(0);
        QTest::newRow("mode_display_call") << &SettingsKey::ModeDisplayCall << QVariant(0);
        QTest::newRow("C_activeLogs") << &SettingsKey::ActiveLogs << QVariant(false);
        QTest::newRow("driver") << &SettingsKey::Driver << QVariant(QString());
        QTest::newRow("CODE") << &SettingsKey::Code << QVariant(QString());
        QTest::newRow("auth") << &SettingsKey::Auth << QVariant(false);
    }

    void absentKey_readsItsDefault()
    {
        QFETCH(const SettingsKey::Key *, key);
        QFETCH(QVariant, expected);
        QCOMPARE(QString(*key), QString::fromLatin1(QTest::currentDataTag()));
        SettingsStore store;
        // The type is checked separately because QVariant's comparison may convert: 0 and false
        // could pass as equal.
        QCOMPARE(store.value(*key).userType(), expected.userType());
        QCOMPARE(store.value(*key), expected);
        // A stored value, even an empty one, is read as it stands.
        store.setValue(*key, QStringLiteral(""));
        QCOMPARE(store.value(*key), QVariant(QStringLiteral("")));
    }
};

DOMIVOX_TEST_MAIN(SettingsTest, QCoreApplication)
#include "tst_settings.moc"
