// Options > CAT as the operator uses it: by keyboard and by mouse, and what the running program
// then drives.
#include "common/HomeFixture.h"

#include "app/gui/OstrelogUnit.h"
#include "cat/CATFunctions.h"
#include "cat/Station.h"
#include "log/gui/LogUnit.h"
#include "platform/IniFile.h"
#include "settings/gui/OptionsUnit.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
// Each test starts from the fixture's fresh home directory, without extra state.
struct CatPageTest : HomeFixture {};

// Returns the first selected item's text, or an empty string when nothing is selected.
QString selected(const QListWidget* list) {
    const auto items = list->selectedItems();
    return items.isEmpty() ? QString() : items[0]->text();
}

// Scrolls the item into view first, because visualItemRect only gives a point inside the viewport
// for visible rows. The click then goes where a user would click.
void clickItem(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    list->scrollToItem(found[0]);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found[0]).center());
}

// Selecting all and then pressing Delete clears the field, so the typed text replaces it instead
// of adding to it. Typing key by key goes through the field's input checks, which setText would
// skip.
void typeInto(QLineEdit* e, const QString& text) {
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}
} // namespace

TEST_F(CatPageTest, ListsAndSelectedStationFollowTheArrowKeys) {
    T_Options dialog;
    Options given;
    given.manufacturer = "ICOM";
    given.modelType = "IC-275";
    given.baudRate = "9600";
    dialog.setOptions(given);
    dialog.showCatPage();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The label joins manufacturer, model and rate.
    EXPECT_EQ(dialog.LabelSelectedStation->text(), "Selected station: ICOM IC-275 @ 9600 bps");

    // Manufacturers: NONE, ICOM, YAESU, KENWOOD, Hamlib.
    dialog.ListBoxManufacturer->setFocus();
    // ICOM is followed by YAESU. Switching the maker selects its first model, FT-817, along with
    // that model's default rate, 4800.
    QTest::keyClick(dialog.ListBoxManufacturer, Qt::Key_Down);
    EXPECT_EQ(selected(dialog.ListBoxManufacturer), "YAESU");
    EXPECT_EQ(selected(dialog.ListBoxModelType), "FT-817");
    EXPECT_EQ(selected(dialog.ListBoxBaudRate), "4800");
    EXPECT_EQ(dialog.LabelSelectedStation->text(), "Selected station: YAESU FT-817 @ 4800 bps");

    dialog.ListBoxModelType->setFocus();
    QTest::keyClick(dialog.ListBoxModelType, Qt::Key_Down);
    // Moving to another model of the same maker leaves the rate as it was.
    EXPECT_EQ(selected(dialog.ListBoxModelType), "FT-847");
    EXPECT_EQ(dialog.LabelSelectedStation->text(), "Selected station: YAESU FT-847 @ 4800 bps");
    dialog.ListBoxBaudRate->setFocus();
    QTest::keyClick(dialog.ListBoxBaudRate, Qt::Key_End);
    EXPECT_EQ(selected(dialog.ListBoxBaudRate), "57600");
    EXPECT_EQ(dialog.LabelSelectedStation->text(), "Selected station: YAESU FT-847 @ 57600 bps");
    Options o = dialog.options();
    EXPECT_EQ(o.manufacturer, "YAESU");
    EXPECT_EQ(o.modelType, "FT-847");
    EXPECT_EQ(o.baudRate, "57600");

    // On to KENWOOD, which has no models: no model, no rate, and no radio is stored.
    dialog.ListBoxManufacturer->setFocus();
    QTest::keyClick(dialog.ListBoxManufacturer, Qt::Key_Down);
    // Stored with no models, a maker's model reads NONE and its rate reads brCustom.
    EXPECT_EQ(selected(dialog.ListBoxManufacturer), "KENWOOD");
    EXPECT_EQ(dialog.ListBoxModelType->count(), 0);
    EXPECT_EQ(dialog.ListBoxBaudRate->count(), 0);
    EXPECT_EQ(dialog.LabelSelectedStation->text(), "Selected station: KENWOOD");
    o = dialog.options();
    EXPECT_EQ(o.manufacturer, "KENWOOD");
    EXPECT_EQ(o.modelType, "NONE");
    EXPECT_EQ(o.baudRate, "brCustom");
}

