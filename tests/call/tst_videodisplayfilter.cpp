// The choice of the library's video display filter from what the X server
// offers, and the question put to a real X server (Xvfb).

#include "TestMain.h"
#include "VideoDisplayFilter.h"

// Lets the test table carry the struct in a QVariant, which addColumn and QFETCH need.
Q_DECLARE_METATYPE(XVideoSupport)

class VideoDisplayFilterTest : public QObject
{
    Q_OBJECT

private slots:
    void choice_data()
    {
        QTest::addColumn<XVideoSupport>("support");
        QTest::addColumn<QString>("filter");

        // The values are, in order: takes pictures as input, number of ports, offers YV12. Each
        // failing row below spoils just one of them or the shared memory.
        const XVideoAdaptor usable{true, 1, true};
        QTest::newRow("usable adaptor") << XVideoSupport{true, {usable}} << "MSX11Video";
        // The search must go on past adaptors that do not qualify, here one without YV12 and one
        // without input.
        QTest::newRow("usable after unusable ones")
            << XVideoSupport{true, {XVideoAdaptor{true, 4, false}, XVideoAdaptor{false, 4, true}, usable}}
            << "MSX11Video";
        QTest::newRow("XVideo without adaptor (Xvfb)") << XVideoSupport{true, {}} << "MSGLXVideo";
        // The adaptor itself is usable here; missing shared memory alone rules XVideo out.
        QTest::newRow("no shared memory") << XVideoSupport{false, {usable}} << "MSGLXVideo";
        QTest::newRow("no YV12") << XVideoSupport{true, {XVideoAdaptor{true, 8, false}}} << "MSGLXVideo";
        QTest::newRow("output only") << XVideoSupport{true, {XVideoAdaptor{false, 8, true}}} << "MSGLXVideo";
        QTest::newRow("no port") << XVideoSupport{true, {XVideoAdaptor{true, 0, true}}} << "MSGLXVideo";
        QTest::newRow("no X server") << XVideoSupport() << "MSGLXVideo";
    }

    void choice()
    {
        QFETCH(XVideoSupport, support);
        QFETCH(QString, filter);
        QCOMPARE(QString::fromLatin1(videoDisplayFilterFor(support)), filter);
    }

    // Xvfb answers the XVideo query but has no adaptor: the OpenGL filter.
    void xvfb_hasNoAdaptor_takesOpenGl()
    {
        const XVideoSupport xvfb = queryXVideoSupport();
        QVERIFY(xvfb.sharedMemory);
        QVERIFY(xvfb.adaptors.isEmpty());
        // Asks through the call without arguments, which does its own query of the same server.
        QCOMPARE(QString::fromLatin1(videoDisplayFilter()), QStringLiteral("MSGLXVideo"));
    }

    void unreachableDisplay_reportsNothing()
    {
        const QByteArray display = qgetenv("DISPLAY");
        qputenv("DISPLAY", ":4999");
        const XVideoSupport none = queryXVideoSupport();
        // Restored before the checks, since a failing QVERIFY leaves the function at once and
        // later tests would inherit the unreachable display.
        qputenv("DISPLAY", display);
        QVERIFY(!none.sharedMemory);
        QVERIFY(none.adaptors.isEmpty());
    }
};

DOMIVOX_TEST_MAIN(VideoDisplayFilterTest, QCoreApplication)
#include "tst_videodisplayfilter.moc"
