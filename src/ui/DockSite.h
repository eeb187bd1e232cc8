#pragma once
#include <QScrollArea>
#include <vector>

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
    // The part of the surface in view, in the surface's coordinates.
    QRect visibleArea() const;
    // The bounds of the shown groups docked here, but for `except`.
    std::vector<QRect> groupsBut(const QWidget* except) const;
    // Takes the group in near `wanted` (surface coordinates): wholly in view, clear of the
    // other groups; scrolls to it when it had to go below them.
    void dropIn(TTorvelDockGroup* group, const QRect& wanted);
    // The visible site under a screen point, if any.
    static TDockSite* at(QPoint global);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* surface_;
};
