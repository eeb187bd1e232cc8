#include "FormLayout.h"

#include "DockRules.h"
#include "platform/IniFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void RestoreFormLayout(const IniFile& ini, QWidget* form, const QString& section) {
    const int state = ini.readInteger(section, "FormWindowState", 0);
    QRect r(form->pos(), form->size());
    r.setWidth(std::max(form->minimumSizeHint().width(),
                        ini.readInteger(section, "FormWidth", r.width())));
    r.setHeight(std::max(form->minimumSizeHint().height(),
                         ini.readInteger(section, "FormHeight", r.height())));
    r.moveTo(ini.readInteger(section, "FormLeft", r.left()),
             ini.readInteger(section, "FormTop", r.top()));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        r = KeepOnDesktop(r, screen->virtualGeometry());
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
