/*
 * Lets the user edit which wards, specialties, practitioners, rooms and clinics a team is linked
 * to. Team.Links is the working copy: DstList shows its links of the current type, SrcList the
 * candidates fetched by that type's lister. Moving an item by button, menu, double click or drag
 * ends in MoveItems, which changes Team.Links, marks the type as modified and enables Save and
 * Cancel. The server sees the changes only when SaveClick writes the links whole, and CancelClick
 * reads them again. Start must follow construction to load the team.
 */
#include "client/setup/autolink_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>

#include "client/datadict/entry_line.h"
#include "client/datadict/lister.h"
#include "client/mainwin/main/main_window.h"
#include "client/session/shell.h"
#include "client/setup/autolink_detail.h"
#include "client/ui/dialogs.h"
#include "common/dd_numbers.h"

#include "ui_autolink_window.h"

namespace zepa::setup {
namespace {

// Items carry the entry number and type beside the visible name, so LinkOf can rebuild the whole
// link from an item alone.
constexpr int kIdRole = Qt::UserRole, kTypeRole = Qt::UserRole + 1;

// The link types in the order of their radio buttons on the form.
struct LinkType {
  const char* name;
  const char* lister;
  const char* file;
};

// A row's position is the type index held in current_ and modified_, and it also selects from
// radTypes and listers. Moving a row means changing the radio button order and the clinic test in
// the constructor too.
constexpr std::array<LinkType, TfrmAutolinks::kTypeCount> kTypes = {{
    {"WARD", "FMListerWard", dd_numbers::ward_location::kFile},
    {"SPECIALTY", "FMListerSpecialty", dd_numbers::facility_treating_specialty::kFile},
    {"PRACTITIONER", "FMListerPractitioner", dd_numbers::new_person::kFile},
    {"ROOM", "FMListerRoom", dd_numbers::room_bed::kFile},
    {"CLINIC", "FMListerClinic", dd_numbers::hospital_location::kFile},
}};

// M code for the lister: an entry is kept when the third piece of its zero node contains "C".
const QString kClinicScreen = QStringLiteral("IF $P(^(0),U,3)[\"C\"");

QListWidgetItem* NewItem(const TScAutoLink& link) {
  auto* item = new QListWidgetItem(link.Name);
  item->setData(kIdRole, link.Id);
  item->setData(kTypeRole, link.LinkType);
  return item;
}

bool Holds(const QListWidget& list, const TScAutoLink& link) {
  for (int i = 0; i < list.count(); ++i)
    if (LinkOf(*list.item(i)).SameEntry(link)) return true;
  return false;
}

}  // namespace

TScAutoLink LinkOf(const QListWidgetItem& item) {
  return {item.text(), item.data(kIdRole).toString(), item.data(kTypeRole).toString()};
}

TfrmAutolinks::TfrmAutolinks(mainwin::TfrmMain& main, QWidget* parent)
    : QWidget(parent),
      Team(main.Broker()),
      main_(main),
      ui_(std::make_unique<Ui::TfrmAutolinks>()) {
  setAttribute(Qt::WA_DeleteOnClose);
  for (int i = 0; i < kTypeCount; ++i) {
    // Each type keeps its own lister for the life of the window, so MoreClick can continue the
    // listing that ListCandidates began.
    auto* lister = new TFMLister(this);
    lister->setObjectName(QLatin1String(kTypes[i].lister));
    lister->setRPCBroker(&main.Broker());
    lister->FileNumber = QLatin1String(kTypes[i].file);
    lister->Number = QStringLiteral("20");
    lister->ListerOptions = loPackedResults;
    if (i == 4) lister->Screen = kClinicScreen;
    listers[size_t(i)] = lister;
  }
  // The controls come first: the menus attach to the lists, and the calls after them use both
  // buttons and menus.
  CreateControls();
  CreatePopups();
  SetSaveCancel(false);
  cmdMore->setEnabled(false);
  UpdateButtons();
}

// Defined here, where the included form header makes Ui::TfrmAutolinks complete, so the owning
// pointer can delete it.
TfrmAutolinks::~TfrmAutolinks() = default;

void TfrmAutolinks::CreateControls() {
  ui_->setupUi(this);
  const Ui::TfrmAutolinks& f = *ui_;
  // Same order as kTypes.
  radTypes = {f.radWard, f.radSpecialty, f.radPractitioner, f.radRoom, f.radClinic};
  SrcList = f.SrcList;
  DstList = f.DstList;
  grpSrc = f.grpSrc;
  grpDst = f.grpDst;
  txtSearch = f.txtSearch;
  lblSearch = f.lblSearch;
  lblStatus = f.lblStatus;
  chkAll = f.chkAll;
  cmdFind = f.cmdFind;
  cmdMore = f.cmdMore;
  cmdInclude = f.cmdInclude;
  cmdIncludeAll = f.cmdIncludeAll;
  cmdExclude = f.cmdExclude;
  cmdExcludeAll = f.cmdExcludeAll;
  cmdSave = f.cmdSave;
  cmdCancel = f.cmdCancel;
  cmdClose = f.cmdClose;
  cmdHelp = f.cmdHelp;
  // clicked is not emitted by setChecked, so ShowType can set the button without calling itself
  // again.
  for (int i = 0; i < kTypeCount; ++i)
    connect(radTypes[size_t(i)], &QRadioButton::clicked, this, [this, i] { ShowType(i); });
  for (const auto& [label, colour] :
       {std::pair{f.lblNoneSelected, kNoneColour}, std::pair{f.lblSomeSelected, kSomeColour},
        std::pair{f.lblModified, kModifiedColour}}) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
  }
  // Drag events of a list arrive at its viewport, so the filter has to sit there.
  for (QListWidget* list : {SrcList, DstList}) list->viewport()->installEventFilter(this);

