// TfrmTemplate, "Query Template Utility": the user picks a report, fills in its criteria,
// chooses the entries it is restricted to, keeps the whole as a personal or public query (a
// template) and prints the report on a server device. It opens with the user's default query,
// or a new one when there is none.
//
// The window's parts: this file and template.cpp (start-up, template lists, the commands),
// template_criteria.cpp (the criteria controls and their values).
#pragma once

#include <QWidget>

#include <memory>

#include "client/reports/query_definition.h"
#include "client/reports/report_definition.h"
#include "client/session/sc_error.h"
#include "client/session/sc_user.h"

namespace Ui {
class TfrmTemplate;
}
class QAction;
class QMenu;
class QMenuBar;
class QTimer;
class TFMLister;

namespace zepa::reports {

class TfrmTemplate : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 4300;
  enum class TemplateList { Personal, Public, All };

  explicit TfrmTemplate(QWidget* parent = nullptr);
  ~TfrmTemplate() override;

  // Loads the user, the template list, the default query (a new one without it) and its report,
  // fills the form and enables the window. When the user cannot be loaded the window closes.
  void StartUp();

  const TScQryDef& Query() const { return *query_; }
  const TScRptDef& Definition() const { return definition_; }
  const TScUser& User() const { return user_; }
  QMenu& ContextMenu() const { return *popTemplate_; }

  // The value of a criteria field: the query's, else the definition's default ("TODAY" is
  // today's date in server form), which is then stored in the query.
  QString CriteriaValue(const QString& name);
  void SetCriteriaValue(const QString& name, const QString& value);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // template.cpp
  void CreateMenus();
  QAction* AddAction(QMenu* menu, const char* name, const QString& text,
                     void (TfrmTemplate::*slot)());
  void ShowTemplateList(TemplateList list, bool dropDown);
  void FillTemplateList();
  void SelectTemplateName(const QString& name);
  void TemplatePicked(int index);
  bool OpenQuery(const QString& ien, const QString& final);
  bool LoadDefinition(const QString& ien);
  void FillForm();
  void SetMenus();
  bool AskToSaveChanges();
  void NewClick();
  void SaveClick();
  // True when the query was filed.
  bool SaveQuery();
  void SaveAsClick();
  void RestoreClick();
  void DeleteClick();
  void SetDefaultClick();
  void PrintClick();
  void SelectionsClick();
  void CommitEdits();
  bool NameAcceptable(const QString& name);
  void Status(const QString& text, bool final = false);
  void CloseWindow();
  bool OwnQuery() const;
  // template_criteria.cpp
  void ConnectCriteria();
  void ResetCriteria();
  void ShowCriteriaControls();
  void PutCriteriaValues();
  // The caption names the query shown.
  void ShowCaption();
  void ReportPicked(int index);
  void DateChanged();
  void DateLeft(bool begin);
  void DateDoubleClicked(bool begin);
  void SortChanged();
  void PrinterChanged();
  void SelectPrinter(const QString& device);
  void SelectReportItem();

  std::unique_ptr<Ui::TfrmTemplate> ui_;
  TScUser user_;
  std::unique_ptr<TScQryDef> query_;
  TScRptDef definition_;
  TScError error_;
  TFMLister* ltrTemplate_;
  TFMLister* ltrReport_;
  TFMLister* lstPrinter_;
  QMenuBar* menuBar_;
  QMenu* popTemplate_;
  QTimer* statusTimer_;
  TemplateList list_ = TemplateList::Personal;
  bool filling_ = false;
  bool saveActsAsSaveAs_ = true;
  bool nameModified_ = false, descriptionModified_ = false;
};

}  // namespace zepa::reports
