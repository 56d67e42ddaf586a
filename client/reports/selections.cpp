/*
 * Edits the entries a query is restricted to, one kind at a time, by moving items between a source
 * list filled by the server and a destination list that mirrors the query. Setup must run first,
 * since the loading and moving code dereferences the query pointer it stores. A move edits the
 * query at once and marks the kind as changed; Validate then makes the current state the new
 * snapshot, while Undo copies the old one back. Both lists are rebuilt when the kind changes, so
 * the query, not the widgets, carries the state.
 */
#include "client/reports/selections.h"

#include <QDropEvent>
#include <QMenu>
#include <QTimer>

#include "client/broker/broker.h"
#include "client/reports/report_definition.h"
#include "client/reports/selection_detail.h"
#include "client/session/shell.h"
#include "client/ui/dialogs.h"
#include "ui_selections.h"

namespace zepa::reports {
namespace {

constexpr int kLineRole = Qt::UserRole + 1;  // "name^kind^entry number" of a list item

const QString kValidatePrompt = QStringLiteral(
    "Changes must be validated to become part of the template.\r\n\r\nDo you wish to validate "
    "changes you have made to Selections?");

// Builds a new entry from the stored line on every call. An item thus needs no pointer into the
// query, whose entry may be erased while the item lives on in the other list.
std::unique_ptr<TScQrySelection> EntryOf(const QListWidgetItem* item) {
  return TScQrySelection::FromLine(item->data(kLineRole).toString());
}

// The item is made without a list; the list it is added to becomes its owner.
QListWidgetItem* ItemFor(const TScQrySelection& s) {
  auto* item = new QListWidgetItem(s.Name);
  item->setData(kLineRole, s.Line());
  return item;
}

}  // namespace

TfrmSelections::TfrmSelections(QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::TfrmSelections>()),
      popSource_(new QMenu(this)),
      popDestination_(new QMenu(this)),
      statusTimer_(new QTimer(this)) {
  ui_->setupUi(this);
  kinds_ = {{QStringLiteral("DIVISION"), ui_->radDivision},
            {QStringLiteral("TEAM"), ui_->radTeam},
            {QStringLiteral("PRACTITIONER"), ui_->radPractitioner},
            {QStringLiteral("ROLE"), ui_->radRole},
            {QStringLiteral("CLINIC"), ui_->radClinic},
            {QStringLiteral("USERCLASS"), ui_->radUserClass}};
  for (auto it = kinds_.cbegin(); it != kinds_.cend(); ++it) {
    const QString kind = it.key();
    // A switch of radio buttons fires this twice, once for the button going off and once for the
    // one going on; reacting to the latter alone loads the new kind once.
    connect(it.value(), &QRadioButton::toggled, this, [this, kind](bool on) {
      if (on) ChooseKind(kind);
    });
  }
  statusTimer_->setSingleShot(true);
  statusTimer_->setInterval(4000);
  connect(statusTimer_, &QTimer::timeout, ui_->pnlStatus, &QLabel::clear);

  connect(ui_->cmdInclude, &QPushButton::clicked, this, [this] { Include(false); });
  connect(ui_->cmdIncludeAll, &QPushButton::clicked, this, [this] { Include(true); });
  connect(ui_->cmdExclude, &QPushButton::clicked, this, [this] { Exclude(false); });
  connect(ui_->cmdExcludeAll, &QPushButton::clicked, this, [this] { Exclude(true); });
  connect(ui_->lstSource, &QListWidget::itemDoubleClicked, this, [this] { Include(false); });
  connect(ui_->lstDestination, &QListWidget::itemDoubleClicked, this, [this] { Exclude(false); });
  connect(ui_->lstSource, &QListWidget::itemSelectionChanged, this, &TfrmSelections::UpdateButtons);
  connect(ui_->lstDestination, &QListWidget::itemSelectionChanged, this,
          &TfrmSelections::UpdateButtons);
  for (QListWidget* list : {ui_->lstSource, ui_->lstDestination}) {
    list->setDragEnabled(true);
    list->setDragDropMode(QAbstractItemView::DragDrop);
    list->viewport()->setAcceptDrops(true);
    // Item views receive their drag and drop events on the viewport, so the filter has to sit
    // there and not on the list itself.
    list->viewport()->installEventFilter(this);
  }
  connect(ui_->cmdValidate, &QPushButton::clicked, this, &TfrmSelections::Validate);
  connect(ui_->cmdUndo, &QPushButton::clicked, this, &TfrmSelections::Undo);
  connect(ui_->cmdClose, &QPushButton::clicked, this, &TfrmSelections::reject);
  connect(ui_->cmdHelp, &QPushButton::clicked, this, [] { ui::ShowHelp(kHelpContext); });
  connect(ui_->chkShowAll, &QCheckBox::toggled, this, &TfrmSelections::ShowAllToggled);
  connect(ui_->cmdFind, &QPushButton::clicked, this, &TfrmSelections::LoadSource);
  connect(ui_->txtSearch, &QLineEdit::textChanged, this, [this](const QString& text) {
    // With text present Find is also the default button, so Enter in the search box runs the
    // search.
    ui_->cmdFind->setEnabled(!text.isEmpty());
    ui_->cmdFind->setDefault(!text.isEmpty());
  });

  // The menu becomes the action's parent, and the object name is the key by which UpdateButtons
  // finds it again. A name changed here must be changed there too.
  auto add = [](QMenu* menu, const char* name, const QString& text, auto slot) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    QObject::connect(a, &QAction::triggered, menu, slot);
    return a;
  };
  add(popSource_, "popSourceDetails", QStringLiteral("Details..."),
      [this] { Details(*ui_->lstSource); });
  add(popSource_, "popInclude", QStringLiteral("Include"), [this] { Include(false); });
  add(popSource_, "popIncludeAll", QStringLiteral("Include All"), [this] { Include(true); });
  add(popDestination_, "popDestinationDetails", QStringLiteral("Details..."),
      [this] { Details(*ui_->lstDestination); });
  add(popDestination_, "popExclude", QStringLiteral("Exclude"), [this] { Exclude(false); });
  add(popDestination_, "popExcludeAll", QStringLiteral("Exclude All"), [this] { Exclude(true); });
  add(popDestination_, "popSave", QStringLiteral("Save"), [this] { Validate(); });
  add(popDestination_, "popCancel", QStringLiteral("Cancel"), [this] { Undo(); });
  connect(ui_->lstSource, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popSource_->popup(ui_->lstSource->mapToGlobal(at)); });
  connect(
      ui_->lstDestination, &QWidget::customContextMenuRequested, this,
      [this](const QPoint& at) { popDestination_->popup(ui_->lstDestination->mapToGlobal(at)); });
}

