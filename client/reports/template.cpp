/*
 * Edits one report query at a time and keeps the form, the query object and the report definition
 * in step. StartUp must follow construction: it loads the user and the first query and then
 * enables the window. Opening a query goes through OpenQuery, which replaces the query object,
 * reads its definition and has FillForm write the values into the widgets. Name and description
 * travel back only when CommitEdits runs, so saving, printing and the question about unsaved
 * changes call it first. The query's Changed flag decides whether that question is asked.
 */
#include "client/reports/template.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>

#include "client/broker/remote_call.h"
#include "client/datadict/gui/item_targets.h"
#include "client/datadict/iens.h"
#include "client/datadict/lister.h"
#include "client/reports/printer_lister.h"
#include "client/reports/rpt_print.h"
#include "client/reports/selections.h"
#include "client/session/fm_dates.h"
#include "client/session/shell.h"
#include "client/ui/dialogs.h"
#include "common/dd_numbers.h"
#include "ui_template.h"

namespace zepa::reports {
namespace {

const QString kModifiedPrompt =
    QStringLiteral("Current template has been modified.\r\n\r\nDo you want to save the changes?");
const QString kReplacePrompt =
    QStringLiteral("Query with the same name found for user.\r\n\r\nOk to Replace?");
const QString kCaretRefused = QStringLiteral("A query name may not contain \"^\".");

// The parent owns the lister; the listers made here share the session's one broker.
TFMLister* NewLister(QObject* parent, const char* name, const QString& file) {
  auto* lister = new TFMLister(parent);
  lister->setObjectName(QString::fromLatin1(name));
  lister->setRPCBroker(&session::Broker());
  lister->FileNumber = file;
  return lister;
}

}  // namespace

TfrmTemplate::TfrmTemplate(QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TfrmTemplate>()),
      query_(std::make_unique<TScQryDef>()),
      ltrTemplate_(NewLister(this, "ltrTemplate", dd_numbers::query_template::kFile)),
      ltrReport_(NewLister(this, "ltrReport", dd_numbers::report_definition::kFile)),
      lstPrinter_(NewPrinterLister(this)),
      menuBar_(new QMenuBar(this)),
      popTemplate_(new QMenu(this)),
      statusTimer_(new QTimer(this)) {
  ui_->setupUi(this);
  // The window deletes itself on closing, so a pointer to it, such as the one OpenSelectReport
  // returns, must not be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  ui_->layoutMain->setMenuBar(menuBar_);
  ui_->pnlStatus->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  ui_->cboTemplate->SetFMLister(ltrTemplate_);
  ui_->cboTemplate->SetSorted(true);
  ui_->cboReport->SetFMLister(ltrReport_);
  ui_->cboPrinter->SetFMLister(lstPrinter_);
  statusTimer_->setSingleShot(true);
  statusTimer_->setInterval(5000);
  connect(statusTimer_, &QTimer::timeout, ui_->pnlStatus, &QLabel::clear);
  CreateMenus();
  ConnectCriteria();
  // The width stays when the window is resized: 515, or what the tool bar needs.
  setFixedWidth(std::max(515, minimumSizeHint().width()));

  // The activated signal is sent for a user's choice, not for setCurrentIndex. SelectTemplateName
  // can therefore move the selection without opening a query.
  connect(ui_->cboTemplate, &QComboBox::activated, this, &TfrmTemplate::TemplatePicked);
  connect(ui_->btnPer, &QToolButton::clicked, this,
          [this] { ShowTemplateList(TemplateList::Personal, true); });
  connect(ui_->btnPub, &QToolButton::clicked, this,
          [this] { ShowTemplateList(TemplateList::Public, true); });
  connect(ui_->btnAll, &QToolButton::clicked, this,
          [this] { ShowTemplateList(TemplateList::All, true); });
  connect(ui_->btnNew, &QToolButton::clicked, this, &TfrmTemplate::NewClick);
  connect(ui_->btnSave, &QToolButton::clicked, this, &TfrmTemplate::SaveClick);
  connect(ui_->btnPrint, &QToolButton::clicked, this, &TfrmTemplate::PrintClick);
  connect(ui_->btnDefault, &QToolButton::clicked, this, &TfrmTemplate::SetDefaultClick);
  connect(ui_->btnClose, &QToolButton::clicked, this, &TfrmTemplate::CloseWindow);
  connect(ui_->cmdClose, &QPushButton::clicked, this, &TfrmTemplate::CloseWindow);
  connect(ui_->cmdHelp, &QPushButton::clicked, this, [] { ui::ShowHelp(kHelpContext); });
  connect(ui_->cmdSelect, &QPushButton::clicked, this, &TfrmTemplate::SelectionsClick);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popTemplate_->popup(mapToGlobal(at)); });
  // Stays disabled until StartUp has finished; closeEvent also reads this state to tell that there
  // is nothing to save yet.
  setEnabled(false);
}

