// TfrmPCFtee, "Direct Patient Care FTEE": every primary care position of one team with its
// provider and the provider's direct primary care FTEE, in one grid with a total row. The user
// edits the values and sends them all back in one call. A top-level window that is not modal.
#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;
class TRPCBroker;

namespace zepa::setup {

class TfrmPCFtee : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 41600;
  static constexpr int kPadWidth = 120;
  static constexpr int kValueLength = 4;

  // `lines` are the answer of "SC FTEE BUILD LIST": line 0, then one line per position.
  TfrmPCFtee(TRPCBroker& broker, const QStringList& lines, QWidget* parent = nullptr);

  // The header's sections 0..2: " Team:  ", the team's name, " ".
  void SetHeaderSection(int index, const QString& text);
  QString HeaderSection(int index) const;

  // The key of a row: the padded position name, a space and the provider's name.
  QString pad(const QString& text) const;
  // The value rules of an edited row; `text` is what the user left in the cell.
  void ValidateRow(int row, const QString& text);
  QString RowValue(int row) const;
  QString TotalText() const;
  // Data rows, without the "Total" row.
  int DataRows() const;

  void CancelClick();
  // True when the server filed every row (the window then closes).
  bool SaveClick();

  const QStringList FteeLines;
  QTableWidget* ValueListEditor1;
  QLabel* Label1;
  QPushButton *cmdClose, *cmdSave, *cmdCancel, *cmdHelp;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillGrid();
  void ShowLine(int row);
  void ShowTotal();
  void SetValue(int row, const QString& value);

  TRPCBroker& broker_;
  QList<QLabel*> header_;
};

// The shown form of a value from the server: ".5" as "0.5", "1" as "1.0".
QString ShownFtee(const QString& value);
// What is wrong with a typed FTEE value, "" when it is one from 0 to 1 with at most two decimals.
QString FteeProblem(const QString& text);

}  // namespace zepa::setup
