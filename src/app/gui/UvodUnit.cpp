/*
 * Splash window shown while the program starts: a drawn yagi with the program name, a version line
 * and a progress gauge, centred on the primary screen and kept above other windows. showAndPaint
 * shows it and waits until the display has it before painting. advance moves the gauge one step,
 * never past GaugeSteps. finish waits until the main window is on screen before closing, so the
 * two are not both missing at once.
 */
#include "UvodUnit.h"

#include "platform/Platform.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {
// Runs events until the window is on the screen; a display that never shows it (none at
// all, for instance) is given up after a while rather than holding the start.
void waitUntilExposed(QWidget* w) {
    // createWinId makes the native window so windowHandle has a value; a handle still null ends
    // the wait at once.
    if (!w->windowHandle()) w->createWinId();
    QWindow* window = w->windowHandle();
    QElapsedTimer waited;
    waited.start();
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The 10 ms tick quits each exec so the loop condition is checked again; the 3000 ms limit
    // bounds the whole wait.
    tick.start(10);
    while (window && !window->isExposed() && waited.elapsed() < 3000)
        loop.exec();
}
} // namespace

T_Uvod::T_Uvod(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen) {
    setObjectName("Uvod");
    setFixedSize(Width, Height);
    setStyleSheet("background: white;");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    Picture = new QLabel(this);
    Picture->setObjectName("Picture");
    Picture->setAlignment(Qt::AlignCenter);
    Picture->setPixmap(picture(QSize(Width - 16, 130)));
    Version = new QLabel(versionLabel(), this);
    Version->setObjectName("Version");
    Version->setAlignment(Qt::AlignCenter);
    Gauge = new QProgressBar(this);
    Gauge->setObjectName("Gauge");
    Gauge->setRange(0, GaugeSteps);
    Gauge->setValue(0);
    Gauge->setTextVisible(false);
    Gauge->setFixedHeight(12);
    layout->addWidget(Picture, 1);
    layout->addWidget(Version);
    layout->addWidget(Gauge);
    // Moves the widget's centre onto the screen's centre; without a primary screen it keeps its
    // default position.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

QPixmap T_Uvod::picture(const QSize& size) {
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0, 64, 128);
    // A yagi seen from the side: boom, elements shrinking towards the front, the mast.
    const int boomY = size.height() * 3 / 5;
    const int left = size.width() / 8, right = size.width() * 7 / 8;
    p.setPen(QPen(ink, 3));
    p.drawLine(left, boomY, right, boomY);
    p.drawLine(size.width() / 3, boomY, size.width() / 3, size.height() - 2);
    p.setPen(QPen(ink, 2));
    const int elements = 9;
    for (int i = 0; i < elements; ++i) {
        // Elements are spread evenly along the boom: 9 elements give 8 equal gaps between left and
        // right.
        const int x = left + (right - left) * i / (elements - 1);
        // Example with height 130: half is 26 for the rear element (i = 0) and 26 - 8*130/80 = 13
        // for the front one (i = 8).
        const int half = size.height() / 5 - i * size.height() / 80;
        p.drawLine(x, boomY - half, x, boomY + half);
    }
    QFont f = p.font();
    f.setPixelSize(size.height() / 3);
    f.setBold(true);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(QRect(0, 0, size.width(), size.height() / 3), Qt::AlignCenter, "Ostrelog");
    return pm;
}

void T_Uvod::showAndPaint() {
    show();
    raise();
    waitUntilExposed(this);
    // repaint paints at once rather than waiting for the event loop, which may not run again
    // before the next start-up step.
    repaint();
}

void T_Uvod::advance() {
    Gauge->setValue(std::min(Gauge->value() + 1, GaugeSteps));
    Gauge->repaint();
}

void T_Uvod::finish(QWidget* main) {
    if (main) waitUntilExposed(main);
    close();
}

QString T_Uvod::versionLabel() {
    const QStringList v = Platform::versionText().split('.');
    // Version text with fewer than three dot-separated parts is shown whole after placeholders;
    // otherwise only the first three parts are used.
    if (v.size() < 3) return "Version ?? build ?? on " + Platform::versionText();
    return "Version " + v[0] + "." + v[1] + " build " + v[2];
}
