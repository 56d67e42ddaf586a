// A small form for the control tests: one data-aware control of each class, bound to one gets,
// filer and validator on the team file (404.51), with a help panel.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "client/datadict/field_help.h"
#include "client/datadict/filer.h"
#include "client/datadict/gets.h"
#include "client/datadict/gui/fm_check_box.h"
#include "client/datadict/gui/fm_combo_box.h"
#include "client/datadict/gui/fm_combo_box_lookup.h"
#include "client/datadict/gui/fm_edit.h"
#include "client/datadict/gui/fm_label.h"
#include "client/datadict/gui/fm_list_box.h"
#include "client/datadict/gui/fm_memo.h"
#include "client/datadict/gui/fm_radio_group.h"
#include "client/datadict/lister.h"
#include "client/datadict/validator.h"

class TeamTestForm : public QWidget {
  Q_OBJECT
 public:
  explicit TeamTestForm(TRPCBroker& broker);

  // Reads the team and fills the controls; lists the choices first.
  void Open(const QString& ien);

  TFMGets* getTeam;
  TFMFiler* flrTeam;
  TFMValidator* valTeam;
  TFMHelp* hlpTeam;
  TFMLister* ltrService;
  TFMLister* ltrPrinter;
  TFMLister* ltrPurpose;
  QLabel* pnlHelp;
  QPushButton* btnSave;  // files the changes
  bool saved = false;    // what the last Save returned

  TFMEdit* txtName;               // .01, required, "Team Name"
  TFMEdit* txtPhone;              // .02
  TFMComboBoxLookUp* cboPurpose;  // .03
  TFMComboBox* cboPrinter;        // .04, editable
  TFMCheckBox* chkPrimaryCare;    // .05
  TFMListBox* lstService;         // .06
  TFMLabel* lblMaxPatients;       // .08, set by program code
  TFMRadioButton* rbClosed;       // .1
  TFMRadioGroup* rgpAutoAssign;   // .11
  TFMMemo* memDescription;        // 50, required
};
