/*
 * The modal user-information dialog, with three pages: contest information, responsible operator,
 * and band info, which holds 15 band boxes and 15 equipment pages. The dialog holds a reference to
 * the caller's ContestHeader. showHeader copies a header into the widgets and readHeader copies
 * the widgets back. Only done writes into header_, and only after the call, the locator, at least
 * one band and readable dates have passed; it then emits headerApplied. Esc rejects without
 * writing and emits the stored locator again. Default buttons go through scratch headers to the
 * ini file, so header_ stays as it is until the dialog closes.
 */
#include "DataUnit.h"

#include "BandDataUnit.h"
#include "core/Bands.h"
#include "core/gui/LocatorEdit.h"
#include "core/gui/UpperCase.h"
#include "interchange/EdiExport.h"
#include "platform/IniFile.h"
#include "platform/Platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Black when the value is given, red while it is missing.
void setCue(QWidget* w, bool ok) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, ok ? Qt::black : Qt::red);
    w->setPalette(p);
}

// A widget counts as marked exactly when its WindowText is red, so checkDates and done can see a
// mark that an earlier, stricter check left behind.
bool isRed(const QWidget* w) {
    return w->palette().color(QPalette::WindowText) == QColor(Qt::red);
}

// Wide enough for an ordinary entry of that many characters (names, addresses, dates).
void fitChars(QLineEdit* e, int chars) {
    // For example, 36 characters at an average width of 7 px give a minimum of 268 px.
    e->setMinimumWidth(e->fontMetrics().averageCharWidth() * chars + 16);
}

QLineEdit* lineEdit(QWidget* parent, const char* name, int chars = 36) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    fitChars(e, chars);
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // With autoDefault off, Enter in a field does not press the button.
    b->setAutoDefault(false);
    return b;
}
} // namespace

