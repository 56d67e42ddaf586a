// TFMHelp: fetches the data-dictionary help of one field ("DDR GET DD HELP") and shows it in a
// display panel or in the help window.
#pragma once

#include <QPointer>

#include "client/datadict/access.h"

class TFMHelp : public TFMAccess {
  Q_OBJECT
 public:
  explicit TFMHelp(QObject* parent = nullptr);

  QString FileNumber;
  QString FieldNumber;
  // When set, help is shown as this object's "text" property (a status label) instead of in a
  // window.
  QPointer<QObject> DisplayPanel;
  QString HelpFlags;  // empty means "?", stored at the first call

  std::shared_ptr<TFMHelpObj> CurrentHelp;  // of the last ShowHelp

  virtual void BuildParams();
  virtual void ShowHelp();
  // The last help entry of the result, or none.
  virtual std::shared_ptr<TFMHelpObj> FetchHelp();
  virtual void DisplayHelp();
  virtual void ShowInPanel(const TFMHelpObj* help);
  // Empties the panel's text, if there is a panel.
  void ClearPanel();

 protected:
  std::vector<Required> RequiredProperties() const override;
};