TfrmSelections::~TfrmSelections() = default;

// Keeps the addresses of both arguments, so the query and the definition must outlive the dialog's
// use of them.
void TfrmSelections::Setup(TScQryDef& query, const TScRptDef& definition) {
  query_ = &query;
  definition_ = &definition;
  setWindowTitle(QStringLiteral("Selection Specification (Query: ") + query.Name +
                 QLatin1Char(')'));
  // Taken before anything can be moved, so that Undo can go back to the selections as they were on
  // opening.
  snapshot_ = query.CopySelections();
  ui_->cmdValidate->setEnabled(false);
  ui_->cmdUndo->setEnabled(false);
  const bool demographics = query.ReportName == QLatin1String("Practitioner Demographics");
  {
    // The signal is held back because ShowAllToggled must not run before the search text below is
    // set. It is then called directly, which also covers a box whose state did not change and
    // would have sent no signal.
    const QSignalBlocker block(ui_->chkShowAll);
    ui_->chkShowAll->setChecked(!demographics);
  }
  ui_->txtSearch->setText(demographics ? QStringLiteral("A") : QString());
  ShowAllToggled(!demographics);
  ColourKinds();
  QRadioButton* first = nullptr;
  // The order is spelt out because kinds_ is a QMap and iterates by key, with CLINIC first. Here
  // DIVISION comes first, and the first kind the definition has a file for is the one opened.
  for (const QString& kind :
       {QStringLiteral("DIVISION"), QStringLiteral("TEAM"), QStringLiteral("PRACTITIONER"),
        QStringLiteral("ROLE"), QStringLiteral("CLINIC"), QStringLiteral("USERCLASS")}) {
    QRadioButton* b = kinds_[kind];
    b->setEnabled(definition.FindFile(kind) != nullptr);
    if (b->isEnabled() && !first) first = b;
  }
  if (first) {
    // A button that is already checked sends no toggled signal, so the kind is loaded directly;
    // otherwise setChecked reaches ChooseKind through the signal.
    if (first->isChecked())
      ChooseKind(kinds_.key(first));
    else
      first->setChecked(true);
  }
  UpdateButtons();
}