  tmr = new QTimer(this);
  tmr->setObjectName(QStringLiteral("tmr"));
  tmr->setSingleShot(true);
  tmr->setInterval(kStatusMilliseconds);
  connect(tmr, &QTimer::timeout, lblStatus, &QLabel::clear);

  connect(cmdFind, &QPushButton::clicked, this, &TfrmAutolinks::ListCandidates);
  connect(cmdMore, &QPushButton::clicked, this, &TfrmAutolinks::MoreClick);
  connect(chkAll, &QCheckBox::toggled, this, &TfrmAutolinks::ShowAllToggled);
  // textEdited reports typing only. Text set by Start or cleared by ShowAllToggled does not make
  // Find the default button.
  connect(txtSearch, &QLineEdit::textEdited, this, [this] { SetDefaultButton(cmdFind); });
  connect(cmdInclude, &QPushButton::clicked, this, &TfrmAutolinks::IncludeSelected);
  connect(cmdIncludeAll, &QPushButton::clicked, this, &TfrmAutolinks::IncludeAll);
  connect(cmdExclude, &QPushButton::clicked, this, &TfrmAutolinks::ExcludeSelected);
  connect(cmdExcludeAll, &QPushButton::clicked, this, &TfrmAutolinks::ExcludeAll);
  connect(SrcList, &QListWidget::itemDoubleClicked, this, &TfrmAutolinks::IncludeSelected);
  connect(DstList, &QListWidget::itemDoubleClicked, this, &TfrmAutolinks::ExcludeSelected);
  connect(SrcList, &QListWidget::itemSelectionChanged, this, &TfrmAutolinks::UpdateButtons);
  connect(DstList, &QListWidget::itemSelectionChanged, this, &TfrmAutolinks::UpdateButtons);
  connect(cmdSave, &QPushButton::clicked, this, &TfrmAutolinks::SaveClick);
  connect(cmdCancel, &QPushButton::clicked, this, &TfrmAutolinks::CancelClick);
  connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
  connect(cmdHelp, &QPushButton::clicked, this, [] { ui::ShowHelp(kHelpContext); });
}