TfrmTemplate::~TfrmTemplate() = default;

// A null slot leaves the action unconnected, for callers that connect it themselves to something
// that needs an argument.
QAction* TfrmTemplate::AddAction(QMenu* menu, const char* name, const QString& text,
                                 void (TfrmTemplate::*slot)()) {
  QAction* a = menu->addAction(text);
  a->setObjectName(QString::fromLatin1(name));
  if (slot) connect(a, &QAction::triggered, this, slot);
  return a;
}

// Builds the menu bar and the context menu side by side. Matching actions share the end of their
// names after "mnu" and "pop", and SetMenus and ShowTemplateList look them up by these names, so a
// name can't be changed here alone.
void TfrmTemplate::CreateMenus() {
  QMenu* menu = menuBar_->addMenu(QStringLiteral("&Template"));
  menu->setObjectName(QStringLiteral("mnuTemplate"));
  struct Item {
    const char *menuName, *popName;
    QString menuText, popText;
    void (TfrmTemplate::*slot)();
  };
  auto both = [&](QMenu* m, QMenu* p, const Item& i) {
    AddAction(m, i.menuName, i.menuText, i.slot);
    AddAction(p, i.popName, i.popText, i.slot);
  };
  both(menu, popTemplate_, {"mnuNew", "popNew", "&New", "&New", &TfrmTemplate::NewClick});
  QMenu* open = menu->addMenu(QStringLiteral("Open..."));
  open->menuAction()->setObjectName(QStringLiteral("mnuOpen"));
  QMenu* popOpen = popTemplate_->addMenu(QStringLiteral("&Open"));
  popOpen->menuAction()->setObjectName(QStringLiteral("popOpen"));
  const struct {
    const char *menuName, *popName;
    QString menuText, popText;
    TemplateList list;
  } lists[] = {{"mnuPersonal", "popPersonal", "Pe&rsonal", "Perso&nal", TemplateList::Personal},
               {"mnuPublic", "popPublic", "P&ublic", "P&ublic", TemplateList::Public},
               {"mnuAll", "popAll", "A&ll", "&All", TemplateList::All}};
  for (const auto& l : lists) {
    for (QAction* a : {AddAction(open, l.menuName, l.menuText, nullptr),
                       AddAction(popOpen, l.popName, l.popText, nullptr)}) {
      a->setCheckable(true);
      // Copied for the handler, which outlives the local table the loop runs over.
      const TemplateList list = l.list;
      // A click flips the action's check mark by itself; ShowTemplateList then sets all the marks
      // anew, so choosing the list already shown leaves it checked.
      connect(a, &QAction::triggered, this, [this, list] { ShowTemplateList(list, true); });
    }
  }
  both(menu, popTemplate_, {"mnuSave", "popSave", "&Save", "&Save", &TfrmTemplate::SaveClick});
  both(menu, popTemplate_,
       {"mnuSaveAs", "popSaveAs", "S&ave As...", "S&ave As...", &TfrmTemplate::SaveAsClick});
  both(menu, popTemplate_,
       {"mnuRestore", "popRestore", "&Restore", "&Restore", &TfrmTemplate::RestoreClick});
  both(menu, popTemplate_,
       {"mnuDelete", "popDelete", "&Delete", "&Delete", &TfrmTemplate::DeleteClick});
  both(menu, popTemplate_,
       {"mnuPrint", "popPrint", "&Print...", "&Print...", &TfrmTemplate::PrintClick});
  both(menu, popTemplate_,
       {"mnuSetDefault", "popSetDefault", "Set De&fault", "Set D&efault",
        &TfrmTemplate::SetDefaultClick});
}

