/*
 * Turns one key press in a serial-number, report, time or locator field into the field's next text
 * and caret, or hands the key back to the control. Every rule ends in one of three helpers: passOn
 * for keys it does not govern, unchanged to swallow a key, or result, which clamps the caret into
 * the new text. Ordinary typing and Backspace go through typeNormally and deleteNormally, which
 * first drop any selection. Position rules use replaced to overwrite one character. The report and
 * locator rules also read and clear caller-held flags on every key, so the caller must keep those
 * flags from one call to the next.
 */
#include "EntryRules.h"

#include <algorithm>

namespace {
bool isDigit(QChar c) {
    return c >= QChar('0') && c <= QChar('9');
}
bool inRange(QChar c, char from, char to) {
    return c >= QChar(from) && c <= QChar(to);
}

// A swallowed key: the text stays, and only a caret outside 0..size is pulled back into range.
EntryResult unchanged(const EntryState& s) {
    return {false, s.text, std::clamp(s.caret, 0, static_cast<int>(s.text.size()))};
}
EntryResult passOn() {
    return {true, {}, 0};
}

// Every rule returns through here, so a caret past the end becomes the text's size; for example, a
// caret of 2 on a one-character text becomes 1.
EntryResult result(const QString& text, int caret) {
    return {false, text, std::clamp(caret, 0, static_cast<int>(text.size()))};
}

// A start of -1 or a zero length both mean that nothing is selected.
bool hasSelection(const EntryState& s) {
    return s.selectionStart >= 0 && s.selectionLength > 0;
}

// The text with any selection removed, and where the caret then stands.
EntryState withoutSelection(const EntryState& s) {
    if (!hasSelection(s)) return s;
    EntryState r = s;
    r.text.remove(s.selectionStart, s.selectionLength);
    r.caret = s.selectionStart;
    r.selectionStart = -1;
    r.selectionLength = 0;
    return r;
}

// What an ordinary edit does with a typed character.
EntryResult typeNormally(const EntryState& s, QChar c, int maxLength) {
    // The selection goes before the length check, so typing over a selection in a full field
    // replaces it. If the text is still at maxLength without the selection, the selection is
    // removed and the character is dropped.
    EntryState r = withoutSelection(s);
    if (r.text.size() >= maxLength) return result(r.text, r.caret);
    r.text.insert(r.caret, c);
    return result(r.text, r.caret + 1);
}

// What an ordinary edit does with Backspace.
EntryResult deleteNormally(const EntryState& s) {
    if (hasSelection(s)) {
        const EntryState r = withoutSelection(s);
        return result(r.text, r.caret);
    }
    // Backspace at the start with nothing selected swallows the key.
    if (s.caret <= 0) return unchanged(s);
    QString t = s.text;
    t.remove(s.caret - 1, 1);
    return result(t, s.caret - 1);
}

// Character k (from 1) set to c; a text one short grows by it.
QString replaced(QString text, int k, QChar c) {
    // A k below 1, or more than one past the end, leaves the text as it is: replaced("59", 3, '9')
    // gives "599", but replaced("59", 5, '9') gives "59".
    if (k == text.size() + 1)
        text += c;
    else if (k >= 1 && k <= text.size())
        text[k - 1] = c;
    return text;
}
} // namespace

// ---- Serial number ----------------------------------------------------------------------------

EntryResult NrEditKey(const EntryState& s, const EntryKey& key, int length) {
    switch (key.kind) {
    case EntryKey::Other:
    case EntryKey::Delete:
        return passOn();
    case EntryKey::Backspace:
        return deleteNormally(s);
    case EntryKey::Character:
        break;
    }
    // Any non-digit is swallowed, letters included.
    if (!isDigit(key.ch)) return unchanged(s);
    // The size check uses the text before any selection is removed.
    if (s.text.size() < length) return typeNormally(s, key.ch, length);
    EntryState r = withoutSelection(s);
    r.text.insert(r.caret, key.ch);
    // A full field keeps its last length digits. With length 3, text "123" and caret 3, the key 4
    // gives "1234", cut to "234". The caret stays where it was before the key.
    return result(r.text.right(length), s.caret);
}

// ---- Report -------------------------------------------------------------------------------------