void TfrmAutolinks::CreatePopups() {
  auto popup = [this](QListWidget* list, const char* name, bool src) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QLatin1String(name));
    // UpdateButtons looks these actions up by object name, so the names must agree with the ones
    // used there.
    auto add = [menu](const char* actionName, const QString& text, auto handler) {
      QAction* a = menu->addAction(text, handler);
      a->setObjectName(QLatin1String(actionName));
    };
    if (src) {
      add("popInclude", QStringLiteral("Include"), [this] { IncludeSelected(); });
      add("popIncludeAll", QStringLiteral("Include All"), [this] { IncludeAll(); });
      add("popSrcDetails", QStringLiteral("Details..."), [this] { DetailsClick(SrcList); });
    } else {
      add("popExclude", QStringLiteral("Exclude"), [this] { ExcludeSelected(); });
      add("popExcludeAll", QStringLiteral("Exclude All"), [this] { ExcludeAll(); });
      add("popDstDetails", QStringLiteral("Details..."), [this] { DetailsClick(DstList); });
    }
    menu->addSeparator();
    add(src ? "popSrcSave" : "popDstSave", QStringLiteral("Save"), [this] { SaveClick(); });
    add(src ? "popSrcCancel" : "popDstCancel", QStringLiteral("Cancel"), [this] { CancelClick(); });
    // A list reports the position in viewport coordinates, hence the mapping through the viewport.
    connect(list, &QWidget::customContextMenuRequested, menu,
            [menu, list](const QPoint& at) { menu->popup(list->viewport()->mapToGlobal(at)); });
    return menu;
  };
  popSrc = popup(SrcList, "popSrc", true);
  popDst = popup(DstList, "popDst", false);
}

QString TfrmAutolinks::TypeName(int index) {
  return QLatin1String(kTypes[size_t(index)].name);
}

void TfrmAutolinks::Start(const QString& teamIEN) {
  Status(QStringLiteral("Retrieving Team AutoLinks..."), false);
  // Without a team there is nothing to edit, so the window closes itself, and the caller must not
  // count on it afterwards.
  if (!Team.ReadRecord(teamIEN)) {
    CloseWithoutAsking();
    return;
  }
  setWindowTitle(QStringLiteral("AutoLink Specification (Team: ") + Team.Name + ')');
  chkAll->setChecked(false);
  // ShowType lists candidates at once, so the search text is set before it. The first WARD listing
  // therefore asks for "A".
  txtSearch->setText(QStringLiteral("A"));
  radTypes[0]->setChecked(true);
  ShowType(0);
  Recolour();
  // Comes last because ShowType leaves its own match message in the status line.
  Status(QStringLiteral("AutoLinks Loaded!"), true);
}

// An untimed text also stops the timer, or the countdown of an earlier message would wipe it.
void TfrmAutolinks::Status(const QString& text, bool timed) {
  lblStatus->setText(' ' + text);
  if (timed)
    tmr->start();
  else
    tmr->stop();
}

QColor TfrmAutolinks::TypeColour(int index) const {
  // Modified outranks the other colours until a save or reset empties modified_.
  if (modified_.contains(index)) return kModifiedColour;
  return Team.HasType(TypeName(index)) ? kSomeColour : kNoneColour;
}

void TfrmAutolinks::Recolour() {
  for (int i = 0; i < kTypeCount; ++i) {
    QPalette p = radTypes[size_t(i)]->palette();
    p.setColor(QPalette::WindowText, TypeColour(i));
    p.setColor(QPalette::ButtonText, TypeColour(i));
    radTypes[size_t(i)]->setPalette(p);
  }
}

