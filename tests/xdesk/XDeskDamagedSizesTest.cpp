// Window sizes that no desktop has, under a real X server: the windows come at their own sizes
// and painting them does not run the memory away.
#include "gui/DockFixture.h"
#include "log/gui/LogUnit.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {
using XDeskDamaged = DockLayoutTest;

// Resident memory of this process in MB.
qint64 ResidentMb() {
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 / (1024 * 1024) : 0;
}
} // namespace

TEST_F(XDeskDamaged, HugeSizesComeBackAsTheWindowsOwnAndAreNamed) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const QRect desk = QGuiApplication::primaryScreen()->virtualGeometry();
    {
        IniFile s(iniPath());
        for (const char* section : {"ParitalCallSearch", "QSOMap", "_Ostrelog"}) {
            s.writeString(section, "FormWidth", "2147483647");
            s.writeString(section, "FormHeight", "2147483647");
            s.writeBool(section, "Visible", true);
        }
    }
    const qint64 before = ResidentMb();
    T_Ostrelog w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.firstShow();
    TTorvelDockForm* partial = w.partialGroup()->host();
    ASSERT_TRUE(partial);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(partial));
    // A few rounds of painting, as the operator's first seconds give them.
    for (int i = 0; i < 5; ++i) {
        w.update();
        partial->update();
        QTest::qWait(50);
    }
    for (const QRect r :
         {w.geometry(), partial->geometry(), w.toolWindow("QSOMap")->placedBounds()}) {
        EXPECT_LE(r.width(), desk.width());
        EXPECT_LE(r.height(), desk.height());
    }
    // The fault took gigabytes within seconds; a window of this desktop takes a few MB.
    EXPECT_LT(ResidentMb() - before, 300);
    const QString status = w.logForm()->StatusMessage->text();
    EXPECT_TRUE(status.startsWith("Settings: [_Ostrelog] FormWidth=2147483647 is not valid"))
        << status.toStdString();
    EXPECT_TRUE(status.endsWith("(and 5 more)")) << status.toStdString();
}