// Runs the loading steps in order: user, template list, default query, report definition, form.
// The window is enabled only when all of them are done.
void TfrmTemplate::StartUp() {
  Status(QStringLiteral("Loading user information..."));
  if (!user_.Load(session::Broker())) {
    // The close is queued for the event loop, so this method and its caller can return while the
    // window still exists. As the window is still disabled, closeEvent asks nothing.
    QTimer::singleShot(0, this, &TfrmTemplate::CloseWindow);
    return;
  }
  ShowTemplateList(TemplateList::Personal, false);
  Status(QStringLiteral("Loading default query..."));
  bool loaded = false;
  if (!user_.DefaultQueryIEN().isEmpty()) {
    auto fresh = std::make_unique<TScQryDef>();
    // The blank query is replaced only by one that loaded; after a failure it is still there for
    // InitNew.
    if (fresh->Load(session::Broker(), user_.DefaultQueryIEN())) {
      query_ = std::move(fresh);
      loaded = true;
    }
  }
  // Without a default query the user starts a new one of their own.
  if (!loaded) query_->InitNew(nullptr, user_);
  ui_->pnlDefault->setText(QStringLiteral("Default: ") + user_.DefaultQueryName());
  // The template list was filled before the default query was known, so the selection is made
  // again here.
  SelectTemplateName(user_.DefaultQueryName());
  Status(QStringLiteral("Loading report definition..."));
  ui_->cboReport->LoadList();
  if (!query_->ReportIEN.isEmpty()) LoadDefinition(query_->ReportIEN);
  Status(QStringLiteral("Filling in form..."));
  FillForm();
  // Must come before the focus calls, since a disabled widget can't take the focus.
  setEnabled(true);
  setFocus(Qt::OtherFocusReason);
  ui_->cboReport->setFocus(Qt::OtherFocusReason);
  Status(QStringLiteral("Form loading complete!"), true);
}

// Sets up the lister for one of the three lists, then marks it in both menus and on the tool bar,
// refills the box and, if asked, drops it down.
void TfrmTemplate::ShowTemplateList(TemplateList list, bool dropDown) {
  list_ = list;
  const QString user = user_.UserIEN();
  switch (list) {
    case TemplateList::Personal:
      ltrTemplate_->ListerFlags = lfInternal;
      // The screen is M code run for each entry: it keeps those whose second piece holds the
      // user's number. The part list narrows the index to the same user.
      ltrTemplate_->Screen = QStringLiteral("IF $P(^(0),U,2)=") + user;
      ltrTemplate_->FMIndex = QStringLiteral("AC");
      ltrTemplate_->PartList = QStringList{user};
      break;
    case TemplateList::Public:
      ltrTemplate_->ListerFlags = lfInternal;
      ltrTemplate_->Screen.clear();
      ltrTemplate_->FMIndex = QStringLiteral("AD");
      ltrTemplate_->PartList = QStringList{QStringLiteral("2")};
      break;
    case TemplateList::All:
      ltrTemplate_->ListerFlags = {};
      // Keeps the user's own entries and those whose third piece is 2. M works strictly from left
      // to right, so the parentheses are needed: for user 25, "=25!$P(^(0),U,3)=2" would compare
      // the 0 or 1 that the "or" yields with 2 and never hold.
      ltrTemplate_->Screen =
          QStringLiteral("IF $P(^(0),U,2)=") + user + QStringLiteral("!($P(^(0),U,3)=2)");
      ltrTemplate_->FMIndex = QStringLiteral("B");
      ltrTemplate_->PartList.clear();
      break;
  }
  const struct {
    TemplateList list;
    const char *menu, *pop;
    QToolButton* button;
  } marks[] = {{TemplateList::Personal, "mnuPersonal", "popPersonal", ui_->btnPer},
               {TemplateList::Public, "mnuPublic", "popPublic", ui_->btnPub},
               {TemplateList::All, "mnuAll", "popAll", ui_->btnAll}};
  // setChecked sends neither clicked nor triggered, so setting the marks does not call this method
  // again.
  for (const auto& m : marks) {
    for (const char* name : {m.menu, m.pop})
      findChild<QAction*>(QString::fromLatin1(name))->setChecked(m.list == list);
    m.button->setChecked(m.list == list);
  }
  FillTemplateList();
  if (dropDown && ui_->cboTemplate->count() > 0) ui_->cboTemplate->showPopup();
  ui_->cboTemplate->setFocus(Qt::OtherFocusReason);
}