void TfrmAutolinks::ShowType(int index) {
  current_ = index;
  radTypes[size_t(index)]->setChecked(true);
  // Rebuilt from Team.Links, so unsaved changes survive a switch to another type and back. It must
  // be filled before ListCandidates, which leaves out the entries it holds.
  DstList->clear();
  const QString type = TypeName(index);
  for (const TScAutoLink& link : Team.Links)
    if (link.LinkType == type) DstList->addItem(NewItem(link));
  ListCandidates();
  grpSrc->setTitle(type + QStringLiteral(" Choices"));
  grpDst->setTitle(type + QStringLiteral(" AutoLinks"));
  // The lists are named by their boxes for assistive technology.
  SrcList->setAccessibleName(grpSrc->title());
  DstList->setAccessibleName(grpDst->title());
}

void TfrmAutolinks::ListCandidates() {
  cmdMore->setEnabled(false);
  SrcList->clear();
  TFMLister& lister = *listers[size_t(current_)];
  const QString text = txtSearch->text().toUpper();
  // Empty text gives an empty list, not a list with one empty string, so no search text is
  // applied.
  lister.PartList = text.isEmpty() ? QStringList() : QStringList{text};
  Status(QStringLiteral("Retrieving choices..."), false);
  lister.FetchList(nullptr);
  // Counts fetched entries before linked ones are left out: if the single match is already linked,
  // the status says "One match found." over an empty list.
  const int found = lister.RecordList.Count();
  Status(found == 0   ? QStringLiteral("No matches found!")
         : found == 1 ? QStringLiteral("One match found.")
                      : QStringLiteral("Matches found."),
         true);
  if (lister.MoreAvailable) cmdMore->setEnabled(true);
  AddCandidates(0);
  // Enter now closes the window until the search text is edited again.
  SetDefaultButton(cmdClose);
  SrcList->setFocus();
  UpdateButtons();
}

void TfrmAutolinks::MoreClick() {
  cmdMore->setEnabled(false);
  TFMLister& lister = *listers[size_t(current_)];
  if (!lister.MoreAvailable) return;
  // The new entries follow those already held, so only they are added: with 20 held and 15 more
  // fetched, indexes 20 to 34.
  const int from = lister.RecordList.Count();
  lister.FetchMore(nullptr);
  if (lister.MoreAvailable) cmdMore->setEnabled(true);
  AddCandidates(from);
  UpdateButtons();
}

void TfrmAutolinks::AddCandidates(int from) {
  const TFMLister& lister = *listers[size_t(current_)];
  for (int i = from; i < lister.RecordList.Count(); ++i) {
    // The line holds the entry number, then the name: "12^3 WEST" gives Id "12" and Name "3 WEST".
    const QString line = EntryLine(&lister, i);
    TScAutoLink candidate{line.section('^', 1, 1).left(TScAutoLink::kNameLength),
                          line.section('^', 0, 0).left(TScAutoLink::kIdLength), TypeName(current_)};
    // DstList also holds links not yet saved, so these are not offered again either.
    if (!Holds(*DstList, candidate)) SrcList->addItem(NewItem(candidate));
  }
}

// Works in three steps: collect the items, update Team.Links, then move the items. Taking items
// during the first loop would shift the rows still to be visited.
void TfrmAutolinks::MoveItems(QListWidget* from, QListWidget* to, bool all, bool include) {
  QList<QListWidgetItem*> items;
  int first = -1;
  for (int i = 0; i < from->count(); ++i)
    if (all || from->item(i)->isSelected()) {
      items << from->item(i);
      if (first < 0) first = i;
    }
  // Runs from the bottom up: including A, B and C appends C, B, A to Team.Links, while the loop
  // below adds the items as A, B, C.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const TScAutoLink link = LinkOf(**it);
    const int at = Team.IndexOf(link);
    if (include && at < 0) {
      Team.Links.append(link);
    } else if (!include && at >= 0) {
      Team.Links.removeAt(at);
    } else {
      // The team already agrees, so the type is not marked, but the item still changes lists.
      continue;
    }
    // Nothing is compared with the stored links, so including an entry and excluding it again
    // leaves the type marked.
    modified_.insert(current_);
    SetSaveCancel(true);
  }
  // takeItem gives up ownership and addItem passes it to the other list. The row is looked up each
  // time because every removal shifts the ones below.
  for (QListWidgetItem* item : items) to->addItem(from->takeItem(from->row(item)));
  Recolour();
  from->clearSelection();
  if (from->count() > 0) {
    // Selects the place of the first moved item, or the last row if that is gone: moving rows 3
    // and 4 out of 0 to 4 leaves three, and min(3, 2) gives row 2.
    const int row = all || first < 0 ? 0 : qMin(first, from->count() - 1);
    from->setCurrentRow(row);
  }
  UpdateButtons();
}

