#include "TorvelDockFormUnit.h"

#include "TorvelDockGroup.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>
#include <QWindow>

TTorvelDockForm::TTorvelDockForm(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), menu_(new QMenu(this)) {
    setObjectName("TTorvelDockForm");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    menu_->addSeparator();
    onTopItem_ = menu_->addAction("Always On Top", [this] { systemCommand(CmdAlwaysOnTop); });
    onTopItem_->setCheckable(true);
    dockItem_ = menu_->addAction("Dock", [this] { systemCommand(CmdDock); });
    dockItem_->setCheckable(true);
    dockItem_->setChecked(true);
    menu_->addSeparator();
    menu_->addAction("Close", this, &QWidget::close);
    hide();
}

bool TTorvelDockForm::systemCommand(int command) {
    if (command == CmdDock)
        setDockClient(!dockClient_);
    else if (command == CmdAlwaysOnTop)
        setAlwaysOnTop(!alwaysOnTop_);
    else
        return false;
    return true;
}

void TTorvelDockForm::setAlwaysOnTop(bool on) {
    alwaysOnTop_ = on;
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != on) {
        // A new layer re-creates the window: it comes back at the same place, as shown as before.
        const QRect bounds = geometry();
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        setGeometry(bounds);
        if (shown) show();
    }
    onTopItem_->setChecked(on);
    if (group_) group_->setAlwaysOnTop(on);
}

void TTorvelDockForm::setDockClient(bool on) {
    dockClient_ = on;
    dockItem_->setChecked(on);
}

bool TTorvelDockForm::dockGroup(TTorvelDockGroup* group) {
    if (group_ && group_ != group) return false;
    const bool hidden = group->isHidden();
    group_ = group;
    group->setParent(this);
    layout()->addWidget(group);
    setWindowTitle(group->windowTitle().section('\n', 0, 0));
    if (QWidget* form = group->widget()) setWindowIcon(form->windowIcon());
    setAlwaysOnTop(group->AlwaysOnTop());
    group->setVisible(!hidden);
    setVisible(!hidden);
    return true;
}

void TTorvelDockForm::showMenu(QPoint global) {
    menu_->popup(global);
}

void TTorvelDockForm::closeEvent(QCloseEvent* e) {
    // The close box hides the tool window; its menu entry loses the check mark.
    if (group_) group_->hide();
    e->accept();
}

void TTorvelDockForm::showEvent(QShowEvent* e) {
    // Above the main window at any stacking: the window manager keeps a window above the one
    // it belongs to. A window shown at start-up, before the main window had a native window,
    // would belong to none and go under it whenever the main window is raised.
    if (QWidget* owner = parentWidget(); owner && windowHandle()) {
        QWidget* main = owner->window();
        if (!main->windowHandle()) main->winId();
        if (windowHandle()->transientParent() != main->windowHandle())
            windowHandle()->setTransientParent(main->windowHandle());
    }
    QWidget::showEvent(e);
}

void TTorvelDockForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::AltModifier) {
        showMenu(mapToGlobal(QPoint(0, group_ ? group_->titleHeight() : 0)));
        return;
    }
    QWidget::keyPressEvent(e);
}

void TTorvelDockForm::childEvent(QChildEvent* e) {
    QWidget::childEvent(e);
    if (e->type() == QEvent::ChildRemoved && e->child() == group_) {
        // Left empty when the group docks elsewhere: the window goes.
        group_ = nullptr;
        hide();
        deleteLater();
    }
}
