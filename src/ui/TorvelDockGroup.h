#pragma once
#include "DockRules.h"

#include <QDockWidget>
#include <QPointer>

class IniFile;
class QAction;
class TDockSite;
class TTorvelDockForm;

// The container of every tool window. It floats in its own TTorvelDockForm or sits docked in
// a TDockSite of the main window at the place it was dropped; while docked its border moves
// it (or drags it out to float) and its corners resize it. Its layout lives in the settings
// section `IniSection`.
class TTorvelDockGroup : public QDockWidget {
    Q_OBJECT
  public:
    TTorvelDockGroup(const QString& section, const QString& caption, QWidget* parent = nullptr);
    ~TTorvelDockGroup() override;

    QString IniSection() const { return objectName(); }
    // Width of the border zone that moves and resizes the group while docked.
    int EdgeSize() const { return edgeSize_; }
    void setEdgeSize(int pixels);
    bool AlwaysOnTop() const { return alwaysOnTop_; }
    void setAlwaysOnTop(bool on);
    // The main menu entry whose check mark follows the group's visibility.
    QAction* MenuItem() const { return menuItem_; }
    void setMenuItem(QAction* item) { menuItem_ = item; }

    // The floating window holding the group, or the site it is docked in.
    TTorvelDockForm* host() const;
    TDockSite* site() const;
    bool floating() const { return host() != nullptr; }
    // Floats into a new window at `bounds` (screen coordinates), owned by `owner`.
    void floatAt(const QRect& bounds, QWidget* owner);
    // The thing placed on the screen: the floating window, or the group inside its site.
    QRect placedBounds() const;

    void setVisible(bool visible) override;
    // The main menu's toggle: flips visibility, brings the group to the front, and a group
    // shown again stays on top. Gives the new visibility.
    bool toggle();
    // Writes the caption only when it differs (the floating window copies it).
    void setCaption(const QString& caption);
    int captionWrites() const { return captionWrites_; }
    // Height of the title bar above the content.
    int titleHeight() const;

    // The layout in the group's section: Floating, Dockable, FormParent, FormLeft, FormTop,
    // FormWidth, FormHeight, Visible, AlwaysOnTop. The group floats at `design` (screen
    // coordinates) in a window owned by `main` until the keys say otherwise; docked groups
    // go into the site of `main` that FormParent names. A group saved off the desktop comes
    // back onto it. Always-on-top comes back separately, through restoreAlwaysOnTop.
    void restoreLayout(const IniFile& ini, QWidget* main, const QRect& design, int edgeSize,
                       bool visibleByDefault = false);
    void restoreAlwaysOnTop(const IniFile& ini);
    void saveLayout(IniFile& ini) const;
    // The dock site a docked group names in FormParent when its own cannot be found.
    static constexpr const char* DockSite = "DockSite1";

  signals:
    // The group went into a floating window (true) or into a dock site (false).
    void floatingChanged(bool floating);

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

  private:
    // Docked, the border is the edge zone's width and drawn, so it can be seen and taken.
    void updateBorder();
    DockZone zoneAt(QPoint p) const;
    void dropAt(QPoint global);

    int edgeSize_ = 5;
    bool alwaysOnTop_ = false;
    bool wasFloating_ = false;
    QPointer<QAction> menuItem_;
    int captionWrites_ = 0;
    // The drag under way: a move of the window or group, or a corner resize.
    enum class Drag { None, Move, Corner } drag_ = Drag::None;
    QPoint pressGlobal_;
    QPoint startPos_;
    QRect startBounds_;
    bool moved_ = false;
    CornerDrag corner_;
};
