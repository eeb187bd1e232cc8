/*
 * Builds a card of shortcut keys from static tables: the fixed groups, then the rotator group when
 * asked for. Each group is laid out as a bold title across two grid columns, followed by one row
 * per key and its action. Any key that is not a modifier closes the card by accepting it.
 */
#include "KeyboardShortcutsUnit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <vector>

const std::initializer_list<T_KeyboardShortcuts::Group>& T_KeyboardShortcuts::groups() {
    // Static, so the tables are built once, on the first call, and every call returns the same
    // list.
    static const std::initializer_list<Group> card = {
        {"Log editing",
         {{"Space/TAB", "= next field"},
          {"Enter", "= post QSO"},
          {"Alt+M", "= change mode"},
          {"Alt+B", "= change band"},
          {", (comma)", "= RST sent"},
          {". (dot)", "= RST rcvd"},
          {"Alt+E", "= edit QSO"},
          {"Alt+W/F11", "= clear line"},
          {"Alt+N", "= add a note"}}},
        {"CW/Voice keyer",
         {{"F1..F10", "= play/key message under F*"},
          {"shift+F1..F10", "= record/set message under F*"},
          {"ESC", "= stops rec/sending message"},
          {"CapsLock", "= toggle PTT ON/OFF"},
          {"Alt+U/UP", "= QRQ"},
          {"Alt+D/DOWN", "= QRS"},
          {"Alt+R", "= toggle repeat ON/OFF"},
          {"Alt+T", "= tune"},
          {"Alt+Y", "= toggle CW/SSB monitor ON/OFF"}}},
    };
    return card;
}

const T_KeyboardShortcuts::Group& T_KeyboardShortcuts::rotatorGroup() {
    static const Group keys = {
        "Antenna rotator",
        {{"Alt+F12", "= turn antenna to the heading"}, {"Ctrl+F12", "= stop antenna"}}};
    return keys;
}

T_KeyboardShortcuts::T_KeyboardShortcuts(bool withRotator, QWidget* parent) : QDialog(parent) {
    setObjectName("T_KeyboardShortcuts");
    setWindowTitle("Keyboard shortcuts");
    QFont font("Arial");
    font.setPixelSize(15);
    setFont(font);
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(16);
    int row = 0;
    std::vector<const Group*> shown;
    for (const Group& g : groups())
        shown.push_back(&g);
    // The rotator keys always come after the fixed groups.
    if (withRotator) shown.push_back(&rotatorGroup());
    for (const Group* group : shown) {
        const Group& g = *group;
        auto* title = new QLabel(g.title, this);
        QFont bold = font;
        bold.setBold(true);
        title->setFont(bold);
        // The title takes a whole row spanning both columns, and row then moves on to the first
        // key line.
        grid->addWidget(title, row++, 0, 1, 2);
        for (const Line& l : g.lines) {
            grid->addWidget(new QLabel(l.key, this), row, 0);
            grid->addWidget(new QLabel(l.action, this), row, 1);
            ++row;
        }
    }
}

void T_KeyboardShortcuts::keyPressEvent(QKeyEvent* e) {
    // A modifier held from the key that opened the card does not close it.
    switch (e->key()) {
    case Qt::Key_Alt:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        return;
    default:
        // Every other key, Esc included, accepts, so the dialog returns Accepted however a key
        // closes it.
        accept();
    }
}