// Gives 0 both for a file whose rule is 0 and for a kind the definition lacks; a caller that must
// tell them apart, as ColourKinds does, asks FindFile as well. Rule 1 limits the kind to a single
// entry, see OneOnly.
int TfrmSelections::Rule(const QString& kind) const {
  const TScRptFile* file = definition_ ? definition_->FindFile(kind) : nullptr;
  return file ? file->Rule : 0;
}

void TfrmSelections::ChooseKind(const QString& kind) {
  // Set before anything else, since OneOnly and LoadSource read it.
  kind_ = kind;
  const auto mode =
      OneOnly() ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection;
  ui_->lstSource->setSelectionMode(mode);
  ui_->lstDestination->setSelectionMode(mode);
  // The destination list is rebuilt before LoadSource runs, because LoadSource leaves out the
  // entries it finds there.
  ui_->lstDestination->clear();
  for (const auto& s : query_->Selections)
    if (s->Kind == kind) ui_->lstDestination->addItem(ItemFor(*s));
  LoadSource();
}

// Fills the source list from the server. The first four parameters are literals: the kind, the
// definition's entry number, the report name and the search text in upper case.
void TfrmSelections::LoadSource() {
  ui_->lstSource->clear();
  TRPCBroker& broker = session::Broker();
  broker.Param().Clear();
  const QStringList literals = {kind_, definition_->IEN, query_->ReportName,
                                ui_->txtSearch->text().toUpper()};
  for (int i = 0; i < literals.size(); ++i) {
    broker.Param()[i].setKind(TParamType::literal);
    broker.Param()[i].setValue(literals[i]);
  }
  // The fifth parameter carries the selections of all kinds, not just the shown one, under keys
  // counted from 1: two selections go out as "1" and "2". With no selections it is not sent.
  if (!query_->Selections.empty()) {
    TParamRecord& list = broker.Param()[4];
    list.setKind(TParamType::list);
    for (size_t i = 0; i < query_->Selections.size(); ++i)
      list.Mult().setItem(QString::number(i + 1), query_->Selections[i]->Line());
  }
  broker.setRemoteProcedure(QStringLiteral("SCRP SELECTION SOURCE"));
  QStringList lines;
  broker.CallToList(lines);
  // Entries already chosen are known by kind and entry number: names need not be unique.
  QSet<QString> chosen;
  for (int i = 0; i < ui_->lstDestination->count(); ++i)
    chosen.insert(EntryOf(ui_->lstDestination->item(i))->IEN);
  for (const QString& line : lines) {
    auto s = TScQrySelection::FromLine(line);
    if (s->Kind == kind_ && !chosen.contains(s->IEN)) ui_->lstSource->addItem(ItemFor(*s));
  }
  UpdateButtons();
  // A search without hits puts the cursor back in the search box for another try; in all other
  // cases the list gets the focus.
  if (ui_->lstSource->count() == 0 && !ui_->chkShowAll->isChecked())
    ui_->txtSearch->setFocus(Qt::OtherFocusReason);
  else
    ui_->lstSource->setFocus(Qt::OtherFocusReason);
}

// Switching to "show all" reloads the source list at once. Switching to search loads nothing, so
// the old entries stay until Find is clicked.
void TfrmSelections::ShowAllToggled(bool on) {
  ui_->txtSearch->setVisible(!on);
  ui_->cmdFind->setVisible(!on);
  ui_->lblSearch->setVisible(!on);
  ui_->cmdFind->setEnabled(!ui_->txtSearch->text().isEmpty());
  if (on) {
    // Clearing a text also disables Find and takes the default from it, through the textChanged
    // handler; Close becomes the default after that.
    ui_->txtSearch->clear();
    ui_->cmdClose->setDefault(true);
    // No kind is chosen yet during the first Setup; ChooseKind does the loading then.
    if (!kind_.isEmpty()) LoadSource();
  } else {
    ui_->txtSearch->setFocus(Qt::OtherFocusReason);
  }
}