void TfrmAutolinks::IncludeSelected() {
  MoveItems(SrcList, DstList, false, true);
}
void TfrmAutolinks::ExcludeSelected() {
  MoveItems(DstList, SrcList, false, false);
}
void TfrmAutolinks::IncludeAll() {
  MoveItems(SrcList, DstList, true, true);
}
void TfrmAutolinks::ExcludeAll() {
  MoveItems(DstList, SrcList, true, false);
}

// Moving depends on the lists having items, while Details needs a selection.
void TfrmAutolinks::UpdateButtons() {
  const bool src = SrcList->count() > 0, dst = DstList->count() > 0;
  cmdInclude->setEnabled(src);
  cmdIncludeAll->setEnabled(src);
  cmdExclude->setEnabled(dst);
  cmdExcludeAll->setEnabled(dst);
  auto action = [](QMenu* menu, const char* name) {
    return menu->findChild<QAction*>(QLatin1String(name));
  };
  action(popSrc, "popInclude")->setEnabled(src);
  action(popSrc, "popIncludeAll")->setEnabled(src);
  action(popSrc, "popSrcDetails")->setEnabled(!SrcList->selectedItems().isEmpty());
  action(popDst, "popExclude")->setEnabled(dst);
  action(popDst, "popExcludeAll")->setEnabled(dst);
  action(popDst, "popDstDetails")->setEnabled(!DstList->selectedItems().isEmpty());
}

// Menu entries are matched by their text, so a changed caption in CreatePopups must be changed
// here too.
void TfrmAutolinks::SetSaveCancel(bool on) {
  cmdSave->setEnabled(on);
  cmdCancel->setEnabled(on);
  for (QMenu* menu : {popSrc, popDst})
    for (QAction* a : menu->actions())
      if (a->text() == QLatin1String("Save") || a->text() == QLatin1String("Cancel"))
        a->setEnabled(on);
}

// Returns true only when the server confirmed the write; closeEvent relies on this before it lets
// the window go.
bool TfrmAutolinks::SaveClick() {
  SetSaveCancel(false);
  Status(QStringLiteral("Updating record..."), false);
  // A call that throws gives the ways to retry or reset back.
  auto restore = qScopeGuard([this] { SetSaveCancel(true); });
  const bool saved = Team.WriteRecord();
  // From here each outcome sets the buttons itself. After a success they stay off, as no changes
  // are left to save.
  restore.dismiss();
  if (!saved) {
    // Nothing was saved: the changes stay, and so do the ways to retry or reset them.
    SetSaveCancel(true);
    Status(QStringLiteral("Update failed"), true);
    ui::MessageDlg(ui::MsgKind::Warning, QStringLiteral("Update failed"), ui::Button::Ok);
    return false;
  }
  // Must precede Recolour, which would otherwise still paint the saved types as modified.
  modified_.clear();
  Status(QStringLiteral("Update successful!"), true);
  Recolour();
  return true;
}

void TfrmAutolinks::CancelClick() {
  Status(QStringLiteral("Resetting AutoLink Information"), false);
  SetSaveCancel(false);
  Team.Reload();
  modified_.clear();
  Recolour();
  // Rebuilds both lists for the type on screen and repeats its candidate search, so "Reset
  // Complete!" has to be set afterwards.
  ShowType(current_);
  Status(QStringLiteral("Reset Complete!"), true);
}