T_DataForm::T_DataForm(ContestHeader& header, const QString& userInfoPath, bool loadDefaults,
                       QWidget* parent)
    : QDialog(parent), header_(header), userInfoPath_(userInfoPath) {
    setObjectName("DataForm");
    setWindowTitle("User information");
    setModal(true);
    Pages = new QTabWidget(this);
    Pages->setObjectName("Pages");

    // Contest information
    auto* general = new QWidget;
    ContestName = lineEdit(general, "ContestName");
    DateStart = lineEdit(general, "DateStart", 12);
    DateEnd = lineEdit(general, "DateEnd", 12);
    DateStartLabel = new QLabel("Date start", general);
    DateStartLabel->setBuddy(DateStart);
    DateEndLabel = new QLabel("end", general);
    DateEndLabel->setBuddy(DateEnd);
    DateNote = new QLabel(general);
    DateNote->setObjectName("DateNote");
    DateNote->setWordWrap(true);
    Call = lineEdit(general, "Call");
    Call->setValidator(new TUpperCase(Call));
    WWL_sent = new TLocatorEdit(general);
    WWL_sent->setObjectName("WWL_sent");
    fitChars(WWL_sent, 10);
    Adress1 = lineEdit(general, "Adress1");
    Adress2 = lineEdit(general, "Adress2");
    ContestType = new QComboBox(general);
    ContestType->setObjectName("ContestType");
    ContestType->addItems({"VHF-Region 1", "ZAR-Maraton"});
    // Typing in the box is filtered in eventFilter.
    ContestType->installEventFilter(this);
    RadioClub = lineEdit(general, "RadioClub");
    Operators = new QPlainTextEdit(general);
    Operators->setObjectName("Operators");
    Operators->setTabChangesFocus(true);
    StoreDefaultGeneral = button(general, "StoreDefaultGeneral", "Set as default");
    LoadDefaultGeneral = button(general, "LoadDefaultGeneral", "Load default");
    CallLabel = new QLabel("Call sign used:", general);
    CallLabel->setBuddy(Call);
    WWLLabel = new QLabel("WWL used", general);
    WWLLabel->setBuddy(WWL_sent);
    {
        auto* form = new QFormLayout;
        form->addRow("Contest name", ContestName);
        auto* dates = new QHBoxLayout;
        dates->addWidget(DateStart);
        dates->addWidget(DateEndLabel);
        dates->addWidget(DateEnd);
        dates->addStretch();
        form->addRow(DateStartLabel, dates);
        // A row with no label, so the date hint sits under the date fields.
        form->addRow(QString(), DateNote);
        form->addRow(CallLabel, Call);
        form->addRow(WWLLabel, WWL_sent);
        auto* address = new QGroupBox("Address lines from where the contest took place", general);
        auto* al = new QVBoxLayout(address);
        al->addWidget(Adress1);
        al->addWidget(Adress2);
        form->addRow(address);
        form->addRow("Contest type:", ContestType);
        form->addRow("Club", RadioClub);
        form->addRow(new QLabel("Operators separated with semicolon (;)", general));
        form->addRow(Operators);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(StoreDefaultGeneral);
        buttons->addWidget(LoadDefaultGeneral);
        form->addRow(buttons);
        general->setLayout(form);
    }
    Pages->addTab(general, "Contest information");

    // Responsible operator
    auto* responsible = new QWidget;
    RName = lineEdit(responsible, "RName");
    RCallSign = lineEdit(responsible, "RCallSign");
    RCallSign->setValidator(new TUpperCase(RCallSign));
    RAdress1 = lineEdit(responsible, "RAdress1");
    RAdress2 = lineEdit(responsible, "RAdress2");
    RPostalCode = lineEdit(responsible, "RPostalCode");
    RCity = lineEdit(responsible, "RCity");
    RCountry = lineEdit(responsible, "RCountry");
    RPhone = lineEdit(responsible, "RPhone");
    RHBBS = lineEdit(responsible, "RHBBS");
    SaveDefaultResponsible = button(responsible, "SaveDefaultResponsible", "Set as default");
    LoadDefaultResponsible = button(responsible, "LoadDefaultResponsible", "Load default");
    {
        auto* form = new QFormLayout;
        form->addRow("Name", RName);
        form->addRow("Call sign", RCallSign);
        auto* address = new QGroupBox("Address lines of responsible operator", responsible);
        auto* al = new QVBoxLayout(address);
        al->addWidget(RAdress1);
        al->addWidget(RAdress2);
        form->addRow(address);
        form->addRow("Postal code", RPostalCode);
        form->addRow("City", RCity);
        form->addRow("Country", RCountry);
        form->addRow("Phone number", RPhone);
        form->addRow("Home BBS", RHBBS);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(SaveDefaultResponsible);
        buttons->addWidget(LoadDefaultResponsible);
        form->addRow(buttons);
        responsible->setLayout(form);
    }
    Pages->addTab(responsible, "Responsible operator");

    // Band info
    auto* bandInfo = new QWidget;
    Bands = new QGroupBox("Bands", bandInfo);
    Bands->setObjectName("Bands");
    auto* grid = new QGridLayout(Bands);
    Equipment = new QTabWidget(bandInfo);
    Equipment->setObjectName("Equipment");
    // Five boxes to a grid row: band 7 lands at row 1, column 1.
    for (int n = 1; n <= 15; ++n) {
        auto* box = new QCheckBox(BandName(n), Bands);
        box->setObjectName("Frequency" + QString::number(n));
        // Only these two are offered; the others are still honoured when a file ticks them.
        box->setVisible(n == 3 || n == 4);
        grid->addWidget(box, (n - 1) / 5, (n - 1) % 5);
        connect(box, &QCheckBox::clicked, this, [this] { bandClick(); });
        Frequency[size_t(n - 1)] = box;
    }
    for (int n = 1; n <= 15; ++n) {
        // Tab index i of Equipment belongs to band i + 1; bandClick and showHeader rely on that
        // order. Every page gets the same ini path for its defaults.
        auto* page = new T_BandData(n, userInfoPath_);
        BandPages[size_t(n - 1)] = page;
        auto* tab = new QWidget;
        tab->setObjectName("TabBand" + QString::number(n));
        auto* tl = new QVBoxLayout(tab);
        tl->addWidget(page);
        Equipment->addTab(tab, BandName(n));
    }
    {
        auto* l = new QVBoxLayout(bandInfo);
        l->addWidget(Bands);
        l->addWidget(Equipment, 1);
    }
    Pages->addTab(bandInfo, "Band info");

    CloseButton = button(this, "Close", "Close");
    // Close goes through done, which checks the fields before anything is accepted.
    connect(CloseButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages);
    layout->addLayout(bottom);

    connect(Call, &QLineEdit::textChanged, this, [this] { callChange(); });
    connect(WWL_sent, &QLineEdit::textChanged, this, [this] { wwlChange(); });
    for (QLineEdit* date : {DateStart, DateEnd}) {
        // While text is being typed the check is lenient; leaving the field checks strictly.
        connect(date, &QLineEdit::textChanged, this, [this] { checkDates(false); });
        connect(date, &QLineEdit::editingFinished, this, [this] { checkDates(true); });
    }
    connect(StoreDefaultGeneral, &QPushButton::clicked, this,
            [this] { saveGroup(&ContestHeader::saveGeneral); });
    connect(LoadDefaultGeneral, &QPushButton::clicked, this,
            [this] { loadGroup(&ContestHeader::loadGeneral); });
    connect(SaveDefaultResponsible, &QPushButton::clicked, this,
            [this] { saveGroup(&ContestHeader::saveResponsible); });
    connect(LoadDefaultResponsible, &QPushButton::clicked, this,
            [this] { loadGroup(&ContestHeader::loadResponsible); });

    // The stored header is shown first, and then the defaults are laid over it (the operator list
    // is kept).
    showHeader(header_);
    if (loadDefaults) {
        loadGroup(&ContestHeader::loadGeneral);
        loadGroup(&ContestHeader::loadResponsible);
    }
    Pages->setCurrentIndex(0);
    // The cues are set here directly, because setText emits no textChanged when the text stays the
    // same, for example when it stays empty.
    callChange();
    wwlChange();
    bandClick();
    setTabOrderByLayout();
    ContestName->setFocus();
}