void TfrmSelections::Include(bool all) {
  // The items are collected before the first move, since taking an item out shifts the rows of
  // those after it. For the same reason the row is looked up again for each item below.
  QList<QListWidgetItem*> items;
  if (all) {
    if (OneOnly()) return;
    for (int i = 0; i < ui_->lstSource->count(); ++i) items << ui_->lstSource->item(i);
  } else {
    items = ui_->lstSource->selectedItems();
  }
  // Under rule 1 a chosen entry blocks the next one: it has to be excluded first.
  if (items.isEmpty() || (OneOnly() && ui_->lstDestination->count() > 0)) return;
  bool changed = false;
  for (QListWidgetItem* item : items) {
    auto s = EntryOf(item);
    // An entry the query already holds just moves across the lists; it is not added twice and does
    // not count as a change.
    if (!query_->HasSelection(*s)) {
      query_->Selections.push_back(std::move(s));
      changed = true;
    }
    // takeItem hands the item over without deleting it, and addItem makes the other list its
    // owner.
    ui_->lstDestination->addItem(ui_->lstSource->takeItem(ui_->lstSource->row(item)));
  }
  if (changed) MarkChanged();
  UpdateButtons();
}

void TfrmSelections::Exclude(bool all) {
  QList<QListWidgetItem*> items;
  if (all) {
    for (int i = 0; i < ui_->lstDestination->count(); ++i) items << ui_->lstDestination->item(i);
  } else {
    items = ui_->lstDestination->selectedItems();
  }
  if (items.isEmpty()) return;
  bool changed = false;
  for (QListWidgetItem* item : items) {
    auto s = EntryOf(item);
    auto& list = query_->Selections;
    // Compared by content, since EntryOf has just built a separate object that is not in the
    // query's list.
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& q) { return q->SameEntry(*s); });
    if (it != list.end()) {
      list.erase(it);
      changed = true;
    }
    ui_->lstSource->addItem(ui_->lstDestination->takeItem(ui_->lstDestination->row(item)));
  }
  if (changed) MarkChanged();
  UpdateButtons();
}

// Handles drags over the two viewports itself and returns true for them, which keeps the views'
// own drop handling from running. Other events go on to the base class.
bool TfrmSelections::eventFilter(QObject* watched, QEvent* event) {
  const bool toDestination = watched == ui_->lstDestination->viewport();
  if (!toDestination && watched != ui_->lstSource->viewport())
    return QDialog::eventFilter(watched, event);
  // The only list a drag may come from is the opposite one. Dropping on the destination includes,
  // dropping on the source excludes.
  QListWidget* from = toDestination ? ui_->lstSource : ui_->lstDestination;
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // Entries go from one list to the other only.
      auto* drag = static_cast<QDropEvent*>(event);
      if (drag->source() != from) {
        drag->ignore();
        return true;
      }
      drag->setDropAction(Qt::CopyAction);
      drag->accept();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (drop->source() == from) {
        // The move is made here; the dragging list must not remove anything itself.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The dropped data is not read: what moves is the current selection of the list the drag
        // came from, just as with the buttons.
        if (toDestination)
          Include(false);
        else
          Exclude(false);
      } else {
        drop->ignore();
      }
      return true;
    }
    default:
      return QDialog::eventFilter(watched, event);
  }
}

// Called after the query was altered, and before UpdateButtons, which copies the state of these
// two buttons to the menu. A kind stays marked even if its moves cancel out, until Validate or
// Undo clears the marks.
void TfrmSelections::MarkChanged() {
  ui_->cmdValidate->setEnabled(true);
  ui_->cmdUndo->setEnabled(true);
  changedKinds_.insert(kind_);
  ColourKinds();
}

// Brings buttons and menu entries in line with the lists. For a rule 1 kind with five source
// entries and one chosen, Include is off, Exclude is on and both "All" buttons are hidden.
void TfrmSelections::UpdateButtons() {
  const bool source = ui_->lstSource->count() > 0, destination = ui_->lstDestination->count() > 0;
  const bool one = OneOnly();
  const bool include = source && !(one && destination);
  ui_->cmdInclude->setEnabled(include);
  ui_->cmdIncludeAll->setEnabled(source && !one);
  ui_->cmdExclude->setEnabled(destination);
  ui_->cmdExcludeAll->setEnabled(destination && !one);
  ui_->cmdIncludeAll->setVisible(!one);
  ui_->cmdExcludeAll->setVisible(!one);
  auto action = [](QMenu* m, const char* name) {
    // The result is used without a check, so the name must be one given in the constructor.
    return m->findChild<QAction*>(QString::fromLatin1(name));
  };
  action(popSource_, "popInclude")->setEnabled(include);
  action(popSource_, "popIncludeAll")->setEnabled(source && !one);
  action(popSource_, "popSourceDetails")->setEnabled(!ui_->lstSource->selectedItems().isEmpty());
  action(popDestination_, "popExclude")->setEnabled(destination);
  action(popDestination_, "popExcludeAll")->setEnabled(destination && !one);
  action(popDestination_, "popDestinationDetails")
      ->setEnabled(!ui_->lstDestination->selectedItems().isEmpty());
  action(popDestination_, "popSave")->setEnabled(ui_->cmdValidate->isEnabled());
  action(popDestination_, "popCancel")->setEnabled(ui_->cmdUndo->isEnabled());
}

