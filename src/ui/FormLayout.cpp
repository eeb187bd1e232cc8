#include "FormLayout.h"

#include "DockRules.h"
#include "platform/IniFile.h"
#include "settings/SettingsReader.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void RestoreFormLayout(const IniFile& ini, QWidget* form, const QString& section) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
    SettingsReader read(ini);
    const int state = read.integer(section, "FormWindowState", 0, 0, 2);
    QRect r = read.bounds(section, QRect(form->pos(), form->size()), desktop,
                          form->minimumSizeHint());
    r.setWidth(std::max(form->minimumSizeHint().width(), r.width()));
    r.setHeight(std::max(form->minimumSizeHint().height(), r.height()));
    if (screen) r = KeepOnDesktop(r, desktop);
    SettingsReader::report(read.warnings());
    // The place is the frame's, as saved: a title bar kept on the desktop stays reachable.
    form->resize(r.size());
    form->move(r.topLeft());
    if (state == 2)
        form->setWindowState(Qt::WindowMaximized);
    else if (state == 1)
        form->setWindowState(Qt::WindowMinimized);
}

void SaveFormLayout(IniFile& ini, const QWidget* form, const QString& section) {
    IniFile::Batch batch(ini);
    const Qt::WindowStates s = form->windowState();
    ini.writeInteger(section, "FormWindowState",
                     s.testFlag(Qt::WindowMinimized)   ? 1
                     : s.testFlag(Qt::WindowMaximized) ? 2
                                                       : 0);
    // Plain windows never dock: each is a window of its own.
    ini.writeBool(section, "Floating", true);
    // The frame's corner (where the window is put back) and the inside's size.
    QRect r(form->pos(), form->size());
    if (s & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen) &&
        form->normalGeometry().isValid())
        r = form->normalGeometry();
    ini.writeInteger(section, "FormLeft", r.left());
    ini.writeInteger(section, "FormTop", r.top());
    ini.writeInteger(section, "FormWidth", r.width());
    ini.writeInteger(section, "FormHeight", r.height());
}