// Emptying the box drops the current item, so the open query is selected again after the reload.
void TfrmTemplate::FillTemplateList() {
  ui_->cboTemplate->clear();
  ui_->cboTemplate->LoadList();
  SelectTemplateName(query_->Name);
}

void TfrmTemplate::SelectTemplateName(const QString& name) {
  // The query itself when it is listed, else the first item of its name.
  for (int i = 0; i < ui_->cboTemplate->count(); ++i) {
    TFMRecordPtr record = datadict::ItemRecord(*ui_->cboTemplate, i);
    if (record && record->IEN == query_->IEN) {
      ui_->cboTemplate->setCurrentIndex(i);
      return;
    }
  }
  // With no match findText gives -1, which leaves no item selected, for instance for a new query
  // whose name is not in the list.
  ui_->cboTemplate->setCurrentIndex(ui_->cboTemplate->findText(name, Qt::MatchExactly));
}

void TfrmTemplate::TemplatePicked(int index) {
  // The picked item's own entry: names are unique per user only.
  TFMRecordPtr record = datadict::ItemRecord(*ui_->cboTemplate, index);
  // The record is taken before the question because answering Yes can save and refill the box,
  // after which the index may belong to another item. The box already shows the picked item here,
  // so a refusal has to set it back.
  if (!record || !AskToSaveChanges()) {
    SelectTemplateName(query_->Name);
    return;
  }
  Status(QStringLiteral("Loading query..."));
  if (!OpenQuery(record->IEN, QStringLiteral("Query loaded."))) SelectTemplateName(query_->Name);
  ui_->cboReport->setFocus(Qt::OtherFocusReason);
}

// Returns true once the new query is in the form. Unsaved changes are not asked about here; that
// is up to the caller.
bool TfrmTemplate::OpenQuery(const QString& ien, const QString& final) {
  // Loaded beside the current query, which stays as it was when the load fails.
  auto fresh = std::make_unique<TScQryDef>();
  if (!fresh->Load(session::Broker(), ien)) {
    Status(QStringLiteral("Unable to load query!"), true);
    return false;
  }
  // `ien` may refer to the IEN of the query being replaced, as it does when RestoreClick calls, so
  // it must not be read after this line.
  query_ = std::move(fresh);
  // The form shows the query's own report, or none when it cannot be read.
  if (!LoadDefinition(query_->ReportIEN)) LoadDefinition({});
  FillForm();
  Status(final, true);
  return true;
}

// False has two meanings: an empty number clears the definition, while a failed read leaves the
// current one in place. OpenQuery therefore calls again with an empty number after any false.
bool TfrmTemplate::LoadDefinition(const QString& ien) {
  if (ien.isEmpty()) {
    definition_.Clear();
    // DeleteClick takes an empty IEN to mean that there is no report.
    definition_.IEN.clear();
    return false;
  }
  // Read beside the current definition, which stays when the reading fails.
  TScRptDef fresh;
  if (!fresh.Load(session::Broker(), ien)) return false;
  // The members are taken over one by one, so one added to TScRptDef must be added here too, or it
  // would keep its old value.
  definition_.Clear();
  definition_.IEN = fresh.IEN;
  definition_.Name = fresh.Name;
  definition_.Description = fresh.Description;
  definition_.Sorts = fresh.Sorts;
  definition_.Fields = std::move(fresh.Fields);
  definition_.Files = std::move(fresh.Files);
  return true;
}

bool TfrmTemplate::OwnQuery() const {
  return query_->OwnerIEN == user_.UserIEN();
}

