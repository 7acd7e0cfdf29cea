// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/InstallLayout.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QTemporaryDir>

// Where the program looks for its files, for the layouts it is installed in.
class InstallLayoutTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Gives each row a root folder of its own, so folders made for one layout cannot change how a
    // later one is recognised.
    int m_case = 0;

private slots:
    // A system install needs two things at once: the program folder is called bin, and
    // share/domivox exists beside it. The last two rows each meet only one of these and must be
    // treated as folder installs. Paths are relative to the row's root.
    void layouts_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<bool>("systemInstall");
        QTest::addColumn<QString>("dataFolder");
        QTest::addColumn<QString>("deploymentFile");
        QTest::addColumn<QString>("versionFile");
        QTest::addColumn<QString>("sipRootCaFile");

        // share/linphone beside bin is not the program's own data folder, so a build tree keeps
        // its files next to the program.
        QTest::newRow("build tree") << QStringList{"build/bin", "build/share/linphone"} << "build/bin" << false
                                    << "build/bin"
                                    << "build/bin/deployment.ini"
                                    << "build/bin/version"
                                    << "build/bin/share/linphone/rootca.pem";
        QTest::newRow("folder install") << QStringList{"Domivox/languages"} << "Domivox" << false << "Domivox"
                                        << "Domivox/deployment.ini"
                                        << "Domivox/version"
                                        << "Domivox/share/linphone/rootca.pem";
        // Under the prefix opt/dvx the data comes from share/domivox and the settings from
        // etc/domivox. The empty QString means that a system install has no version file.
        QTest::newRow("prefix install") << QStringList{"opt/dvx/bin", "opt/dvx/share/domivox"} << "opt/dvx/bin" << true
                                        << "opt/dvx/share/domivox"
                                        << "opt/dvx/etc/domivox/deployment.ini" << QString()
                                        << "opt/dvx/share/domivox/rootca.pem";
        // Another program's data folder does not make this one a system install.
        QTest::newRow("bin without our data")
            << QStringList{"tools/bin", "tools/share/other"} << "tools/bin" << false << "tools/bin"
            << "tools/bin/deployment.ini"
            << "tools/bin/version"
            << "tools/bin/share/linphone/rootca.pem";
        QTest::newRow("data folder, program not in bin")
            << QStringList{"x/app", "x/share/domivox"} << "x/app" << false << "x/app"
            << "x/app/deployment.ini"
            << "x/app/version"
            << "x/app/share/linphone/rootca.pem";
    }

    void layouts()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, programFolder);
        QFETCH(bool, systemInstall);
        QFETCH(QString, dataFolder);
        QFETCH(QString, deploymentFile);
        QFETCH(QString, versionFile);
        QFETCH(QString, sipRootCaFile);
        const QString root = m_root.path() + QLatin1Char('/') + QString::number(++m_case);
        // Only folders are created, so the file paths checked below must be returned whether or
        // not the files exist. The folders must be there before InstallLayout is built, because
        // the result depends on them.
        for (const QString &folder : folders)
            QVERIFY(QDir().mkpath(root + QLatin1Char('/') + folder));
        // An empty path stays empty; otherwise the missing version file would be expected at the
        // root folder itself.
        const auto inRoot = [&root](const QString &relative) {
            return relative.isEmpty() ? QString() : root + QLatin1Char('/') + relative;
        };

        const InstallLayout layout(root + QLatin1Char('/') + programFolder);
        QCOMPARE(layout.isSystemInstall(), systemInstall);
        QCOMPARE(layout.dataFolder(), inRoot(dataFolder));
        // Translations and the ringtone lie under the data folder in both kinds of install, so
        // they need no columns of their own.
        QCOMPARE(layout.translationFolder(), inRoot(dataFolder) + QLatin1String("/languages"));
        QCOMPARE(layout.ringtoneFile(), inRoot(dataFolder) + QLatin1String("/raw/sf_sonnette_03.mp3"));
        QCOMPARE(layout.deploymentFile(), inRoot(deploymentFile));
        QCOMPARE(layout.versionFile(), inRoot(versionFile));
        QCOMPARE(layout.sipRootCaFile(), inRoot(sipRootCaFile));
    }
};

DOMIVOX_TEST_MAIN(InstallLayoutTest, QCoreApplication)
#include "tst_installlayout.moc"
