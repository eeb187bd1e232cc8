/*
 * Drives the partial-call search window through its control. The fixture log holds three contacts
 * and the station library three records, and each text change of a line edit calls Search on the
 * control for the 144 MHz band. The tests read back the listed entries with their class numbers,
 * the dupe, the locators and the band strings, then check the painted rectangles and their ink in
 * a grab of the widget. Further cases cover hover and click, a hidden window, locator search,
 * library import from the context menu, and focus going back to the call field after a click.
 */
#include "common/TestSupport.h"
#include "library/SearchFixture.h"
#include "library/gui/CPartialSearch.h"
#include "library/gui/PartialSearchUnit.h"
#include "platform/FileChooser.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The drawing loop below maps class 1 to red, class 2 to blue and any other class to black.
enum class Ink { Red, Blue, Black };

// A pixel counts for red or blue only when that channel is above 140 and the other two are below
// 100, and for black only when all three are below 90. A pixel that fits none of these counts for
// no ink.
bool inked(QRgb p, Ink ink) {
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    switch (ink) {
    case Ink::Red:
        return r > 140 && g < 100 && b < 100;
    case Ink::Blue:
        return b > 140 && r < 100 && g < 100;
    case Ink::Black:
        return r < 90 && g < 90 && b < 90;
    }
    return false;
}

// Pixels of the ink inside the rectangle of a drawn item.
int inkIn(const QImage& img, const PartialSearch::TPartialCall& item, Ink ink) {
    // Both loops also stop at the image edge, so a rectangle reaching past the grab counts only
    // its visible part.
    int n = 0;
    for (int y = item.top; y < item.bottom && y < img.height(); ++y)
        for (int x = item.left; x < item.right && x < img.width(); ++x)
            n += inked(img.pixel(x, y), ink);
    return n;
}

// Members are built in declaration order, so the fixture data, the window and the line edit all
// exist before control is taken from the window.
struct PartialSearchWidgetTest : ::testing::Test {
    SearchFixture f;
    T_PartialCallSearch window;
    QLineEdit call; // the log window's call field
    QString band = "144 MHz";
    TCPartialSearch* control = window.PartialSearch();

    void SetUp() override {
        // Q51ABC is worked on 144 and 432 MHz, and Q51XYZ only on 432 MHz. With band fixed at 144
        // MHz, the expected lists give class 1 to a station worked on this band, class 2 to one
        // worked only on another band, and class 3 to one known only from the library.
        f.qso("Q51ABC", "144 MHz", 1, 100, "JN76TO");
        f.qso("Q51ABC", "432 MHz", 1, 100, "JN76TO");
        f.qso("Q51XYZ", "432 MHz", 2, 100, "JN75AA");
        ASSERT_TRUE(f.importStations({libraryLine("Q51ABC", "JN76TO", "JN76TP", "1100000"),
                                      libraryLine("Q51ABD", "JN86AA", "", "1000000"),
                                      libraryLine("Q52ABC", "JN65AB", "", "1000000")})
                        .ok);
        ASSERT_TRUE(window.attachLibrary(f.dir.path()));
        window.setLogDataSet(&f.contest.searchTable);
        window.setCallField(&call);
        // Every text change, including each single key press, runs a new Search with the current
        // band.
        QObject::connect(&call, &QLineEdit::textChanged,
                         [this](const QString& t) { control->Search(t, band, 3); });
        window.resize(300, 400);
        window.show();
        call.show();
        // The window must be exposed before the tests grab it or send mouse events to it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};
} // namespace

TEST_F(PartialSearchWidgetTest, TypingACallLetterByLetter) {
    struct Step {
        char key;
        QStringList listed;
        bool dupe;
        QStringList locators;
        QString libraryBands;
        QString workedBands;
    };
    // The band strings are compared as text, and all zeros means no band is marked.
    const QString none = "000000000000000";
    // A single character lists nothing. From "Q5" on, the list narrows as letters are added, yet
    // Q52ABC drops out at "Q51" and comes back at "Q51AB", so the full list is checked after every
    // key. Only the complete "Q51ABC" marks a dupe, adds the library's second locator and fills
    // both band strings.
    const std::vector<Step> steps{
        {'Q', {}, false, {}, none, none},
        {'5', {"Q51ABC=1", "Q51XYZ=2", "Q51ABD=3", "Q52ABC=3"}, false, {"JN76TO"}, none, none},
        {'1', {"Q51ABC=1", "Q51XYZ=2", "Q51ABD=3"}, false, {"JN76TO"}, none, none},
        {'A', {"Q51ABC=1", "Q51ABD=3"}, false, {"JN76TO"}, none, none},
        {'B', {"Q51ABC=1", "Q51ABD=3", "Q52ABC=3"}, false, {"JN76TO"}, none, none},
        {'C',
         {"Q51ABC=1", "Q52ABC=3"},
         true,
         {"JN76TO", "JN76TP"},
         "001100000000000",
         "001100000000000"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(1, s.key));
        QTest::keyClick(&call, s.key);
        // Lets any queued work from the key press finish before the control is read.
        QApplication::processEvents();
        EXPECT_EQ(control->entries(), s.listed);
        EXPECT_EQ(control->dupeFound(), s.dupe);
        EXPECT_EQ(control->locators(), s.locators);
        EXPECT_EQ(control->libraryBandsText(), s.libraryBands);
        EXPECT_EQ(control->workedBandsText(), s.workedBands);

        // Every listed entry is drawn, in its class colour, top to bottom.
        const QImage img = control->grab().toImage();
        // drawnItems holds one rectangle per listed entry, in the same order as entries().
        const auto& items = control->drawnItems();
        ASSERT_EQ(int(items.size()), s.listed.size());
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(items[i].call.toStdString());
            EXPECT_EQ(items[i].call + "=" + QString::number(items[i].cls), s.listed[int(i)]);
            EXPECT_EQ(items[i].left, 0);
            if (i > 0) {
                // Rectangles touch: each one starts where the one above ends.
                EXPECT_EQ(items[i].top, items[i - 1].bottom);
            }
            const Ink ink = items[i].cls == 1   ? Ink::Red
                            : items[i].cls == 2 ? Ink::Blue
                                                : Ink::Black;
            // More than three pixels of the class ink, and none of the other two inks, must fall
            // inside the rectangle. An entry drawn in the wrong colour fails even when its text is
            // there.
            EXPECT_GT(inkIn(img, items[i], ink), 3);
            for (Ink other : {Ink::Red, Ink::Blue, Ink::Black})
                if (other != ink) {
                    EXPECT_EQ(inkIn(img, items[i], other), 0);
                }
        }
    }
    // After the last key, the dupe is the 144 MHz contact with Q51ABC, which SetUp gave the sent
    // number 1.
    EXPECT_EQ(control->dupeCall(), "Q51ABC");
    EXPECT_EQ(control->dupeSentNumber(), 1);
}