void T_DataForm::setTabOrderByLayout() {
    // The chain follows the pages as they are seen, top to bottom and left to right; widgets
    // of hidden pages and hidden band boxes are skipped by Tab itself.
    QList<QWidget*> order{Pages,
                          ContestName,
                          DateStart,
                          DateEnd,
                          Call,
                          WWL_sent,
                          Adress1,
                          Adress2,
                          ContestType,
                          RadioClub,
                          Operators,
                          StoreDefaultGeneral,
                          LoadDefaultGeneral,
                          RName,
                          RCallSign,
                          RAdress1,
                          RAdress2,
                          RPostalCode,
                          RCity,
                          RCountry,
                          RPhone,
                          RHBBS,
                          SaveDefaultResponsible,
                          LoadDefaultResponsible};
    for (QCheckBox* b : Frequency)
        order << b;
    order << Equipment;
    for (T_BandData* page : BandPages)
        order << QList<QWidget*>{page->Category,
                                 page->TXPower,
                                 page->RX,
                                 page->TX,
                                 page->Antennas,
                                 page->HeightAboveGround,
                                 page->HeightAboveSea,
                                 page->Comments,
                                 page->StoreDefault,
                                 page->LoadDefault};
    order << CloseButton;
    // Each widget is linked to the next, so the whole list becomes one chain.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void T_DataForm::showEvent(QShowEvent* event) {
    // The operator starts typing at the top of the first page.
    if (!event->spontaneous()) {
        Pages->setCurrentIndex(0);
        ContestName->setFocus();
    }
    QDialog::showEvent(event);
}