void TfrmAutolinks::DetailsClick(QListWidget* list) {
  QListWidgetItem* item = list->currentItem();
  if (!item) return;
  const TScAutoLink link = LinkOf(*item);
  QStringList teams;
  // When the server sends no lines, no dialog opens.
  if (!ReadLinkTeams(main_.Broker(), link, teams)) return;
  TfrmAutoDetail detail(link, teams, this);
  ui::Exec(detail);
}

void TfrmAutolinks::ShowAllToggled(bool on) {
  for (QWidget* w : {static_cast<QWidget*>(txtSearch), static_cast<QWidget*>(lblSearch),
                     static_cast<QWidget*>(cmdFind)})
    w->setVisible(!on);
  if (on) {
    // Cleared first, so that the listing runs without a search text. Switching back only shows the
    // search controls again; the candidates stay until the next search.
    txtSearch->clear();
    ListCandidates();
    SetDefaultButton(cmdClose);
  } else {
    txtSearch->setFocus();
  }
}

// The button is remembered here because keyPressEvent clicks it; a plain QWidget, unlike a
// QDialog, does not act on default buttons.
void TfrmAutolinks::SetDefaultButton(QPushButton* button) {
  if (defaultButton_) defaultButton_->setDefault(false);
  defaultButton_ = button;
  button->setDefault(true);
}

void TfrmAutolinks::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Escape repeats the search instead of closing. While all entries are shown, Find is hidden
    // and the key does nothing.
    if (cmdFind->isVisible()) cmdFind->click();
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && defaultButton_ &&
      defaultButton_->isEnabled()) {
    defaultButton_->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool TfrmAutolinks::eventFilter(QObject* watched, QEvent* event) {
  // Dropping items of one list onto the other includes or excludes them.
  const bool onSrc = watched == SrcList->viewport(), onDst = watched == DstList->viewport();
  if ((onSrc || onDst) && (event->type() == QEvent::DragEnter ||
                           event->type() == QEvent::DragMove || event->type() == QEvent::Drop)) {
    // Drag enter and drag move events derive from QDropEvent, so one cast serves all three types.
    auto* drag = static_cast<QDropEvent*>(event);
    QListWidget* other = onSrc ? DstList : SrcList;
    // Only a drag from the opposite list is taken; one that starts in the same list or elsewhere
    // is refused.
    if (drag->source() != other) {
      drag->ignore();
      return true;
    }
    // With a move action the source list would remove the dragged rows itself, but MoveItems does
    // that.
    drag->setDropAction(Qt::IgnoreAction);
    drag->accept();
    if (event->type() == QEvent::Drop) {
      // The dropped data is not read: what moves is the selection of the source list.
      if (onDst)
        IncludeSelected();
      else
        ExcludeSelected();
    }
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TfrmAutolinks::CloseWithoutAsking() {
  // Set before closing, so closeEvent skips the question about changes.
  closing_ = true;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

void TfrmAutolinks::closeEvent(QCloseEvent* event) {
  if (!closing_) {
    cmdClose->setFocus();
    if (!modified_.isEmpty() && !session::SessionLost()) {
      switch (ui::MessageDlg(ui::MsgKind::Confirmation,
                             QStringLiteral("Save changes you have made to autolinks?"),
                             ui::Button::Yes | ui::Button::No | ui::Button::Cancel)) {
        case ui::Button::Yes:
          // Closes only when the links were saved; a failed save keeps them on screen.
          if (!SaveClick()) {
            event->ignore();
            return;
          }
          break;
        case ui::Button::No:
          break;
        // Cancel, or any answer other than Yes and No, keeps the window open with its changes.
        default:
          event->ignore();
          return;
      }
    }
  }
  // Set before the frame is closed, so a further close event does not ask again.
  closing_ = true;
  event->accept();
  // Close acts on this widget alone, so the surrounding subwindow is closed along with it.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
}

}  // namespace zepa::setup