TEST_F(PartialSearchWidgetTest, HoverUnderlinesAndClickFillsTheCallField) {
    QTest::keyClicks(&call, "Q5");
    // "Q5" lists four entries, so index 1 is Q51XYZ.
    ASSERT_EQ(control->drawnItems().size(), 4u);
    const auto& item = control->drawnItems()[1];
    const QPoint inside((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    QTest::mouseMove(control, inside);
    EXPECT_EQ(control->underlinedItem(), 1);
    // The bottom-right corner lies outside every entry, so nothing is underlined there.
    QTest::mouseMove(control, QPoint(control->width() - 2, control->height() - 2));
    EXPECT_EQ(control->underlinedItem(), -1);

    QSignalSpy clicked(&window, &T_PartialCallSearch::callClicked);
    QTest::mouseClick(control, Qt::LeftButton, {}, inside);
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].toString(), "Q51XYZ");
    EXPECT_EQ(call.text(), "Q51XYZ");
    // The cursor ends after the six characters of the clicked call.
    EXPECT_EQ(call.cursorPosition(), 6);
    // The click leaves keyboard focus in the call field, not in the list.
    EXPECT_EQ(call.window()->focusWidget(), &call);
    // A click beside every entry does nothing.
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(control->width() - 2, 2));
    EXPECT_EQ(clicked.size(), 1);
}

