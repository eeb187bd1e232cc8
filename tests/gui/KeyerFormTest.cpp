/*
 * Drives the keyer settings form with Qt Test. It checks the two tab pages, the default message
 * texts and the six macro labels. It then types into a message box and double-clicks labels. A
 * label is underlined on hover only while a message box has the focus, and a double-click adds its
 * macro to that box. The helpers find a label by its macro and send hover events directly.
 */
#include "keyer/gui/KeyerUnit.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Returns the first label whose macro matches, or null when none does; callers use the result
// without checking.
TMacroLabel* Label(T_Keyer& form, const QString& macro) {
    for (TMacroLabel* l : form.MacroLabels)
        if (l->macro() == macro) return l;
    return nullptr;
}

void Hover(QWidget* w, bool in) {
    // Sends the enter or leave event straight to the widget, so the hover state changes without
    // moving the real pointer.
    if (in) {
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(w, &e);
    } else {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(w, &e);
    }
}
} // namespace

TEST(KeyerForm, PagesDefaultsAndMacroInsertion) {
    T_Keyer form;
    form.show();
    form.activateWindow();
    // The focus checks below depend on the window being active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.windowTitle(), "Keyer settings");
    ASSERT_EQ(form.Pages->count(), 2);
    EXPECT_EQ(form.Pages->tabText(0), "CW messages");
    EXPECT_EQ(form.Pages->tabText(1), "SSB messages");
    EXPECT_EQ(form.F[0]->text(), "CQ CQ TEST DE $M  $M  $M  TEST K");
    EXPECT_EQ(form.FS[9]->text(), "message10.wav");

    QStringList macros;
    for (TMacroLabel* l : form.MacroLabels)
        macros << l->macro();
    EXPECT_EQ(macros, QStringList({"$M ", "$C ", "$H ", "$R ", "$N ", "$U "}));

    // Typed in lower case, kept in upper case.
    form.F[9]->setFocus();
    QTest::keyClicks(form.F[9], "qrl? ");
    EXPECT_EQ(form.F[9]->text(), "QRL? ");

    // No message box active: the label is not underlined and inserts nothing.
    form.Pages->setFocus();
    Hover(Label(form, "$U "), true);
    EXPECT_FALSE(Label(form, "$U ")->font().underline());
    QTest::mouseDClick(Label(form, "$U "), Qt::LeftButton);
    EXPECT_EQ(form.F[9]->text(), "QRL? ");

    form.F[9]->setFocus();
    Hover(Label(form, "$H "), true);
    EXPECT_TRUE(Label(form, "$H ")->font().underline());
    QTest::mouseDClick(Label(form, "$H "), Qt::LeftButton);
    Hover(Label(form, "$H "), false);
    EXPECT_FALSE(Label(form, "$H ")->font().underline());
    // "$M " is double-clicked without a hover, so insertion follows the focused box and not the
    // underline.
    QTest::mouseDClick(Label(form, "$M "), Qt::LeftButton);
    EXPECT_EQ(form.F[9]->text(), "QRL? $H $M ");
    // After the two macros the text is "QRL? $H $M ", and the caret sits at its end, position 11.
    EXPECT_EQ(form.F[9]->cursorPosition(), form.F[9]->text().size());
    EXPECT_EQ(form.messages().cw[9], "QRL? $H $M ");
}
