// Tfrmparameters, "ZEPA Parameters": the site parameter the client keeps itself, the mail
// group told about multiple reassignments (field 804 of the site's entry in file 404.91).
// Shown modally.
#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class TFMComboBoxLookUp;
class TFMFiler;
class TFMGets;
class TFMLister;
class TRPCBroker;

namespace zepa::setup {

class Tfrmparameters : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 160000;

  // Reads the site's entry and its current mail group; Ready() tells whether there was one.
  explicit Tfrmparameters(TRPCBroker& broker, QWidget* parent = nullptr);

  bool Ready() const { return ready_; }
  void cmdsaveClick();

  TFMGets* FMGetparameters;
  TFMFiler* FMFileparameters;
  TFMLister* FMListmailgroups;
  TFMComboBoxLookUp* FMlkupmailgrp;
  QPushButton *cmdsave, *cmdCANCEL, *cmdhelp;

 private:
  void MailGroupEntered();
  void MailGroupLeft();

  bool ready_ = false;
  // What the box held when it was entered; a search left without a choice puts it back.
  struct Shown {
    QString text, value;
    bool modified = false;
  } entered_;
};

// The main window's "ZEPA Parameters": the window, shown modally, unless the site has no entry.
void OpenParameters(TRPCBroker& broker, QWidget* parent);

}  // namespace zepa::setup
