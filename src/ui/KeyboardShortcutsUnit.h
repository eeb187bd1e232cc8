#pragma once
#include <QDialog>
#include <initializer_list>

// The card of keyboard shortcuts: two groups of keys and what they do, and the rotator's keys
// when the station has a rotator. Any key closes it.
class T_KeyboardShortcuts : public QDialog {
    Q_OBJECT
  public:
    explicit T_KeyboardShortcuts(bool withRotator = false, QWidget* parent = nullptr);
    struct Line {
        const char* key;
        const char* action;
    };
    struct Group {
        const char* title;
        std::initializer_list<Line> lines;
    };
    static const std::initializer_list<Group>& groups();
    static const Group& rotatorGroup();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
};
