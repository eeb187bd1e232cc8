#pragma once
#include <QWidget>

class QAction;
class QMenu;
class TTorvelDockGroup;

// The floating window of one dock group. Its caption is the group's own title bar: pressing
// it moves the window, and while "Dock" is ticked dropping it on the main window docks the
// group there. Its menu (the title's context menu, Alt+Space) holds "Always On Top" and
// "Dock". It holds at most one group and goes when the group leaves it.
class TTorvelDockForm : public QWidget {
    Q_OBJECT
  public:
    // The window's own commands, as its menu and command messages send them.
    static constexpr int CmdDock = 1025;
    static constexpr int CmdAlwaysOnTop = 1040;

    explicit TTorvelDockForm(QWidget* owner);

    bool AlwaysOnTop() const { return alwaysOnTop_; }
    void setAlwaysOnTop(bool on);
    // The group may be docked by dragging.
    bool DockClient() const { return dockClient_; }
    void setDockClient(bool on);
    // Runs a command of the menu; false for a command it does not know.
    bool systemCommand(int command);

    // Takes the group in, when the window is empty; the window shows as the group does.
    bool dockGroup(TTorvelDockGroup* group);
    TTorvelDockGroup* group() const { return group_; }
    QMenu* menu() const { return menu_; }
    void showMenu(QPoint global);

  protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void childEvent(QChildEvent* e) override;

  private:
    TTorvelDockGroup* group_ = nullptr;
    QMenu* menu_;
    QAction* onTopItem_;
    QAction* dockItem_;
    bool alwaysOnTop_ = false;
    bool dockClient_ = true;
};
