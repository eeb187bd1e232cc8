#pragma once
#include <QDockWidget>

class IniFile;
class QAction;
class QMainWindow;

// The container of every tool window: a dock group of the main window's dock area,
// named by its settings section ("Log", "Clock", ...).
class TTorvelDockGroup : public QDockWidget {
    Q_OBJECT
  public:
    TTorvelDockGroup(const QString& section, const QString& caption, QWidget* parent = nullptr);
    QString section() const { return objectName(); }
    // Flips visibility and brings the group to the front; gives the new visibility.
    bool toggle();
    // Writes the caption only when it differs (floating frames share it).
    void setCaption(const QString& caption);
    int captionWrites() const { return captionWrites_; }

    // The layout in the group's settings section: Floating, Dockable, FormParent, FormLeft,
    // FormTop, FormWidth, FormHeight, Visible, AlwaysOnTop. A missing key keeps the group
    // floating at its design bounds; a group saved off the desktop comes back onto it.
    void restoreLayout(const IniFile& ini, QMainWindow* main, const QRect& design,
                       QAction* menuItem, bool visibleByDefault);
    void saveLayout(IniFile& ini, const QAction* menuItem) const;
    // The dock site a docked group names in FormParent.
    static constexpr const char* DockSite = "DockSite1";

  private:
    int captionWrites_ = 0;
};