TEST_F(CatPageTest, HamlibOffersItsRadiosWithoutPickingOne) {
    T_Options dialog;
    Options given;
    given.manufacturer = "ICOM";
    given.modelType = "IC-275";
    dialog.setOptions(given);
    dialog.showCatPage();
    dialog.show();
    clickItem(dialog.ListBoxManufacturer, "Hamlib");
    // Picking Hamlib fills the model list but selects nothing. The dialog then reports NONE, so
    // the Icom chosen earlier is no longer in use.
    EXPECT_GT(dialog.ListBoxModelType->count(), 200);
    EXPECT_EQ(selected(dialog.ListBoxModelType), "");
    EXPECT_EQ(dialog.ListBoxBaudRate->count(), 0);
    EXPECT_EQ(dialog.LabelSelectedStation->text(), "Selected station: Hamlib");
    // The Icom is not driven behind a list that no longer shows it.
    EXPECT_EQ(dialog.options().modelType, "NONE");
    clickItem(dialog.ListBoxModelType, "Icom IC-9700");
    // Clicking a Hamlib model selects the rate shown for it, 38400.
    EXPECT_EQ(dialog.LabelSelectedStation->text(),
              "Selected station: Hamlib Icom IC-9700 @ 38400 bps");

    // The Hamlib radio in use stays chosen when its maker is clicked again.
    given.manufacturer = "Hamlib";
    given.modelType = "Icom IC-9700";
    given.baudRate = "19200";
    // Once Hamlib IC-9700 at 19200 is the stored choice, leaving for ICOM and coming back to
    // Hamlib selects that radio again.
    dialog.setOptions(given);
    EXPECT_EQ(selected(dialog.ListBoxModelType), "Icom IC-9700");
    EXPECT_EQ(selected(dialog.ListBoxBaudRate), "19200");
    clickItem(dialog.ListBoxManufacturer, "ICOM");
    EXPECT_EQ(selected(dialog.ListBoxModelType), "IC-275");
    clickItem(dialog.ListBoxManufacturer, "Hamlib");
    EXPECT_EQ(selected(dialog.ListBoxModelType), "Icom IC-9700");
    EXPECT_EQ(dialog.options().modelType, "Icom IC-9700");
}

// Radio control on with an Icom; the operator picks a manufacturer with no models.
TEST_F(CatPageTest, AManufacturerWithoutModelsStopsDrivingTheOldRadio) {
    {
        // The braces close the IniFile before the window opens, so the keys are written by the
        // time it reads them.
        IniFile ini(iniPath());
        ini.writeString("CAT", "Manufacturer", "ICOM");
        ini.writeString("CAT", "ModelType", "IC-275");
    }
    {
        T_Ostrelog w;
        w.firstShow();
        w.button("CAT")->click();
        ASSERT_EQ(w.logForm()->station()->name(), "IC-275");
        // onDialog runs with the dialog the window opens. The close click is queued with the
        // dialog as context, so it fires inside the dialog's own loop, after the selection change,
        // and not at all if the dialog is already gone.
        w.onDialog = [&](QDialog* d) {
            auto* dialog = qobject_cast<T_Options*>(d);
            ASSERT_NE(dialog, nullptr);
            clickItem(dialog->ListBoxManufacturer, "KENWOOD");
            QTimer::singleShot(0, dialog, [dialog] { dialog->CloseButton->click(); });
        };
        w.openOptions(true);
        EXPECT_EQ(w.options().manufacturer, "KENWOOD");
        EXPECT_EQ(w.options().modelType, "NONE");
        // CAT stays switched on, but the station now drives NONE instead of the IC-275.
        EXPECT_TRUE(w.logForm()->catOn());
        EXPECT_EQ(w.logForm()->station()->name(), "NONE");
        w.close();
    }
    // ...and after a restart too, without a warning about the settings file.
    T_Ostrelog w;
    w.firstShow();
    // The second window reads the stored KENWOOD/NONE pair. The prompter collects no message about
    // the settings file.
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("|").toStdString();
    EXPECT_EQ(w.options().manufacturer, "KENWOOD");
    EXPECT_EQ(w.options().modelType, "NONE");
    w.button("CAT")->click();
    EXPECT_EQ(w.logForm()->station()->name(), "NONE");
}

// A microwave transverter: 248 GHz from a 2 m IF is typed, kept and read back at the next start.
TEST_F(CatPageTest, TransverterOffsetFor248GHzSurvivesARestart) {
    {
        T_Ostrelog w;
        w.firstShow();
        w.onDialog = [&](QDialog* d) {
            auto* dialog = qobject_cast<T_Options*>(d);
            ASSERT_NE(dialog, nullptr);
            // 248 GHz is 248000000 kHz. Taking away the 144000 kHz IF gives the offset, 247856000.
            typeInto(dialog->EditTransverterOscilatorFreq, "247856000");
            EXPECT_EQ(dialog->EditTransverterOscilatorFreq->text(), "247856000");
            QTimer::singleShot(0, dialog, [dialog] { dialog->CloseButton->click(); });
        };
        w.openOptions(true);
        EXPECT_EQ(w.options().oscillatorFreq, 247856000);
        // The log form takes the oscillator value as its transverter offset.
        EXPECT_EQ(w.logForm()->options.transverterOffset, 247856000);
        w.close();
    }
    T_Ostrelog w;
    w.firstShow();
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("|").toStdString();
    EXPECT_EQ(w.options().oscillatorFreq, 247856000);
    EXPECT_EQ(w.logForm()->options.transverterOffset, 247856000);

    // Beyond the highest band the box takes no more digits.
    T_Options dialog;
    dialog.setOptions(w.options());
    // When typed key by key, the ninth digit is refused, so the box keeps 30000000 and the options
    // take that value.
    typeInto(dialog.EditTransverterOscilatorFreq, "300000000");
    EXPECT_EQ(dialog.EditTransverterOscilatorFreq->text(), "30000000");
    EXPECT_EQ(dialog.options().oscillatorFreq, 30000000);
}