// Red for a changed kind wins over purple for one with selections; the rest are black. A changed
// kind with rule 1 gets "color: red; font-weight: bold;", while italics mark a kind that has a
// file with rule 0.
void TfrmSelections::ColourKinds() {
  for (auto it = kinds_.cbegin(); it != kinds_.cend(); ++it) {
    QString colour = QStringLiteral("black");
    if (changedKinds_.contains(it.key())) {
      colour = QStringLiteral("red");
    } else {
      for (const auto& s : query_->Selections)
        if (s->Kind == it.key()) colour = QStringLiteral("purple");
    }
    const int rule = Rule(it.key());
    it.value()->setStyleSheet(
        QStringLiteral("color: %1;%2%3")
            .arg(colour, rule == 1 ? QStringLiteral(" font-weight: bold;") : QString(),
                 rule == 0 && definition_->FindFile(it.key())
                     ? QStringLiteral(" font-style: italic;")
                     : QString()));
    it.value()->setProperty("selectionColour", colour);
  }
}

// On refusal everything stays as it is, including the change marks, which MayClose reads to tell
// whether the validation went through.
void TfrmSelections::Validate() {
  if (!query_->Validate(session::Broker(), QStringLiteral("SELECTIONS"))) return;
  ui_->cmdValidate->setEnabled(false);
  ui_->cmdUndo->setEnabled(false);
  // From here on Undo returns to the validated state, not to the one on opening.
  snapshot_ = query_->CopySelections();
  changedKinds_.clear();
  Status(QStringLiteral("Validation successful!"));
  ColourKinds();
  // The selections have passed validation but are not filed; the flag makes the template window
  // ask about saving them.
  query_->Changed = true;
  UpdateButtons();
}

// Takes back the changes to all kinds since the snapshot, not just those to the shown one.
void TfrmSelections::Undo() {
  ui_->cmdValidate->setEnabled(false);
  ui_->cmdUndo->setEnabled(false);
  query_->Selections.clear();
  // New entries are filled from the snapshot, so it keeps its own and can serve another Undo.
  for (const auto& s : snapshot_) {
    query_->Selections.push_back(std::make_unique<TScQrySelection>());
    query_->Selections.back()->Assign(*s);
  }
  changedKinds_.clear();
  ColourKinds();
  // Rebuilds both lists from the restored query. It ends in UpdateButtons, which is why the two
  // buttons are disabled before this point.
  ChooseKind(kind_);
  Status(QStringLiteral("Reset Complete!"));
}

// Shows the first selected entry only, even when several are selected; nothing opens when the
// server call fails.
void TfrmSelections::Details(QListWidget& list) {
  const QList<QListWidgetItem*> items = list.selectedItems();
  if (items.isEmpty()) return;
  auto s = EntryOf(items.first());
  QStringList lines;
  if (!s->GetDetails(session::Broker(), lines)) return;
  TfrmSelectionDetail detail(this);
  detail.ShowEntry(s->Name, s->IEN, s->Kind, lines);
  ui::Exec(detail);
}

bool TfrmSelections::MayClose() {
  ui_->cmdClose->setFocus(Qt::OtherFocusReason);
  if (changedKinds_.isEmpty()) return true;
  switch (ui::MessageDlg(ui::MsgKind::Confirmation, kValidatePrompt,
                         ui::Button::Yes | ui::Button::No | ui::Button::Cancel)) {
    case ui::Button::Yes:
      // Refused selections never stay: the window stays open until they are mended or undone.
      Validate();
      return changedKinds_.isEmpty();
    case ui::Button::No:
      Undo();
      return true;
    default:
      return false;
  }
}

// QDialog routes Escape here as well, so the same question is asked.
void TfrmSelections::reject() {
  if (MayClose()) QDialog::reject();
}

void TfrmSelections::Status(const QString& text) {
  ui_->pnlStatus->setText(QLatin1Char(' ') + text);
  // Starting a running timer restarts it, so a new text gets its full four seconds.
  statusTimer_->start();
}

}  // namespace zepa::reports
