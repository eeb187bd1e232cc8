// The country table's window and its prefix editor, typed into as the operator does: what is
// written to Country.dat, what is refused, and what is never written over.
#include "app/gui/OstrelogUnit.h"
#include "common/TestSupport.h"
#include "core/Locator.h"
#include "library/gui/CountryUnit.h"
#include "library/gui/PrefixUnit.h"
#include "log/ContestFile.h"
#include "log/gui/LogUnit.h"
#include "platform/Clock.h"
#include "platform/FileChooser.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"
#include "stats/gui/StatistikaUnit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {
// A small table: an unapproved prefix and a country name in 8-bit text (0xC5).
const QByteArray Table = "Prefix\tBasePrefix\tIARU_Approved\tCountry\r\n"
                         "Q5\tQ5\t1\tRuritania\r\n"
                         "Q51\tQ5\t1\tRuritania\r\n"
                         "QL\tQL\t1\tQ-Land\r\n"
                         "QL1\tQL\t0\tQ-Land unofficial\r\n"
                         "0Q\t0Q\t1\t\xC5land\r\n";

// Each test gets its own temporary home folder and a recording prompter set on Platform, so
// tablePath() and every message or question are per test. The form exists only after show(), so
// tests call show() before keyInGrid() or any use of form. TearDown destroys the form before the
// prompter is taken off Platform, the reverse of SetUp.
struct CountryFormTest : ::testing::Test {
    QTemporaryDir home;
    RecordingPrompter prompter;
    std::unique_ptr<T_CountryForm> form;
    // Set only when the scheduled answer finds a prefix editor. Tests check it after the key that
    // should open the editor, so an editor that never opened fails the test instead of passing
    // silently.
    bool editorSeen = false;

    void SetUp() override {
        Platform::setHomeFolder(home.path());
        Platform::setPrompter(&prompter);
    }
    void TearDown() override {
        form.reset();
        Platform::setPrompter(nullptr);
    }
    QString tablePath() const { return home.filePath("Country.dat"); }
    // Builds a new form, which reads the table as it is now. It waits until the window is active
    // so the key clicks that follow reach it.
    void show() {
        form = std::make_unique<T_CountryForm>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Answers the prefix editor when it opens.
    void whenEditorOpens(std::function<void(T_PrefixEditor*)> answer) {
        // Reset here so a value left from an earlier editor cannot pass the check for this one.
        editorSeen = false;
        // The zero-delay timer runs only once the event loop turns, which happens inside the modal
        // loop that the next key starts. So this must be called before that key. Any other modal
        // window, such as a message box, is closed so the test does not hang, and editorSeen stays
        // false.
        QTimer::singleShot(0, [this, answer] {
            if (auto* d = qobject_cast<T_PrefixEditor*>(QApplication::activeModalWidget())) {
                editorSeen = true;
                answer(d);
            } else if (auto* any = QApplication::activeModalWidget()) {
                any->close();
            }
        });
    }
    // Ctrl+A then Delete empties the field first, so the typed text replaces what the editor
    // filled in instead of being added to it.
    static void retype(QLineEdit* field, const QString& text) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }
    // Focus is set first so the key goes to the grid's own key handling and not to the find or
    // call field.
    void keyInGrid(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        form->Grid->setFocus();
        QTest::keyClick(form->Grid, Qt::Key(key), modifiers);
    }
    // A table that fails to load is recorded as a test failure, and the empty vector then makes
    // any comparison fail instead of reading from a null table.
    std::vector<CountryRecord> readBack() {
        QString error;
        const auto table = CountryTable::load(tablePath(), &error);
        EXPECT_TRUE(table) << error.toStdString();
        return table ? table->records() : std::vector<CountryRecord>{};
    }
};

} // namespace

// Compares the four fields the file stores, so EXPECT_EQ can compare whole record vectors. It is
// static, so it stays local to this file.
static bool operator==(const CountryRecord& a, const CountryRecord& b) {
    return a.prefix == b.prefix && a.basePrefix == b.basePrefix &&
           a.iaruApproved == b.iaruApproved && a.country == b.country;
}

