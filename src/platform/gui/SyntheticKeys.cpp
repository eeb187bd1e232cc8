/*
 * Turns a key plus modifiers into the press and release events a keyboard would produce, and
 * delivers them to a widget. KeyStrokes builds the list from PressOrder and tags each stroke with
 * the modifiers held at that moment and a scan code from ScanCodes. SendKeyStrokes then sends each
 * stroke to the target as a QKeyEvent.
 */
#include "SyntheticKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <iterator>

namespace {
struct ScanCode {
    int key;
    quint32 code;
};
// PC keyboard scan codes (set 1) of the keys the program presses itself.
constexpr ScanCode ScanCodes[] = {
    {Qt::Key_Control, 0x1D}, {Qt::Key_Shift, 0x2A},  {Qt::Key_Alt, 0x38}, {Qt::Key_Return, 0x1C},
    {Qt::Key_Enter, 0x1C},   {Qt::Key_Escape, 0x01}, {Qt::Key_Tab, 0x0F}, {Qt::Key_Space, 0x39},
};

quint32 scanCodeOf(int key) {
    for (const ScanCode& s : ScanCodes)
        if (s.key == key) return s.code;
    // 0 for any key not in the table, so letters and digits carry no scan code.
    return 0;
}

struct Modifier {
    Qt::KeyboardModifier flag;
    int key;
};
constexpr Modifier PressOrder[] = {{Qt::ControlModifier, Qt::Key_Control},
                                   {Qt::ShiftModifier, Qt::Key_Shift},
                                   {Qt::AltModifier, Qt::Key_Alt}};
} // namespace

std::vector<KeyStroke> KeyStrokes(int key, Qt::KeyboardModifiers modifiers) {
    std::vector<KeyStroke> out;
    Qt::KeyboardModifiers held;
    for (const Modifier& m : PressOrder)
        if (modifiers & m.flag) {
            held |= m.flag;
            // held is widened before the push, so a modifier's own press already reports itself
            // held. Ctrl+Shift+X gives Ctrl down (Ctrl), Shift down (Ctrl|Shift), X down and up
            // (Ctrl|Shift), Shift up (Ctrl), Ctrl up (none).
            out.push_back({m.key, true, held, scanCodeOf(m.key)});
        }
    out.push_back({key, true, held, scanCodeOf(key)});
    out.push_back({key, false, held, scanCodeOf(key)});
    for (auto m = std::rbegin(PressOrder); m != std::rend(PressOrder); ++m)
        if (modifiers & m->flag) {
            held.setFlag(m->flag, false);
            out.push_back({m->key, false, held, scanCodeOf(m->key)});
        }
    return out;
}

void SendKeyStrokes(QWidget* target, int key, Qt::KeyboardModifiers modifiers) {
    for (const KeyStroke& s : KeyStrokes(key, modifiers)) {
        // Only Return and Enter carry text, a carriage return; every other key arrives with empty
        // text.
        const QString text =
            (s.key == Qt::Key_Return || s.key == Qt::Key_Enter) ? QStringLiteral("\r") : QString();
        QKeyEvent e(s.press ? QEvent::KeyPress : QEvent::KeyRelease, s.key, s.held, s.scanCode, 0,
                    0, text);
        QCoreApplication::sendEvent(target, &e);
    }
}