namespace {
EntryResult rstDigitAtTwo(QString text, QChar digit, int length, bool justEntered, bool noted,
                          bool pair, RstFlags& flags) {
    // The first digit after the field is entered starts from the default report, "599" for CW or
    // "59" for phone, whatever was shown.
    if (justEntered) text = QStringLiteral("599").left(length);
    // A two-character CW text takes the digit as its tone: "57" and 9 give "579".
    if (text.size() == 2 && length == 3) return result(text + digit, 2);
    // The text is too short to hold a strength, so only the caret moves, clamped to the text's
    // end.
    if (text.size() < 2) return result(text, 2);
    // A full CW report typed digit by digit: the digit after readability and strength is
    // the tone, so 5 7 9 gives 579 rather than a strength typed over again.
    if (pair && length == 3 && text.size() == 3) return result(replaced(text, 3, digit), 2);
    // A second strength digit typed here reads as readability then strength, but only when the
    // first digit was below 6. For phone, "59" with 5 gives "55", then 7 shifts it to "57" and
    // sets pairTyped. A first digit of 6 or more is simply overwritten.
    const bool shift = noted && text[1] < QChar('6');
    if (shift)
        text = QString(text[1]) + digit + text.mid(2);
    else
        text[1] = digit;
    // RstEditKey cleared these flags before calling, so they last only until the next key.
    flags.digitRun = true;
    flags.pairTyped = shift;
    return result(text, 2);
}
} // namespace

EntryResult RstEditKey(const EntryState& s, const EntryKey& key, int length, RstFlags& flags) {
    // The flags describe the previous key only. They are copied here and cleared before any
    // return, so any key, even one passed on, ends a digit run and the just-entered state.
    const bool noted = flags.digitRun;
    const bool pair = flags.pairTyped;
    const bool justEntered = flags.justEntered;
    flags.digitRun = false;
    flags.pairTyped = false;
    flags.justEntered = false;
    if (key.kind == EntryKey::Other) return passOn();
    // Delete is swallowed in this field.
    if (key.kind == EntryKey::Delete) return unchanged(s);
    const int n = static_cast<int>(s.text.size());
    const QChar c = key.ch;
    const bool strength = key.kind == EntryKey::Character && inRange(c, '1', '9');

    // A, R or S after the first two characters replaces any third character and is stored in lower
    // case: "59" and 'S' give "59s".
    if (key.kind == EntryKey::Character && QStringLiteral("ARSars").contains(c)) {
        // The caret goes to 2 in any case (as far as a shorter text allows).
        if (n > 1) return result(s.text.left(2) + c.toLower(), 2);
        return result(s.text, 2);
    }
    int caret = s.caret;
    QString text = s.text;
    // At caret 3, a strength digit sets the tone in CW: "599" and 8 give "598", with the caret
    // back at 2. In phone the digit is handled as at caret 2.
    if (caret == 3 && strength) {
        if (length == 3) return result(replaced(text, 3, c), 2);
        caret = 2;
    }
    switch (caret) {
    case 0:
        // Backspace at the start moves the caret to the end and leaves the text alone.
        if (key.kind == EntryKey::Backspace) return result(text, n);
        // Digits 1 to 5 set the readability. Digits 6 to 9 cannot be a readability, so they set
        // the strength instead, but only on a non-empty text.
        if (inRange(c, '1', '5')) return result(replaced(text, 1, c), 1);
        if (strength && n > 0) return result(replaced(text, 2, c), 2);
        return unchanged(s);
    case 1:
        // Backspace deletes here only when the text ends at the caret; otherwise it is swallowed.
        if (key.kind == EntryKey::Backspace) return n > 1 ? unchanged(s) : deleteNormally(s);
        if (!strength) return unchanged(s);
        // If a strength is already present, the digit overwrites it and the caret moves past it;
        // otherwise the digit is typed at the caret.
        if (n > 1) return result(replaced(text, 2, c), 2);
        return typeNormally(s, c, RstMaxLength);
    case 2:
        if (key.kind == EntryKey::Backspace) return n > 2 ? unchanged(s) : deleteNormally(s);
        if (!strength) return unchanged(s);
        return rstDigitAtTwo(text, c, length, justEntered, noted, pair, flags);
    default:
        // This covers caret 3 with any key but a strength digit, and any caret beyond. Backspace
        // deletes normally. Other characters except 0 are typed, up to RstMaxLength.
        if (key.kind == EntryKey::Backspace) return deleteNormally(s);
        if (c == QChar('0')) return unchanged(s);
        return typeNormally(s, c, RstMaxLength);
    }
}

// ---- Time ---------------------------------------------------------------------------------------