TEST_F(CountryFormTest, AddEditAndDeleteByKeysAreWrittenAndReadBack) {
    writeAll(tablePath(), Table);
    show();
    EXPECT_EQ(form->windowTitle(), "Country form");
    ASSERT_EQ(form->Grid->model()->rowCount(), 5);
    // Row 3 is QL1, stored with IARU_Approved 0, and the grid shows it as "False".
    EXPECT_EQ(form->Grid->model()->index(3, 2).data().toString(), "False");

    // Insert after Q51: the editor starts from Q51's country; the prefix is typed in small
    // letters, the base prefix changed.
    form->setCurrentRow(1);
    whenEditorOpens([](T_PrefixEditor* d) {
        EXPECT_EQ(d->windowTitle(), "Add prefix");
        EXPECT_EQ(d->Edit_Prefix->text(), "");
        EXPECT_EQ(d->Edit_BasePrefix->text(), "Q5");
        QTest::keyClicks(d->Edit_Prefix, "q52");
        // Typed as "q52", it reads "Q52": the editor upper-cases the prefix as it is typed.
        EXPECT_EQ(d->Edit_Prefix->text(), "Q52");
        retype(d->Edit_BasePrefix, "QX");
        retype(d->Edit_Country, "Q-Islands");
        QTest::mouseClick(d->Button_OK, Qt::LeftButton);
    });
    keyInGrid(Qt::Key_Insert);
    EXPECT_TRUE(editorSeen);
    // The new record goes in after row 1 (Q51) and becomes the current row, 2.
    EXPECT_EQ(form->currentRow(), 2);

    // Enter on QL: a new country name, and no longer approved.
    form->setCurrentRow(3);
    whenEditorOpens([](T_PrefixEditor* d) {
        EXPECT_EQ(d->windowTitle(), "Edit prefix");
        EXPECT_EQ(d->Edit_Prefix->text(), "QL");
        retype(d->Edit_Country, "Queensland");
        // The click turns QL from approved to unapproved, and Return in the country field accepts
        // the editor the same way OK does.
        QTest::mouseClick(d->CheckBox_IARU, Qt::LeftButton);
        QTest::keyClick(d->Edit_Country, Qt::Key_Return);
    });
    keyInGrid(Qt::Key_Return);
    EXPECT_TRUE(editorSeen);

    // Ctrl+Delete on QL1, answered Yes.
    form->setCurrentRow(4);
    prompter.answers = {true};
    // The prompter answers the "Delete record?" question from its answers queue; true is Yes.
    // After the insert, row 4 is QL1.
    keyInGrid(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(prompter.questions, QStringList{"Delete record?"});

    // Q52 sits after Q51, QL1 is gone, and the 8-bit name of 0Q reads back as the Latin-1
    // character.
    const std::vector<CountryRecord> expected = {
        {"Q5", "Q5", true, "Ruritania"},
        {"Q51", "Q5", true, "Ruritania"},
        {"Q52", "QX", true, "Q-Islands"},
        {"QL", "QL", false, "Queensland"},
        {"0Q", "0Q", true, QString::fromLatin1("\xC5land")},
    };
    EXPECT_EQ(readBack(), expected);
    const QByteArray bytes = readAll(tablePath());
    EXPECT_TRUE(bytes.startsWith("Prefix\tBasePrefix\tIARU_Approved\tCountry\r\n"));
    // The last line must match the original bytes, so the 0xC5 byte is written back as that single
    // byte.
    EXPECT_TRUE(bytes.endsWith("0Q\t0Q\t1\t\xC5land\r\n"));
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("; ").toStdString();

    // The lookup follows the table as it now is.
    QTest::keyClicks(form->Edit_Call, "q52abc");
    // The label shows the base prefix, and the lower-case call still resolves: Q52ABC → Q52 → QX.
    EXPECT_EQ(form->Label_Country->text(), "QX");
    retype(form->Edit_Call, "QL9ZZ");
    // QL9ZZ matches QL, which the edit above made unapproved, so no country is found.
    EXPECT_EQ(form->Label_Country->text(), "No country"); // QL is no longer approved
}

TEST_F(CountryFormTest, RefusedRecordsKeepTheEditorOpenAndTheFileAsItWas) {
    writeAll(tablePath(), Table);
    show();
    form->setCurrentRow(0);
    struct Case {
        const char* prefix;
        const char* base;
        const char* message;
    };
    const Case cases[] = {
        {"Q51", "Q5", "Prefix Q51 is already in the table!"}, {"", "Q5", "Prefix is empty!"},
        {"Q-1", "Q5", "'Q-1' is not a valid prefix"},         {"Q6", "", "Base prefix is empty!"},
        {"Q6", "Q 6", "'Q 6' is not a valid base prefix"},
    };
    whenEditorOpens([&](T_PrefixEditor* d) {
        for (const Case& c : cases) {
            // Cleared for each case so every refusal must give exactly its own single message.
            prompter.messages.clear();
            retype(d->Edit_Prefix, c.prefix);
            retype(d->Edit_BasePrefix, c.base);
            QTest::mouseClick(d->Button_OK, Qt::LeftButton);
            EXPECT_EQ(prompter.messages, QStringList{c.message}) << c.prefix << "/" << c.base;
            // A refused OK leaves the editor open, so the next case is typed into the same dialog.
            EXPECT_TRUE(d->isVisible()) << c.prefix;
        }
        // Cancel ends the editor's modal loop, so keyInGrid returns.
        QTest::mouseClick(d->Button_Cancel, Qt::LeftButton);
    });
    keyInGrid(Qt::Key_Insert);
    EXPECT_TRUE(editorSeen);
    // A cancelled edit and a delete answered No keep the file too.
    whenEditorOpens([](T_PrefixEditor* d) {
        retype(d->Edit_Country, "Ruritania Major");
        QTest::mouseClick(d->Button_Cancel, Qt::LeftButton);
    });
    keyInGrid(Qt::Key_Return);
    // false answers No, so the record stays.
    prompter.answers = {false};
    keyInGrid(Qt::Key_Delete, Qt::ControlModifier);
    // The file must be byte for byte as first written, after five refusals, a cancelled edit and a
    // declined delete.
    EXPECT_EQ(readAll(tablePath()), Table);
    EXPECT_EQ(form->Grid->model()->rowCount(), 5);
}

TEST_F(CountryFormTest, TheShippedTableIsReadButChangesGoToTheHomeFolder) {
    const QString shipped = Platform::dataFile("Country.dat");
    // The shipped table must lie outside the temporary home; otherwise the test could not tell a
    // read of it from a write to the home copy.
    ASSERT_FALSE(shipped.startsWith(home.path()));
    const QByteArray before = readAll(shipped);
    const auto shippedTable = CountryTable::load(shipped);
    ASSERT_TRUE(shippedTable);
    show();
    const int rows = form->Grid->model()->rowCount();
    EXPECT_EQ(size_t(rows), shippedTable->records().size());
    // Typing into the find field moves the current row to the first prefix that starts with S5.
    QTest::keyClicks(form->Edit_Find, "s5");
    ASSERT_GE(form->currentRow(), 0);
    EXPECT_TRUE(form->table().records()[size_t(form->currentRow())].prefix.startsWith("S5"));
    // Only the prefix is typed. The base prefix comes from the current S5 row, as the check at the
    // end confirms.
    whenEditorOpens([](T_PrefixEditor* d) {
        QTest::keyClicks(d->Edit_Prefix, "Q9Q");
        QTest::mouseClick(d->Button_OK, Qt::LeftButton);
    });
    keyInGrid(Qt::Key_Insert);
    EXPECT_EQ(readAll(shipped), before);
    EXPECT_EQ(readBack().size(), size_t(rows) + 1);
    // Q9QAA must resolve to the same base prefix as S51AA in the shipped table, which shows the
    // new record took the S5 row's base prefix.
    EXPECT_EQ(CountryTable::load(tablePath())->basePrefix("Q9QAA"),
              shippedTable->basePrefix("S51AA"));
}

TEST_F(CountryFormTest, AnUnreadableTableIsToldAndNeverWrittenOver) {
    // Semicolons instead of tabs, so the header is not read as a country table.
    const QByteArray damaged = "Prefix;BasePrefix\r\nQ5;Q5\r\n";
    writeAll(tablePath(), damaged);
    show();
    EXPECT_EQ(prompter.messages, QStringList{"Country.dat line 1: not a country table"});
    EXPECT_FALSE(form->editable());
    EXPECT_FALSE(form->Button_Add->isEnabled());
    EXPECT_EQ(form->Grid->model()->rowCount(), 0);
    // With the form not editable, Insert must leave the damaged file untouched.
    keyInGrid(Qt::Key_Insert);
    EXPECT_EQ(readAll(tablePath()), damaged);
}

TEST_F(CountryFormTest, AWriteTheSystemRefusesIsToldAndChangesNothing) {
    // A home folder that does not exist: the shipped table is read, the write cannot happen.
    Platform::setHomeFolder(home.filePath("gone"));
    show();
    const int rows = form->Grid->model()->rowCount();
    ASSERT_GT(rows, 0);
    int changes = 0;
    // Counts tableChanged signals; a refused write must send none.
    QObject::connect(form.get(), &T_CountryForm::tableChanged, [&] { ++changes; });
    whenEditorOpens([](T_PrefixEditor* d) {
        QTest::keyClicks(d->Edit_Prefix, "Q9Q");
        QTest::mouseClick(d->Button_OK, Qt::LeftButton);
    });
    keyInGrid(Qt::Key_Insert);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].startsWith("Cannot write " + home.filePath("gone")))
        << prompter.messages[0].toStdString();
    EXPECT_EQ(form->Grid->model()->rowCount(), rows);
    EXPECT_EQ(changes, 0);
    // The failed write must not create the missing folder.
    EXPECT_FALSE(QFileInfo::exists(home.filePath("gone")));
}

