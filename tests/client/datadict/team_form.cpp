/*
 * Builds the window the control tests drive and wires it to one broker. The constructor makes the
 * gets, filer, validator and help components first, then the listers, then the controls, since
 * Bind hands the component pointers to each control. Open loads choices and then the record; a
 * click on Save runs the filer's Update and keeps its result. The objects made here are children
 * of the form, which deletes them, while the broker belongs to the caller.
 */
#include "tests/client/datadict/team_form.h"

#include <QFormLayout>

namespace {

TFMLister* NewLister(QObject* parent, const char* name, const char* file, TRPCBroker& broker) {
  auto* lister = new TFMLister(parent);
  lister->setObjectName(QString::fromLatin1(name));
  lister->FileNumber = QString::fromLatin1(file);
  lister->ListerOptions = loPackedResults;
  lister->setRPCBroker(&broker);
  return lister;
}

// Needs getTeam, flrTeam, valTeam and hlpTeam to be set already: the class gives them no initial
// value, so an earlier call would pass on indeterminate pointers. Returning the control's own type
// lets the constructor assign the result to a typed member without a cast.
template <class Control>
Control* Bind(Control* control, TeamTestForm& form, const char* name, const char* field) {
  control->setObjectName(QString::fromLatin1(name));
  control->FMField = QString::fromLatin1(field);
  control->SetFMGets(form.getTeam);
  control->SetFMFiler(form.flrTeam);
  control->SetFMValidator(form.valTeam);
  control->SetFMHelp(form.hlpTeam);
  control->FMCtrlOptions = coValOnExit;
  return control;
}

}  // namespace

TeamTestForm::TeamTestForm(TRPCBroker& broker) {
  setObjectName(QStringLiteral("frmTeamTest"));
  setWindowTitle(QStringLiteral("Team"));
  getTeam = new TFMGets(this);
  getTeam->setObjectName(QStringLiteral("getTeam"));
  getTeam->FileNumber = QStringLiteral("404.51");
  getTeam->setRPCBroker(&broker);
  getTeam->GetsOptions = goDDHelp;
  // No file number is set here, because a filer gets it with each entry added through AddFDA.
  flrTeam = new TFMFiler(this);
  flrTeam->setObjectName(QStringLiteral("flrTeam"));
  flrTeam->setRPCBroker(&broker);
  valTeam = new TFMValidator(this);
  valTeam->setObjectName(QStringLiteral("valTeam"));
  valTeam->setRPCBroker(&broker);
  hlpTeam = new TFMHelp(this);
  hlpTeam->setObjectName(QStringLiteral("hlpTeam"));
  hlpTeam->setRPCBroker(&broker);
  pnlHelp = new QLabel(this);
  pnlHelp->setObjectName(QStringLiteral("pnlHelp"));
  hlpTeam->DisplayPanel = pnlHelp;
  ltrService = NewLister(this, "ltrService", "49", broker);
  ltrPrinter = NewLister(this, "ltrPrinter", "3.5", broker);
  ltrPurpose = NewLister(this, "ltrPurpose", "403.47", broker);

  txtName = Bind(new TFMEdit(this), *this, "txtName", ".01");
  txtName->FMRequired = true;
  txtName->SetFMDisplayName(QStringLiteral("Team Name"));
  txtPhone = Bind(new TFMEdit(this), *this, "txtPhone", ".02");
  cboPurpose = Bind(new TFMComboBoxLookUp(this), *this, "cboPurpose", ".03");
  cboPurpose->SetFMLister(ltrPurpose);
  cboPrinter = Bind(new TFMComboBox(this), *this, "cboPrinter", ".04");
  cboPrinter->setEditable(true);
  cboPrinter->SetFMLister(ltrPrinter);
  cboPrinter->SetFMDisplayName(QStringLiteral("Printer"));
  chkPrimaryCare = Bind(new TFMCheckBox(this), *this, "chkPrimaryCare", ".05");
  chkPrimaryCare->setText(QStringLiteral("Primary care team"));
  chkPrimaryCare->FMValueChecked = QStringLiteral("1");
  chkPrimaryCare->FMValueUnchecked = QStringLiteral("0");
  lstService = Bind(new TFMListBox(this), *this, "lstService", ".06");
  lstService->SetFMLister(ltrService);
  lblMaxPatients = Bind(new TFMLabel(this), *this, "lblMaxPatients", ".08");
  rbClosed = Bind(new TFMRadioButton(this), *this, "rbClosed", ".1");
  rbClosed->setText(QStringLiteral("Closed to further assignment"));
  rbClosed->FMValueChecked = QStringLiteral("1");
  rgpAutoAssign = Bind(new TFMRadioGroup(this), *this, "rgpAutoAssign", ".11");
  rgpAutoAssign->setTitle(QStringLiteral("Auto-assign from clinic"));
  rgpAutoAssign->setItems({QStringLiteral("YES"), QStringLiteral("NO")});
  // Codes pair with the items by position, YES with 1 and NO with 0, so both lists must keep the
  // same length and order.
  rgpAutoAssign->SetFMInternalCodes({QStringLiteral("1"), QStringLiteral("0")});
  memDescription = Bind(new TFMMemo(this), *this, "memDescription", "50");
  memDescription->FMMemoStyle = msByLines;
  memDescription->FMRequired = true;

  auto* layout = new QFormLayout(this);
  layout->addRow(QStringLiteral("Name"), txtName);
  layout->addRow(QStringLiteral("Telephone"), txtPhone);
  layout->addRow(QStringLiteral("Purpose"), cboPurpose);
  layout->addRow(QStringLiteral("Printer"), cboPrinter);
  // The empty label keeps the box in the field column, as it has its own text; rows added with one
  // argument span both columns.
  layout->addRow(QString(), chkPrimaryCare);
  layout->addRow(QStringLiteral("Service"), lstService);
  layout->addRow(QStringLiteral("Most patients"), lblMaxPatients);
  layout->addRow(QString(), rbClosed);
  layout->addRow(rgpAutoAssign);
  layout->addRow(QStringLiteral("Description"), memDescription);
  layout->addRow(pnlHelp);
  btnSave = new QPushButton(QStringLiteral("&Save"), this);
  btnSave->setObjectName(QStringLiteral("btnSave"));
  layout->addRow(btnSave);
  // The result stays false until the first click and is overwritten by each one, so after two
  // saves only the second shows.
  connect(btnSave, &QPushButton::clicked, this, [this] { saved = flrTeam->Update(); });
}

void TeamTestForm::Open(const QString& ien) {
  // Both lists have their rows before GetAndFill sets the values. The lister of cboPurpose is not
  // run here.
  lstService->LoadList();
  cboPrinter->LoadList();
  getTeam->SetIENS(ien);
  getTeam->GetAndFill();
}