EntryResult TimeEditKey(const EntryState& s, const EntryKey& key, int maxLength) {
    if (key.kind == EntryKey::Other) return passOn();
    if (key.kind == EntryKey::Delete) return unchanged(s);
    const bool longForm = maxLength >= 8;
    // A short or empty text is filled out from the template before a digit is placed.
    const QString full = longForm ? QStringLiteral("00:00:00") : QStringLiteral("00:00");
    // put(k, caret) pads a short text from the template, then overwrites character k (counted from
    // 1) with the key. For example, "14" with k 4 becomes "14:0" and then "14:3".
    const auto put = [&](int k, int caret) {
        QString t = s.text;
        if (t.size() < k) t += full.mid(t.size(), k - t.size());
        return result(replaced(t, k, key.ch), caret);
    };
    const bool back = key.kind == EntryKey::Backspace;
    const QChar c = key.ch;
    // Space or colon jumps to the minutes. Backspace below also only jumps back and never deletes.
    const bool skip = !back && (c == QChar(' ') || c == QChar(':'));
    const auto caretTo = [&](int caret) { return result(s.text, caret); };

    // Carets 0 and 1 are the hour digits. Carets 2 and 3 are the minute tens; a digit typed at 2
    // skips the colon. Caret 4 is the minute units, and carets 6 and 7 are the seconds. A key not
    // accepted at its caret is swallowed.
    switch (s.caret) {
    case 0:
        if (skip) return caretTo(3);
        // The hour tens digit accepts only 0 to 2.
        if (!back && inRange(c, '0', '2')) return put(1, 1);
        break;
    case 1:
        if (back) return caretTo(0);
        if (skip) return caretTo(3);
        if (inRange(c, '0', '9')) return put(2, 2);
        break;
    case 2:
    case 3:
        if (back) return caretTo(0);
        if (skip) return caretTo(3);
        if (inRange(c, '0', '5')) return put(4, 4);
        break;
    case 4:
        if (back) return caretTo(0);
        // After the minute units, the short form returns to caret 3, ready to type the minutes
        // again; the long form goes on to the seconds.
        if (!skip && inRange(c, '0', '9')) return put(5, longForm ? 5 : 3);
        break;
    case 5:
    case 6:
        // In the short form, caret 5 is the end, where a minute tens digit overwrites character 4
        // again; caret 6 lies past the text.
        if (!longForm) {
            if (s.caret == 6) break;
            if (back) return caretTo(0);
            if (inRange(c, '0', '5')) return put(4, 4);
            break;
        }
        // In the long form, Backspace returns to the minutes and a separator jumps to the seconds.
        if (back) return caretTo(3);
        if (skip) return caretTo(6);
        if (inRange(c, '0', '5')) return put(7, 7);
        break;
    case 7:
        if (back) return caretTo(3);
        // The last seconds digit also sends the caret back to the minutes at 3.
        if (!skip && inRange(c, '0', '9')) return put(8, 3);
        break;
    default:
        break;
    }
    return unchanged(s);
}

// ---- Locator
// --------------------------------------------------------------------------------------

EntryResult LocatorEditKey(const EntryState& s, const EntryKey& key, bool& fieldPairRun) {
    // The flag covers only the previous key, so it is read and cleared before anything else.
    const bool noted = fieldPairRun;
    fieldPairRun = false;
    if (key.kind == EntryKey::Other) return passOn();
    if (key.kind == EntryKey::Delete) return unchanged(s);
    const int n = static_cast<int>(s.text.size());
    const bool back = key.kind == EntryKey::Backspace;
    // Letters are compared and stored in upper case, and '?' passes each class test below.
    const QChar c = back ? QChar() : key.ch.toUpper();
    const bool field = c == QChar('?') || inRange(c, 'A', 'R');
    const bool subsquare = c == QChar('?') || inRange(c, 'A', 'X');
    const bool digit = c == QChar('?') || isDigit(c);
    constexpr int Max = 6;

    // Positions 1..5: Backspace works only at the end; a key replaces the next character,
    // or is typed when the text ends at the caret.
    const auto next = [&](bool accepted) {
        // For example, "JN58TD" with caret 2 and the key 7 becomes "JN78TD" with the caret at 3,
        // while "JN58" with caret 4 and the key T becomes "JN58T".
        if (back) return n > s.caret ? unchanged(s) : deleteNormally(s);
        if (!accepted) return unchanged(s);
        if (n > s.caret) return result(replaced(s.text, s.caret + 1, c), s.caret + 1);
        return typeNormally(s, c, Max);
    };
    switch (s.caret) {
    case 0:
        // Backspace at the start drops the sixth character of a full locator and puts the caret at
        // 5, or at the end of a shorter text.
        if (back) return result(n == 6 ? s.text.left(5) : s.text, 5);
        if (field) return result(replaced(s.text, 1, c), 1);
        return unchanged(s);
    case 1:
        return next(field);
    case 2:
        // A field letter at caret 2, where a digit would go, rewrites the field pair and keeps the
        // caret at 2. "AB58" with J gives "AJ58"; then N, with the flag noted, shifts J left to
        // give "JN58".
        if (!back && inRange(c, 'A', 'R')) {
            if (n < 2) return unchanged(s); // a caret past the text: nothing to re-enter
            QString t = s.text;
            if (noted) t[0] = t[1];
            t[1] = c;
            fieldPairRun = true;
            return result(t, 2);
        }
        return next(digit);
    case 3:
        return next(digit);
    case 4:
    case 5:
        return next(subsquare);
    case 6:
        // At the end of a full locator, Backspace deletes, and a field letter starts over at the
        // first character.
        if (back) return deleteNormally(s);
        if (field) return result(replaced(s.text, 1, c), 1);
        return unchanged(s);
    default:
        return unchanged(s);
    }
}