// Derives what is allowed from two facts, whether the query is new and whether the user owns it.
// Another user's public query has Restore and Delete off, Set Default on and its identification
// read only, and Save acts as Save As. A new query of one's own also saves through Save As, but
// has all three actions off.
void TfrmTemplate::SetMenus() {
  const bool isNew = query_->IEN == TScQryDef::kNewIEN;
  const bool own = OwnQuery();
  saveActsAsSaveAs_ = isNew || !own;
  auto enable = [this](const char* what, bool on) {
    for (const QString& prefix : {QStringLiteral("mnu"), QStringLiteral("pop")})
      findChild<QAction*>(prefix + QString::fromLatin1(what))->setEnabled(on);
  };
  enable("Restore", own && !isNew);
  enable("Delete", own && !isNew);
  enable("SetDefault", !isNew && (own || query_->Public));
  ui_->btnDefault->setEnabled(!isNew && (own || query_->Public));
  ui_->grpIdentification->setEnabled(own);
  ui_->grpIdentification->setTitle(own ? QStringLiteral("Identification")
                                       : QStringLiteral("Read Only"));
}

// Writes the whole query into the widgets. filling_ is raised throughout, to tell these writes
// from a user's typing.
void TfrmTemplate::FillForm() {
  filling_ = true;
  ui_->txtName->setText(query_->Name);
  ui_->lblCreator->setText(QStringLiteral("Creator: ") + query_->OwnerName);
  ui_->lblModified->setText(QStringLiteral("Last Saved: ") + query_->DateSaved);
  ui_->memDescription->setPlainText(query_->Description.join(QLatin1Char('\n')));
  ui_->radAccessLevel->setItemIndex(query_->Public ? 1 : 0);
  // Lowered after the texts are written, so that nothing above counts as an edit by the user.
  nameModified_ = descriptionModified_ = false;
  SetMenus();
  ResetCriteria();
  ShowCriteriaControls();
  PutCriteriaValues();
  SelectTemplateName(query_->Name);
  // Cleared last, so that a query just shown starts out unmodified whatever the steps above did to
  // the flag.
  query_->Changed = false;
  filling_ = false;
}

// Returns true when the caller may go on and replace the query or close the window.
bool TfrmTemplate::AskToSaveChanges() {
  // Text typed but not yet taken over would otherwise be missed, as it has not set Changed.
  CommitEdits();
  if (!query_->Changed) return true;
  switch (ui::MessageDlg(ui::MsgKind::Warning, kModifiedPrompt,
                         ui::Button::Yes | ui::Button::No | ui::Button::Cancel)) {
    case ui::Button::No:
      return true;
    case ui::Button::Yes:
      SaveClick();
      // SaveClick returns no result. A save that was cancelled or failed leaves Changed set, which
      // gives false here and stops the caller.
      return !query_->Changed;
    default:
      return false;
  }
}

// Moves a typed name and description into the query. Names are cut to 50 characters, and a refused
// one is replaced in the box by the name the query has.
void TfrmTemplate::CommitEdits() {
  if (nameModified_) {
    nameModified_ = false;
    if (NameAcceptable(ui_->txtName->text())) {
      query_->Name = ui_->txtName->text().left(50);
      query_->Changed = true;
    } else {
      ui_->txtName->setText(query_->Name);
    }
  }
  if (descriptionModified_) {
    descriptionModified_ = false;
    const QString text = ui_->memDescription->toPlainText();
    // Splitting an empty text would give one empty line, so it is stored as no lines at all; "a"
    // and "b" on two lines give two.
    query_->Description = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    query_->Changed = true;
  }
}

bool TfrmTemplate::NameAcceptable(const QString& name) {
  // A "^" would shift the pieces of the query text: owner, access and report.
  if (!name.contains(QLatin1Char('^'))) return true;
  ui::MessageDlg(ui::MsgKind::Warning, kCaretRefused, ui::Button::Ok);
  return false;
}

void TfrmTemplate::NewClick() {
  if (!AskToSaveChanges()) return;
  Status(QStringLiteral("Building new query..."));
  ResetCriteria();
  // Reads the report of the query still open, so that the new query can start from it. InitNew
  // gets null when there is no report or it can't be read.
  const bool haveDefinition = LoadDefinition(query_->ReportIEN);
  query_->InitNew(haveDefinition ? &definition_ : nullptr, user_);
  FillForm();
  PrinterChanged();
  ui_->txtName->setFocus(Qt::OtherFocusReason);
  Status(QStringLiteral("New query created."), true);
}