TEST_F(CountryFormTest, TheDatabaseMenuOpensTheCountryForm) {
    ScriptedFileChooser files;
    ManualClock clock;
    // The main window needs a file chooser and a clock from Platform, so scripted ones are set
    // here.
    Platform::setFiles(&files);
    Platform::setClock(&clock);
    writeAll(tablePath(), Table);
    {
        T_Ostrelog w;
        w.firstShow();
        QAction* open = w.action("CountryTable");
        ASSERT_TRUE(open);
        EXPECT_TRUE(open->isEnabled());
        open->trigger();
        EXPECT_TRUE(w.countryForm()->isVisible());
        EXPECT_EQ(w.countryForm()->windowTitle(), "Country form");
        EXPECT_EQ(w.countryForm()->Grid->model()->rowCount(), 5);
        w.close();
    }
    Platform::setFiles(nullptr);
    Platform::setClock(nullptr);
}

// The main window with a contest of one QSO with Q51ABC on 144 MHz.
struct CountryInStatisticsTest : CountryFormTest {
    ScriptedFileChooser files;
    ManualClock clock;
    // Calls the base SetUp first, so the temporary home and the prompter are in place before the
    // contest file c.vhf is written there. The file holds one QSO with Q51ABC, scored with its
    // distance as points.
    void SetUp() override {
        CountryFormTest::SetUp();
        Platform::setFiles(&files);
        Platform::setClock(&clock);
        ContestFile c;
        ASSERT_TRUE(c.create(contestPath()));
        ASSERT_TRUE(c.open(contestPath()));
        c.header.PCall = "S59ABC";
        c.header.PWWL = "JN76TO";
        c.header.bands[2].Band = true;
        QsoRecord q;
        q.Date = QDate(2026, 5, 2);
        q.Time = QTime(10, 0);
        q.Band = "144 MHz";
        q.Mode = "SSB";
        q.Sent_QSO_number = 1;
        q.Call = "Q51ABC";
        q.Received_WWL = "JN86AH";
        q.QSO_distance = Distance("JN76TO", "JN86AH");
        q.QSO_points = q.QSO_distance;
        c.tekmovanjeTable.appendRecord(q);
        c.writeDescriptor();
        c.close();
    }
    // Undoes SetUp in reverse order, the base last.
    void TearDown() override {
        Platform::setFiles(nullptr);
        Platform::setClock(nullptr);
        CountryFormTest::TearDown();
    }
    QString contestPath() const { return home.filePath("c.vhf"); }
    // The prefix column of the statistics run, one entry per row.
    static QStringList prefixes(T_Ostrelog& w) {
        QStringList l;
        for (const PrefixRow& row : w.statistika()->run().prefixes)
            l << row.prefix;
        return l;
    }
};