void T_DataForm::keyPressEvent(QKeyEvent* event) {
    // Esc cancels: nothing is written back, whatever is incomplete.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

void T_DataForm::cancel() {
    // wwlChange has emitted every locator that was typed, so the one stored in the header is sent
    // out again, cut to six characters as there.
    emit homeLocatorChanged(header_.PWWL.left(6));
    // This calls the base done directly, so the checks in done are skipped.
    QDialog::done(QDialog::Rejected);
}

// Returns true when each date is empty or read by parseHeaderDate. When strict is true an
// unreadable date turns its label red; when it is false labels are only cleared, never marked.
bool T_DataForm::checkDates(bool strict) {
    QString unreadable;
    const std::pair<QLineEdit*, QLabel*> dates[] = {{DateStart, DateStartLabel},
                                                    {DateEnd, DateEndLabel}};
    for (const auto& [edit, label] : dates) {
        const QString t = edit->text();
        const bool reads = t.trimmed().isEmpty() || EdiExport::parseHeaderDate(t).has_value();
        // While typing, a half-typed date is not marked yet; one that reads again is cleared.
        if (reads || strict) setCue(label, reads);
        // The first red label names the text shown in the note. A red label always has non-empty
        // text, because blank text reads, so a null string means that none is red.
        if (isRed(label) && unreadable.isNull()) unreadable = t;
    }
    const QString forms = EdiExport::DateFormsText;
    if (unreadable.isNull())
        DateNote->setText("Dates: " + forms);
    else
        DateNote->setText("'" + unreadable + "' is not a date. Dates read as " + forms);
    // Example: a half-typed start date that parseHeaderDate rejects stays black while typing. On
    // leaving the field its label turns red and the note quotes it until it reads.
    setCue(DateNote, unreadable.isNull());
    return unreadable.isNull();
}

bool T_DataForm::edit(ContestHeader& header, const QString& userInfoPath, bool loadDefaults,
                      QWidget* parent) {
    // The dialog runs modally on the stack; true means done passed its checks and wrote into
    // header.
    T_DataForm form(header, userInfoPath, loadDefaults, parent);
    return form.exec() == QDialog::Accepted;
}

void T_DataForm::showHeader(const ContestHeader& h) {
    ContestName->setText(h.TName);
    DateStart->setText(h.TDateStart);
    DateEnd->setText(h.TDateEnd);
    Call->setText(h.PCall);
    WWL_sent->setText(h.PWWL.toUpper());
    Adress1->setText(h.PAdr1);
    Adress2->setText(h.PAdr2);
    // A type the list does not know shows no selection (and scores as type 1).
    ContestType->setCurrentIndex(
        h.ContestType >= 0 && h.ContestType < ContestType->count() ? h.ContestType : -1);
    RadioClub->setText(h.PClub);
    Operators->setPlainText(h.Operators);
    RName->setText(h.RName);
    RCallSign->setText(h.RCall);
    RAdress1->setText(h.RAdr1);
    RAdress2->setText(h.RAdr2);
    RPostalCode->setText(h.RPoCo);
    RCity->setText(h.RCity);
    RCountry->setText(h.RCoun);
    RPhone->setText(h.RPhon);
    RHBBS->setText(h.RHBBS);
    for (size_t i = 0; i < 15; ++i) {
        Frequency[i]->setChecked(h.bands[i].Band);
        BandPages[i]->showEquipment(h.bands[i]);
    }
    // The raw number is kept, so readHeader can write back a type that the list cannot show.
    typeShown_ = h.ContestType;
    bandClick();
    // The dates are checked strictly, so an unreadable stored date is marked as soon as the dialog
    // opens.
    checkDates(true);
}

void T_DataForm::readHeader(ContestHeader& h) const {
    h.TName = ContestName->text();
    h.TDateStart = DateStart->text();
    h.TDateEnd = DateEnd->text();
    // Call signs are stored upper-cased, whatever the validator let through.
    h.PCall = Call->text().toUpper();
    h.PWWL = WWL_sent->text();
    h.PAdr1 = Adress1->text();
    h.PAdr2 = Adress2->text();
    // No selection keeps the stored number, so that an unknown type survives a save.
    h.ContestType = ContestType->currentIndex() >= 0 ? ContestType->currentIndex() : typeShown_;
    h.PClub = RadioClub->text();
    h.Operators = Operators->toPlainText();
    h.RName = RName->text();
    h.RCall = RCallSign->text().toUpper();
    h.RAdr1 = RAdress1->text();
    h.RAdr2 = RAdress2->text();
    h.RPoCo = RPostalCode->text();
    h.RCity = RCity->text();
    h.RCoun = RCountry->text();
    h.RPhon = RPhone->text();
    h.RHBBS = RHBBS->text();
    for (size_t i = 0; i < 15; ++i) {
        h.bands[i].Band = Frequency[i]->isChecked();
        BandPages[i]->readEquipment(h.bands[i]);
    }
}

void T_DataForm::loadGroup(void (ContestHeader::*load)(const IniFile&)) {
    // Through a header, so that a missing key behaves as on opening a contest.
    ContestHeader h;
    // The screen goes into the scratch header first, so any key the load leaves alone keeps its
    // on-screen value.
    readHeader(h);
    (h.*load)(IniFile(userInfoPath_));
    const QString operators = Operators->toPlainText();
    // showHeader also resets typeShown_ and the band tabs from the loaded values.
    showHeader(h);
    // Loading defaults never replaces the operator list.
    Operators->setPlainText(operators);
}

void T_DataForm::saveGroup(void (ContestHeader::*save)(IniFile&) const) {
    ContestHeader h;
    // Only the keys of the chosen group are written to the ini file; header_ is not touched.
    readHeader(h);
    IniFile ini(userInfoPath_);
    (h.*save)(ini);
}

void T_DataForm::callChange() {
    setCue(CallLabel, !Call->text().isEmpty());
}

void T_DataForm::wwlChange() {
    emit homeLocatorChanged(WWL_sent->text().left(6));
    // A locator is marked complete from six characters on: "JN76" is red and "JN76TO" is black.
    setCue(WWLLabel, WWL_sent->text().size() > 5);
}

void T_DataForm::bandClick() {
    bool any = false;
    for (size_t i = 0; i < 15; ++i) {
        const bool on = Frequency[i]->isChecked();
        // Only the equipment pages of ticked bands are offered.
        Equipment->setTabVisible(int(i), on);
        any = any || on;
    }
    // A hidden page is never the one shown.
    if (!Equipment->isTabVisible(Equipment->currentIndex()))
        for (int i = 0; i < Equipment->count(); ++i)
            if (Equipment->isTabVisible(i)) {
                Equipment->setCurrentIndex(i);
                break;
            }
    // The Bands frame is red while no band is ticked.
    setCue(Bands, any);
}

bool T_DataForm::eventFilter(QObject* watched, QEvent* event) {
    // The contest type changes only by choosing from the list, never by typing: the keys that
    // leave the box, cancel the dialog or drop the list down pass, the others are eaten.
    if (watched == ContestType &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
         event->type() == QEvent::ShortcutOverride)) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // The box would take Esc for a search of its items.
        if (event->type() == QEvent::KeyPress && k->key() == Qt::Key_Escape &&
            k->modifiers() == Qt::NoModifier) {
            cancel();
            return true;
        }
        // Alt+Down, F4 and Space open the list, and Tab and Backtab leave the box.
        const bool alt = k->modifiers() & Qt::AltModifier;
        const bool passes = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab ||
                            k->key() == Qt::Key_Escape || k->key() == Qt::Key_F4 ||
                            k->key() == Qt::Key_Space || (alt && k->key() == Qt::Key_Down);
        // Returning true eats the event; a plain Escape reaches here only on release or as a
        // shortcut override, and is passed.
        return !passes;
    }
    return QDialog::eventFilter(watched, event);
}

