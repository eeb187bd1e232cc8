#pragma once
#include <QScrollArea>

class TTorvelDockGroup;

// The main window's client area: a scroll box in which docked groups keep the position and
// size at which they were dropped (no automatic arrangement).
class TDockSite : public QScrollArea {
    Q_OBJECT
  public:
    explicit TDockSite(const QString& name, QWidget* parent = nullptr);
    ~TDockSite() override;
    // The surface docked groups are children of; its coordinates are the groups' bounds.
    QWidget* surface() const { return surface_; }
    // Takes the group in at `bounds`; the group keeps its own visibility.
    void dock(TTorvelDockGroup* group, const QRect& bounds);
    // The scroll range covers every docked group.
    void fitSurface();
    // The visible site under a screen point, if any.
    static TDockSite* at(QPoint global);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* surface_;
};