TEST_F(PartialSearchWidgetTest, HiddenWindowStillAnswersTheLogWindow) {
    QTest::keyClicks(&call, "Q5");
    const QStringList shownList = control->entries();
    // While the window is hidden, the control still answers dupe, locator and band queries, but it
    // keeps its old list.
    window.hide();
    // Typed over, never empty: an emptied call field would empty the list at once.
    call.selectAll();
    QTest::keyClicks(&call, "Q51ABC");
    EXPECT_TRUE(control->dupeFound());
    EXPECT_EQ(control->locators(), QStringList({"JN76TO"}));
    EXPECT_EQ(control->libraryBandsText(), "001100000000000");
    EXPECT_EQ(control->entries(), shownList); // the list waits for the window
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The first paint of the shown window builds the list.
    const QStringList expected{"Q51ABC=1", "Q52ABC=3"};
    // Polls up to fifty times, for 20 ms each, because the list is rebuilt only by the first paint
    // after the window is shown.
    for (int i = 0; i < 50 && control->entries() != expected; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(control->entries(), expected);
}

TEST_F(PartialSearchWidgetTest, LocatorSearchListsStationsOfTheLocator) {
    // Q51ABC keeps class 1 when it is found by its locator, the same class a call search gives it.
    control->LocatorSearch("JN76TO", band);
    EXPECT_EQ(control->entries(), QStringList({"Q51ABC=1"}));
    control->LocatorSearch("JN65AB", band);
    EXPECT_EQ(control->entries(), QStringList({"Q52ABC=3"}));
}

TEST_F(PartialSearchWidgetTest, ImportFromTheContextMenuIsSearchedAtOnce) {
    ScriptedFileChooser files;
    // The scripted chooser answers the file request with the queued path. It is removed right
    // after each import and set again for the second one.
    Platform::setFiles(&files);
    const QString lib = f.dir.filePath("new.vhf");
    writeAll(lib, libraryText({libraryLine("Q9NEW", "JN76AA", "", "0000001"),
                               libraryLine("Q9OLD", "JN76AB", "", "0000001")}));
    files.paths.push_back(lib);
    QSignalSpy status(&window, &T_PartialCallSearch::statusMessage);
    window.importAction()->trigger();
    Platform::setFiles(nullptr);

    // The import made exactly one file request, and its title and filter are checked below.
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].title, "Import from Ostrelog library (*.vhf)");
    EXPECT_EQ(files.requests[0].filter, "Ostrelog library|*.vhf");
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last()[0].toString(), "Imported 2 stations to Library!");
    EXPECT_EQ(window.importAction()->text(), "Import from Ostrelog library (*.vhf)");

    // The new records can be found at once, without attaching the library again.
    QTest::keyClicks(&call, "Q9NE");
    EXPECT_EQ(control->entries(), QStringList({"Q9NEW=3"}));
    EXPECT_EQ(control->locators(), QStringList({"JN76AA"}));

    // A wrong file is refused with the error and the library stays.
    writeAll(lib, "bad\r\n");
    files.paths.push_back(lib);
    Platform::setFiles(&files);
    window.importAction()->trigger();
    Platform::setFiles(nullptr);
    // The bad file gives one prompt, and Q9OLD from the earlier import can still be found.
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_TRUE(f.prompter.messages[0].contains("is not an vaild edi file"));
    call.clear();
    QTest::keyClicks(&call, "Q9OL");
    EXPECT_EQ(control->entries(), QStringList({"Q9OLD=3"}));
}

// The shown list: a guess of another base call stands until the typed station's own library
// record is met; then it takes over.
TEST_F(PartialSearchWidgetTest, TypedStationTakesOverOnlyThroughItsLibraryRecord) {
    // AQ51XYZ is worked on 144 MHz, so it is listed with class 1 even though it is a longer call.
    // The refresh lets the search table see the new contact.
    f.qso("AQ51XYZ", "144 MHz", 4, 100, "JN00AA");
    f.contest.searchTable.refresh();
    call.setText("Q51XYZ");
    EXPECT_EQ(control->entries(), QStringList({"AQ51XYZ=1", "Q51XYZ=2"}));
    // With no library record for Q51XYZ, the first candidate is the call worked on this band, and
    // both log locators are listed.
    EXPECT_EQ(control->firstCandidate(), "AQ51XYZ");
    EXPECT_EQ(control->locators(), QStringList({"JN00AA", "JN75AA"}));

    // Importing a Q51XYZ record and attaching the library again gives the typed call its own
    // library record.
    ASSERT_TRUE(f.importStations({libraryLine("Q51XYZ", "JN75BB", "", "0100000")}).ok);
    ASSERT_TRUE(window.attachLibrary(f.dir.path()));
    // Clearing first makes the setText below a real change, so textChanged fires and Search runs
    // again.
    call.clear();
    call.setText("Q51XYZ");
    // The list is unchanged. Only the candidate, the locators and the band string now come from
    // the library record.
    EXPECT_EQ(control->entries(), QStringList({"AQ51XYZ=1", "Q51XYZ=2"}));
    EXPECT_EQ(control->firstCandidate(), "Q51XYZ");
    EXPECT_EQ(control->locators(), QStringList({"JN75BB"}));
    EXPECT_EQ(control->libraryBandsText(), "000100000000000");
}

// A click in the list floating in its own window gives the keyboard back to the call field.
TEST_F(PartialSearchWidgetTest, ClickGivesTheKeyboardBackToTheCallWindow) {
    QWidget logWindow;
    auto* field = new QLineEdit(&logWindow);
    // The control now fills a line edit in a separate top-level window. Typing still goes through
    // the fixture's line edit, which SetUp connected.
    window.setCallField(field);
    logWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&logWindow));
    QTest::keyClicks(&call, "Q5");
    // The search window is made active so that the click must move activation back to the log
    // window.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto& item = control->drawnItems()[0];
    QTest::mouseClick(control, Qt::LeftButton, {},
                      QPoint((item.left + item.right) / 2, (item.top + item.bottom) / 2));
    EXPECT_EQ(field->text(), "Q51ABC");
    ASSERT_TRUE(QTest::qWaitForWindowActive(&logWindow));
    EXPECT_EQ(QApplication::focusWidget(), field);
    // A key sent to whatever has focus lands in the field, after the filled call.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
    EXPECT_EQ(field->text(), "Q51ABC7");
}