TEST_F(CountryInStatisticsTest, AnEditOfTheTableReachesTheNextShowing) {
    writeAll(tablePath(), Table);
    T_Ostrelog w;
    w.firstShow();
    w.openContest(contestPath());
    w.showStatistics();
    // Q51ABC counts under its base prefix Q5 from the table.
    EXPECT_EQ(prefixes(w), QStringList{"Q5"});

    // Q51 moves to another country in the country form.
    T_CountryForm* countries = w.countryForm();
    countries->show();
    countries->setCurrentRow(1);
    whenEditorOpens([](T_PrefixEditor* d) {
        EXPECT_EQ(d->Edit_Prefix->text(), "Q51");
        retype(d->Edit_BasePrefix, "QX");
        QTest::mouseClick(d->Button_OK, Qt::LeftButton);
    });
    countries->Grid->setFocus();
    QTest::keyClick(countries->Grid, Qt::Key_Return);
    ASSERT_TRUE(editorSeen);
    // A second showing runs the statistics again, so the edit that moved Q51 to base prefix QX
    // must show up here.
    w.showStatistics();
    EXPECT_EQ(prefixes(w), QStringList{"QX"});
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("; ").toStdString();
    w.close();
}

TEST_F(CountryInStatisticsTest, AnUnreadableTableIsToldOnceInTheStatusLine) {
    // Cut inside its last entry.
    writeAll(tablePath(), Table.left(Table.size() - 4));
    T_Ostrelog w;
    w.show();
    w.firstShow();
    w.openContest(contestPath());
    w.showStatistics();
    const QString told = w.logForm()->statusText();
    EXPECT_TRUE(told.startsWith("Country table not read (Country.dat line 6: the last entry is "
                                "cut short (no line end))"))
        << told.toStdString() << " / " << prompter.messages.join("; ").toStdString();
    // The statistics still show, under no country.
    EXPECT_TRUE(w.statistika()->isVisible());
    // The single QSO is counted under an empty prefix.
    EXPECT_EQ(prefixes(w), QStringList{""});
    // With the status line cleared, a second showing must not repeat the message, so it is told
    // only once.
    w.logForm()->showStatus({});
    w.showStatistics();
    EXPECT_EQ(w.logForm()->statusText(), "");
    w.close();
}