void TfrmTemplate::SaveClick() {
  if (saveActsAsSaveAs_)
    SaveAsClick();
  else
    SaveQuery();
}

// Files the query under its current number and returns false when the user declines or the server
// refuses. Changed is cleared only after a successful save, which AskToSaveChanges relies on.
bool TfrmTemplate::SaveQuery() {
  CommitEdits();
  const QString other = user_.CheckQueryName(session::Broker(), query_->Name);
  // The check gives the number of a query that already has this name, or "0" or nothing when the
  // name is free. If query 12 is given the name of query 15, the user is asked, and on Ok the
  // query takes number 15 and is filed there. Its own number is no clash.
  if (other != QLatin1String("0") && !other.isEmpty() && other != query_->IEN) {
    if (ui::MessageDlg(ui::MsgKind::Warning, kReplacePrompt, ui::Button::Ok | ui::Button::Cancel) !=
        ui::Button::Ok)
      return false;
    query_->IEN = other;
  }
  Status(QStringLiteral("Saving query..."));
  const bool wasDefault = query_->IEN == user_.DefaultQueryIEN();
  if (!query_->Save(session::Broker())) {
    Status(QStringLiteral("Unable to save query!"), true);
    return false;
  }
  if (wasDefault && query_->Name != user_.DefaultQueryName())
    ui_->pnlDefault->setText(QStringLiteral("Default: ") + query_->Name);
  FillTemplateList();
  filling_ = true;
  ui_->txtName->setText(query_->Name);
  ui_->lblCreator->setText(QStringLiteral("Creator: ") + query_->OwnerName);
  ui_->lblModified->setText(QStringLiteral("Last Saved: ") + query_->DateSaved);
  filling_ = false;
  // Worked out again after saving: a query filed through Save As now belongs to the user, which
  // changes what the menus allow.
  SetMenus();
  nameModified_ = descriptionModified_ = false;
  query_->Changed = false;
  ShowCaption();
  Status(QStringLiteral("Query saved."), true);
  return true;
}

void TfrmTemplate::SaveAsClick() {
  CommitEdits();
  const std::optional<QString> name =
      ui::InputBox(QStringLiteral("Save Query As..."), QStringLiteral("Query Name:"), query_->Name);
  // A cancelled box gives no value. Names of one or two characters are dropped without a message:
  // "AB" does nothing, "ABC" goes on.
  if (!name || name->size() <= 2 || !NameAcceptable(*name)) return;
  // Put back when nothing is filed, so the query stays the one the form shows.
  const QString ien = query_->IEN, oldName = query_->Name, owner = query_->OwnerIEN,
                ownerName = query_->OwnerName;
  // The new-entry number keeps the save off the entry that was open, and the copy belongs to the
  // current user whoever owned the original.
  query_->IEN = TScQryDef::kNewIEN;
  query_->Name = name->left(50);
  query_->OwnerIEN = user_.UserIEN();
  query_->OwnerName = user_.UserName();
  if (SaveQuery()) return;
  // The number has to be put back as well, since SaveQuery may have replaced it with that of a
  // query of the same name.
  query_->IEN = ien;
  query_->Name = oldName;
  query_->OwnerIEN = owner;
  query_->OwnerName = ownerName;
}

// Drops all edits without asking. If the reload fails, OpenQuery leaves the query and form as they
// are.
void TfrmTemplate::RestoreClick() {
  Status(QStringLiteral("Restoring query definition..."));
  OpenQuery(query_->IEN, QStringLiteral("Query restored."));
}

