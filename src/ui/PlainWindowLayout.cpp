/*
 * Saves and restores a plain window's state and normal bounds as integers in an ini section,
 * pulling restored bounds back onto the primary screen first. Saving writes the bounds the window
 * has when neither minimised nor maximised. Size and place are restored before the state is set,
 * so the normal place lies beneath a maximised window.
 */
#include "PlainWindowLayout.h"

#include "platform/IniFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QRect KeepOnDesktop(QRect r) {
    // Negative corners go to 0 even when no screen is known; a left of -30 becomes 0.
    if (r.left() < 0) r.moveLeft(0);
    if (r.top() < 0) r.moveTop(0);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->geometry();
        // Only a corner past the far side moves. With a 1920-wide screen, a window 400 wide at
        // left 2000 comes to 1520, while one at left 1800 stays where it is, partly off the
        // screen.
        if (r.left() > desk.width()) r.moveLeft(desk.width() - r.width());
        if (r.top() > desk.height()) r.moveTop(desk.height() - r.height());
    }
    return r;
}

void RestorePlainWindow(const IniFile& ini, const QString& section, QWidget* window) {
    const int state = ini.readInteger(section, "FormWindowState", 0);
    const QRect was(window->pos(), window->size());
    QRect r(ini.readInteger(section, "FormLeft", was.left()),
            ini.readInteger(section, "FormTop", was.top()),
            std::max(ini.readInteger(section, "FormWidth", was.width()), 50),
            std::max(ini.readInteger(section, "FormHeight", was.height()), 50));
    r = KeepOnDesktop(r);
    window->resize(r.size());
    window->move(r.topLeft());
    window->setWindowState(state == 1   ? Qt::WindowMinimized
                           : state == 2 ? Qt::WindowMaximized
                                        : Qt::WindowNoState);
}

void SavePlainWindow(IniFile& ini, const QString& section, const QWidget* window) {
    IniFile::Batch batch(ini);
    const Qt::WindowStates s = window->windowState();
    ini.writeInteger(section, "FormWindowState",
                     s.testFlag(Qt::WindowMinimized)   ? 1
                     : s.testFlag(Qt::WindowMaximized) ? 2
                                                       : 0);
    ini.writeBool(section, "Floating", true);
    // The bounds it has when not minimised or maximised.
    const QRect normal = s & (Qt::WindowMinimized | Qt::WindowMaximized)
                             ? window->normalGeometry()
                             : QRect(window->pos(), window->size());
    ini.writeInteger(section, "FormLeft", normal.left());
    ini.writeInteger(section, "FormTop", normal.top());
    ini.writeInteger(section, "FormWidth", normal.width());
    ini.writeInteger(section, "FormHeight", normal.height());
}
