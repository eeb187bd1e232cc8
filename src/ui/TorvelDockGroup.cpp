#include "TorvelDockGroup.h"

#include "PlainWindowLayout.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QMainWindow>

TTorvelDockGroup::TTorvelDockGroup(const QString& section, const QString& caption, QWidget* parent)
    : QDockWidget(caption, parent) {
    setObjectName(section);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                QDockWidget::DockWidgetClosable);
}

bool TTorvelDockGroup::toggle() {
    const bool show = isHidden();
    setVisible(show);
    if (show) {
        raise();
        if (isFloating()) setWindowFlag(Qt::WindowStaysOnTopHint, true), this->show();
    }
    return show;
}

void TTorvelDockGroup::setCaption(const QString& caption) {
    if (windowTitle() == caption) return;
    setWindowTitle(caption);
    ++captionWrites_;
}

void TTorvelDockGroup::restoreLayout(const IniFile& ini, QMainWindow* main, const QRect& design,
                                     QAction* menuItem, bool visibleByDefault) {
    const QString s = section();
    const bool floating = ini.readBool(s, "Floating", true);
    setFloating(floating);
    if (!floating) main->addDockWidget(Qt::RightDockWidgetArea, this);
    QRect r(ini.readInteger(s, "FormLeft", design.left()),
            ini.readInteger(s, "FormTop", design.top()),
            ini.readInteger(s, "FormWidth", design.width()),
            ini.readInteger(s, "FormHeight", design.height()));
    // A window never comes back too small to use or off the desktop.
    r.setWidth(std::max(r.width(), minimumSizeHint().width()));
    r.setHeight(std::max(r.height(), 2 * minimumSizeHint().height()));
    r = KeepOnDesktop(r);
    if (floating) {
        setGeometry(r);
        setWindowFlag(Qt::WindowStaysOnTopHint, ini.readBool(s, "AlwaysOnTop", false));
        // Not dockable: dragging the floating window only moves it.
        setAllowedAreas(ini.readBool(s, "Dockable", true) ? Qt::AllDockWidgetAreas
                                                          : Qt::NoDockWidgetArea);
    } else {
        main->resizeDocks({this}, {r.width()}, Qt::Horizontal);
        main->resizeDocks({this}, {r.height()}, Qt::Vertical);
    }
    const bool visible = ini.readBool(s, "Visible", visibleByDefault);
    if (menuItem) menuItem->setChecked(visible);
    setVisible(visible);
}

void TTorvelDockGroup::saveLayout(IniFile& ini, const QAction* menuItem) const {
    const QString s = section();
    IniFile::Batch batch(ini);
    ini.writeBool(s, "Floating", isFloating());
    if (isFloating())
        ini.writeBool(s, "Dockable", allowedAreas() != Qt::NoDockWidgetArea);
    else
        ini.writeString(s, "FormParent", DockSite);
    const QRect r = geometry();
    ini.writeInteger(s, "FormLeft", r.left());
    ini.writeInteger(s, "FormTop", r.top());
    ini.writeInteger(s, "FormWidth", r.width());
    ini.writeInteger(s, "FormHeight", r.height());
    ini.writeBool(s, "Visible", menuItem ? menuItem->isChecked() : isVisible());
    ini.writeBool(s, "AlwaysOnTop", windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}
