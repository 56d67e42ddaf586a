/*
 * Lets the user choose the site's one mail group and files it. The constructor wires a lookup box
 * to a reader, a filer and a lister, finds the site's entry by a remote call and fills the box.
 * Entering the box sets its contents aside for a new search; leaving it either registers the
 * choice with the filer or puts back what was there. OK settles the box, files and closes.
 * OpenParameters has to ask Ready() before it shows the window, since without a site entry the
 * constructor stops before reading.
 */
#include "client/setup/parameters_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/broker/broker.h"
#include "client/datadict/filer.h"
#include "client/datadict/gets.h"
#include "client/datadict/gui/fm_combo_box_lookup.h"
#include "client/datadict/gui/focus_tracker.h"
#include "client/datadict/lister.h"
#include "client/ui/dialogs.h"
#include "common/dd_numbers.h"

namespace zepa::setup {
namespace {

const QString kSiteFile = dd_numbers::scheduling_parameter::kFile;
const QString kMailGroupField = dd_numbers::scheduling_parameter::kReassignmentMailGroup;

// The site's entry number in the parameter file; "" when the server names none.
QString SiteEntry(TRPCBroker& broker) {
  // The broker is shared, so parameters left by an earlier call must go; this call sends none.
  broker.Param().Clear();
  broker.setRemoteProcedure(QStringLiteral("SCMC GET PARAMETER IEN"));
  broker.Call();
  const QString ien = broker.Results().value(0).trimmed();
  // "0" counts as no entry, just like an empty answer: "1" is returned as it is, "0" becomes "".
  return ien.isEmpty() || ien == QLatin1String("0") ? QString() : ien;
}

}  // namespace

Tfrmparameters::Tfrmparameters(TRPCBroker& broker, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Tfrmparameters"));
  setWindowTitle(QStringLiteral("ZEPA Parameters"));

  FMGetparameters = new TFMGets(this);
  FMGetparameters->setObjectName(QStringLiteral("FMGetparameters"));
  FMGetparameters->setRPCBroker(&broker);
  FMGetparameters->FileNumber = kSiteFile;
  FMFileparameters = new TFMFiler(this);
  FMFileparameters->setObjectName(QStringLiteral("FMFileparameters"));
  FMFileparameters->setRPCBroker(&broker);
  FMListmailgroups = new TFMLister(this);
  FMListmailgroups->setObjectName(QStringLiteral("FMListmailgroups"));
  FMListmailgroups->setRPCBroker(&broker);
  FMListmailgroups->FileNumber = dd_numbers::mail_group::kFile;
  FMListmailgroups->Number = QStringLiteral("12");
  FMListmailgroups->ListerOptions = loPackedResults;

  FMlkupmailgrp = new TFMComboBoxLookUp(this);
  FMlkupmailgrp->setObjectName(QStringLiteral("FMlkupmailgrp"));
  FMlkupmailgrp->setEditable(true);
  FMlkupmailgrp->FMField = kMailGroupField;
  FMlkupmailgrp->SetFMGets(FMGetparameters);
  FMlkupmailgrp->SetFMFiler(FMFileparameters);
  FMlkupmailgrp->SetFMLister(FMListmailgroups);
  FMlkupmailgrp->FMRequired = true;
  FMlkupmailgrp->SetFMDisplayName(QStringLiteral("Reassignment Mail Group"));
  FMlkupmailgrp->FMFinderNumber = QStringLiteral("*");

  auto* label = new QLabel(QStringLiteral("ZEPA Reassignment Mail Group"), this);
  label->setBuddy(FMlkupmailgrp);
  cmdsave = new QPushButton(QStringLiteral("OK"), this);
  cmdsave->setObjectName(QStringLiteral("cmdsave"));
  cmdsave->setDefault(true);
  cmdCANCEL = new QPushButton(QStringLiteral("&Cancel"), this);
  cmdCANCEL->setObjectName(QStringLiteral("cmdCANCEL"));
  cmdCANCEL->setAutoDefault(false);
  cmdhelp = new QPushButton(QStringLiteral("&Help"), this);
  cmdhelp->setObjectName(QStringLiteral("cmdhelp"));
  cmdhelp->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {cmdsave, cmdCANCEL, cmdhelp}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(FMlkupmailgrp);
  layout->addStretch();
  layout->addLayout(buttons);
  resize(340, 130);

  connect(cmdsave, &QPushButton::clicked, this, &Tfrmparameters::cmdsaveClick);
  connect(cmdCANCEL, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmdhelp, &QPushButton::clicked, this, [] { ui::ShowHelp(kHelpContext); });
  auto* tracker = new FocusTracker(*FMlkupmailgrp);
  connect(tracker, &FocusTracker::entered, this, &Tfrmparameters::MailGroupEntered);
  connect(tracker, &FocusTracker::left, this, &Tfrmparameters::MailGroupLeft);

  const QString site = SiteEntry(broker);
  // ready_ stays false here, which makes OpenParameters report the missing entry instead of
  // showing an unfilled box.
  if (site.isEmpty()) return;
  // The reader wants the entry in IENS form, with a trailing comma: site "1" becomes "1,".
  FMGetparameters->SetIENS(site + ',');
  FMGetparameters->GetAndFill();
  // Focus starts on Cancel because entering the mail group box would blank the name just read.
  cmdCANCEL->setFocus();
  ready_ = true;
}

void Tfrmparameters::MailGroupEntered() {
  // The user starts a new search.
  entered_ = {FMlkupmailgrp->currentText(), FMlkupmailgrp->InternalValue, FMlkupmailgrp->Modified};
  // The contents were saved just before; now both the list and the edit text go, so a box left
  // untouched reads as nothing chosen.
  FMlkupmailgrp->clear();
  FMlkupmailgrp->setEditText(QString());
}

void Tfrmparameters::MailGroupLeft() {
  TFMComboBoxLookUp& combo = *FMlkupmailgrp;
  // An emptied text counts as no choice, whatever record the combo may still hold.
  const TFMRecordPtr record = combo.currentText().isEmpty() ? nullptr : combo.SelectedRecord();
  if (!record) {
    // Nothing chosen: the mail group stays as it was, never deleted by passing through.
    combo.setEditText(entered_.text);
    combo.InternalValue = entered_.value;
    // The flag goes back with the text and value, so merely passing through does not turn the box
    // into a changed one.
    combo.Modified = entered_.modified;
    return;
  }
  if (!combo.Modified) return;
  // The filer must get the record's entry number, not the name shown, so the value is set before
  // the change is registered.
  combo.InternalValue = record->IEN;
  FMFileparameters->RegisterChange(&combo);
}

void Tfrmparameters::cmdsaveClick() {
  // Enter presses the default button without moving the focus, so the leave handler has not run
  // yet and the choice would not be registered.
  if (FMlkupmailgrp->hasFocus()) MailGroupLeft();
  // With nothing registered, OK just closes, without filing or a message.
  if (FMFileparameters->HasChanges()) {
    if (!FMFileparameters->Update()) {
      // The window stays for another choice or Cancel.
      FMFileparameters->ShowErrors();
      return;
    }
    ui::ShowMessage(QStringLiteral("Parameter updated!"));
  }
  accept();
}

void OpenParameters(TRPCBroker& broker, QWidget* parent) {
  Tfrmparameters window(broker, parent);
  if (!window.Ready()) {
    ui::MessageDlg(ui::MsgKind::Error,
                   QStringLiteral("The site has no entry in the parameter file."), ui::Button::Ok);
    return;
  }
  ui::Exec(window);
}

}  // namespace zepa::setup
