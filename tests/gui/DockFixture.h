#pragma once
// The main window's tool windows under test: a home folder of their own and the operator's
// mouse on the groups. Shared by the offscreen tests and those under a real X server.
#include "app/gui/OstrelogUnit.h"
#include "common/HomeFixture.h"
#include "common/TestSupport.h"
#include "platform/Clock.h"
#include "platform/FileChooser.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"
#include "ui/TorvelDockFormUnit.h"
#include "ui/TorvelDockGroup.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

struct DockLayoutTest : HomeFixture {};

// A mouse event as the operator's hand makes it: local and screen position, held buttons.
inline void mouse(QWidget* w, QEvent::Type type, QPoint local, QPoint global,
                  Qt::MouseButtons held = Qt::LeftButton) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(local), QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Presses at `local`, moves by `delta` in two steps and lets go; the positions in the
// widget are taken anew at each step, as the widget may move under the mouse.
inline void drag(QWidget* w, QPoint local, QPoint delta) {
    const QPoint global = w->mapToGlobal(local);
    mouse(w, QEvent::MouseButtonPress, local, global);
    for (const QPoint at : {global + delta / 2, global + delta})
        mouse(w, QEvent::MouseMove, w->mapFromGlobal(at), at);
    mouse(w, QEvent::MouseButtonRelease, w->mapFromGlobal(global + delta), global + delta,
          Qt::NoButton);
}

// What the operator sees of a tool window.
struct DockState {
    bool floating, visible, onTop, dockable;
    QRect bounds;
    bool operator==(const DockState&) const = default;
};
inline DockState stateOf(TTorvelDockGroup* g) {
    return DockState{g->floating(), !g->isHidden(), g->AlwaysOnTop(),
                     g->host() ? g->host()->DockClient() : true, g->placedBounds()};
}