void TfrmTemplate::DeleteClick() {
  if (ui::MessageDlg(ui::MsgKind::Warning,
                     QStringLiteral("Ok to delete the \"") + query_->Name +
                         QStringLiteral("\" query template?"),
                     ui::Button::Ok | ui::Button::Cancel) != ui::Button::Ok)
    return;
  Status(QStringLiteral("Deleting Query..."));
  if (!query_->Delete(session::Broker())) {
    Status(QStringLiteral("Unable to delete query!"), true);
    return;
  }
  Status(QStringLiteral("Query deleted."));
  // Without this, closing the window could ask to save changes to a query that is gone.
  query_->Changed = false;
  const QString deleted = query_->IEN;
  if (user_.DefaultQueryIEN() == deleted) {
    // The server forgets a default query that is gone.
    user_.Load(session::Broker());
    ui_->pnlDefault->setText(QStringLiteral("Default: ") + user_.DefaultQueryName());
  }
  // Not done through FillTemplateList, which would try to select the deleted query by its number
  // or name.
  ui_->cboTemplate->clear();
  ui_->cboTemplate->LoadList();
  int index = ui_->cboTemplate->findText(user_.DefaultQueryName(), Qt::MatchExactly);
  // Prefers the user's default query. The first listed one stands in when the default is still the
  // deleted query or is not in the list; -1 means that the list is empty.
  if (user_.DefaultQueryIEN() == deleted || index < 0)
    index = ui_->cboTemplate->count() > 0 ? 0 : -1;
  TFMRecordPtr record = datadict::ItemRecord(*ui_->cboTemplate, index);
  if (record && OpenQuery(record->IEN, QStringLiteral("Query deleted."))) return;
  // Nothing left to open: a new query of the same report.
  query_->InitNew(definition_.IEN.isEmpty() ? nullptr : &definition_, user_);
  FillForm();
  Status(QStringLiteral("Query deleted."), true);
}

void TfrmTemplate::SetDefaultClick() {
  const QStringList answer =
      broker::CallLines(session::Broker(), QStringLiteral("SCUT SET USER QUERY DEFAULT"),
                        {user_.UserIEN(), query_->IEN});
  // Success is a "1" in the first piece of the first line. For an empty answer value(0) gives an
  // empty string, so that counts as a failure too.
  if (datadict::Piece(answer.value(0), 1) != QLatin1String("1")) {
    error_.Report(answer);
    return;
  }
  // Reloaded so that the default's number and name, which other methods compare with, are those
  // the server now holds.
  user_.Load(session::Broker());
  ui_->pnlDefault->setText(QStringLiteral("Default: ") + user_.DefaultQueryName());
  Status(QStringLiteral("Default query set."), true);
}

void TfrmTemplate::PrintClick() {
  CommitEdits();
  TfrmRptPrint print(this);
  print.SetRunDate(QDate::currentDate());
  print.SetRunTime(QTime::currentTime());
  const TScQryField* printer = query_->FindField(QStringLiteral("cboPrinter"));
  // The printer stored with the query is offered first; without one the device box is left as the
  // dialog sets it up.
  if (printer && !printer->Value.isEmpty()) print.SelectDevice(printer->Value);
  if (ui::Exec(print) != QDialog::Accepted) return;
  const QString task = query_->Print(session::Broker(), print.Device(),
                                     session::DateToFM(print.RunDate()), print.RunTimeText());
  // "0" means that there is no print task, so no number is shown.
  if (task != QLatin1String("0"))
    ui::MessageDlg(ui::MsgKind::Information, QStringLiteral("Print Task Number: ") + task,
                   ui::Button::Ok);
}

void TfrmTemplate::SelectionsClick() {
  TfrmSelections selections(this);
  // The dialog keeps pointers to both objects, so neither may be replaced while it is open. It
  // edits the query in place and sets Changed itself, which is why nothing is copied back here.
  selections.Setup(*query_, definition_);
  ui::Exec(selections);
}

void TfrmTemplate::Status(const QString& text, bool final) {
  ui_->pnlStatus->setText(QLatin1Char(' ') + text);
  // A final text is cleared after five seconds. A progress text stays, and the timer is stopped so
  // that one started for an earlier text can't wipe it.
  if (final)
    statusTimer_->start();
  else
    statusTimer_->stop();
}

void TfrmTemplate::CloseWindow() {
  // In the main window's work area the frame closes, which asks this window first.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
    frame->close();
  else
    close();
}

void TfrmTemplate::closeEvent(QCloseEvent* event) {
  // The question comes last and is skipped for a window that never finished starting up and for a
  // lost session, through which nothing could be saved. Ignoring the event keeps the window open.
  if (isEnabled() && !session::SessionLost() && !AskToSaveChanges()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

}  // namespace zepa::reports