// r is ignored, so every close that passes the checks is Accepted. The checks run in this order:
// call, locator, bands, dates. The first one that fails opens its page, marks it, focuses the
// field, and keeps the dialog open.
void T_DataForm::done(int r) {
    if (Call->text().isEmpty()) {
        Pages->setCurrentIndex(0);
        setCue(CallLabel, false);
        Call->setFocus();
        return;
    }
    if (WWL_sent->text().size() <= 5) {
        Pages->setCurrentIndex(0);
        setCue(WWLLabel, false);
        WWL_sent->setFocus();
        return;
    }
    if (std::none_of(Frequency.begin(), Frequency.end(),
                     [](const QCheckBox* b) { return b->isChecked(); })) {
        Pages->setCurrentIndex(2);
        setCue(Bands, false);
        // The first box the operator can see ("144 MHz").
        for (QCheckBox* b : Frequency)
            if (!b->isHidden()) {
                b->setFocus();
                break;
            }
        return;
    }
    if (!checkDates(true)) {
        Pages->setCurrentIndex(0);
        (isRed(DateStartLabel) ? DateStart : DateEnd)->setFocus();
        return;
    }
    (void)r;
    // header_ is written only here, after every check has passed, and listeners then get the new
    // header.
    readHeader(header_);
    emit headerApplied(header_);
    QDialog::done(QDialog::Accepted);
}

// Returns a callable that opens the dialog on a given header, without loading defaults, with the
// defaults file UserInfo.ini in the home folder; it yields true when the header was accepted.
std::function<bool(ContestHeader&)> headerDialogHook(QWidget* parent) {
    return [parent](ContestHeader& header) {
        return T_DataForm::edit(header, Platform::homeFolder() + "UserInfo.ini", false, parent);
    };
}
