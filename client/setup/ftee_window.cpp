/*
 * Shows one grid row per position line and a last row with the total, lets the user edit the
 * values, and sends every line back with its value in one call. The lines given to the constructor
 * stay as they are: edits live in the grid cells alone, so Cancel redraws the rows from the lines
 * and Save adds the cell text to them. A cell editor hands its text to ValidateRow, which decides
 * whether it reaches the grid and then renews the total.
 */
#include "client/setup/ftee_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "client/broker/broker.h"
#include "client/datadict/ddr_params.h"
#include "client/datadict/iens.h"
#include "client/ui/dialogs.h"

namespace zepa::setup {
namespace {

using datadict::Piece;

const QString kTitle = QStringLiteral("Direct Patient Care FTEE");

// Only digits and "." can be typed into a value; every other character, Backspace included,
// is dropped.
class DigitsOnly : public QObject {
 public:
  using QObject::QObject;
  // Returning true swallows the key. Keys without printable text, such as Tab, Enter and the
  // arrows, go on to the editor and the grid.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Backspace) return true;
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint()) return false;
    return !(text.at(0).isDigit() || text.at(0) == QLatin1Char('.'));
  }
};

// The value cells: a plain editor of four characters whose text goes through the window's
// value rules when it is left.
class ValueDelegate : public QStyledItemDelegate {
 public:
  explicit ValueDelegate(TfrmPCFtee& window) : QStyledItemDelegate(&window), window_(window) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("valueEditor"));
    edit->setMaxLength(TfrmPCFtee::kValueLength);
    // The filter is a child of the editor, so it is deleted together with it.
    edit->installEventFilter(new DigitsOnly(edit));
    return edit;
  }
  // The model is not written here, because ValidateRow stores the text itself or refuses it with a
  // message. Text equal to the cell's is skipped, so passing through a cell neither enables Cancel
  // nor checks the value again.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    const QString text = static_cast<QLineEdit*>(editor)->text();
    if (text != window_.RowValue(index.row())) window_.ValidateRow(index.row(), text);
  }

 private:
  TfrmPCFtee& window_;
};

// The C locale keeps a decimal point whatever the system's language: 2.5 gives "2.50".
QString TotalFormat(float total) {
  return QLocale::c().toString(double(total), 'f', 2);
}

}  // namespace

// Any other text, an empty one included, comes back unchanged: "0.75" stays "0.75".
QString ShownFtee(const QString& value) {
  if (value.startsWith(QLatin1Char('.'))) return '0' + value;
  if (value == QLatin1String("1")) return QStringLiteral("1.0");
  return value;
}

QString FteeProblem(const QString& text) {
  // Takes digits with an optional point and decimals, or a point followed by digits: "1", "1." and
  // ".5" match, "." and "" do not. ValidateRow therefore keeps empty text away from this check.
  static const QRegularExpression form(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
  if (!form.match(text).hasMatch())
    return QStringLiteral("Enter a number from 0 to 1, with at most two decimal places.");
  if (text.toDouble() > 1) return QStringLiteral("Cannot be greater than 1");
  const int point = int(text.indexOf(QLatin1Char('.')));
  // Counts the characters after the point: ".125" has its point at 0, and 4 - 0 - 1 = 3 is
  // refused.
  if (point >= 0 && text.size() - point - 1 > 2)
    return QStringLiteral("Only two decimal places allowed");
  return {};
}

TfrmPCFtee::TfrmPCFtee(TRPCBroker& broker, const QStringList& lines, QWidget* parent)
    : QWidget(parent), FteeLines(lines), broker_(broker) {
  setObjectName(QStringLiteral("TfrmPCFtee"));
  setWindowTitle(kTitle);

  auto* hdrStaff = new QFrame(this);
  hdrStaff->setObjectName(QStringLiteral("hdrStaff"));
  hdrStaff->setFrameShape(QFrame::StyledPanel);
  auto* headerRow = new QHBoxLayout(hdrStaff);
  headerRow->setContentsMargins(2, 2, 2, 2);
  for (const QString& text : {QStringLiteral(" Team:  "), QString(), QStringLiteral(" ")}) {
    auto* section = new QLabel(text, hdrStaff);
    // The list is empty for the first section only, so " Team:  " keeps its own width and the
    // later sections share the rest.
    headerRow->addWidget(section, header_.isEmpty() ? 0 : 1);
    header_ << section;
  }
  header_[1]->setObjectName(QStringLiteral("hdrTeamName"));

  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  // The label is never shown; pad uses its font to measure text.
  Label1->hide();

  ValueListEditor1 = new QTableWidget(0, 2, this);
  ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
  ValueListEditor1->setAccessibleName(QStringLiteral("Direct Care FTEE of the positions"));
  ValueListEditor1->setHorizontalHeaderLabels(
      {QStringLiteral("POSITION                  |   PROVIDER                  "),
       QStringLiteral("Direct Care FTEE")});
  ValueListEditor1->verticalHeader()->hide();
  ValueListEditor1->setColumnWidth(0, 300);
  ValueListEditor1->setColumnWidth(1, 119);
  ValueListEditor1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  ValueListEditor1->setShowGrid(true);
  ValueListEditor1->setTabKeyNavigation(true);
  // These triggers include a change of the current cell, so a value cell opens its editor as soon
  // as it is reached. Key and total cells stay closed because their items lack the editable flag.
  ValueListEditor1->setEditTriggers(QAbstractItemView::AllEditTriggers);
  ValueListEditor1->setSelectionMode(QAbstractItemView::SingleSelection);
  ValueListEditor1->setItemDelegateForColumn(1, new ValueDelegate(*this));

  auto button = [this](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
  };
  cmdClose = button("cmdClose", QStringLiteral("&Close"));
  cmdSave = button("cmdSave", QStringLiteral("Sa&ve"));
  cmdSave->setToolTip(QStringLiteral("Save staff assignment"));
  cmdCancel = button("cmdCancel", QStringLiteral("Ca&ncel"));
  cmdCancel->setToolTip(QStringLiteral("Cancel staff entry"));
  cmdCancel->setEnabled(false);
  cmdHelp = button("cmdHelp", QStringLiteral("&Help"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {cmdClose, cmdSave, cmdCancel, cmdHelp}) buttons->addWidget(b);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(hdrStaff);
  layout->addWidget(ValueListEditor1, 1);
  layout->addLayout(buttons);

  connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
  connect(cmdSave, &QPushButton::clicked, this, &TfrmPCFtee::SaveClick);
  connect(cmdCancel, &QPushButton::clicked, this, &TfrmPCFtee::CancelClick);
  connect(cmdHelp, &QPushButton::clicked, this, [] { ui::ShowHelp(kHelpContext); });
  // Comes after Label1 and the table are made, since the rows need both.
  FillGrid();
  resize(460, 320);
}

void TfrmPCFtee::SetHeaderSection(int index, const QString& text) {
  header_[index]->setText(text);
}

QString TfrmPCFtee::HeaderSection(int index) const {
  return header_[index]->text();
}

// Adds blanks until the text is wider than kPadWidth pixels or has kPadWidth + 1 characters,
// whichever comes first, so that provider names start at about the same place in a proportional
// font. The constant thus serves as a width and as a count. Text of up to kPadWidth characters
// gets at least one blank; a name of 10 characters gets at most 121 - 10 = 111.
QString TfrmPCFtee::pad(const QString& text) const {
  if (text.size() > kPadWidth) return text;
  QString padded = text;
  const int most = kPadWidth + 1 - int(text.size());
  for (int added = 0; added < most;) {
    padded += QLatin1Char(' ');
    ++added;
    Label1->setText(padded);
    Label1->adjustSize();
    if (Label1->fontMetrics().horizontalAdvance(padded) > kPadWidth) break;
  }
  return padded;
}

int TfrmPCFtee::DataRows() const {
  return int(FteeLines.size()) - 1;
}

void TfrmPCFtee::FillGrid() {
  ValueListEditor1->setRowCount(DataRows() + 1);
  for (int row = 0; row < DataRows(); ++row) ShowLine(row);
  auto* key = new QTableWidgetItem(QStringLiteral("Total"));
  auto* total = new QTableWidgetItem;
  // Enabled only: the total can be neither selected nor edited.
  for (QTableWidgetItem* item : {key, total}) item->setFlags(Qt::ItemIsEnabled);
  ValueListEditor1->setItem(DataRows(), 0, key);
  ValueListEditor1->setItem(DataRows(), 1, total);
  ShowTotal();
}

// Grid row r shows line r + 1; pieces 2, 3 and 4 are the position, the provider and the value.
// setItem deletes the item it replaces, so CancelClick can call this again for rows already
// filled.
void TfrmPCFtee::ShowLine(int row) {
  const QString& line = FteeLines[row + 1];
  auto* key = new QTableWidgetItem(pad(Piece(line, 2)) + ' ' + Piece(line, 3));
  key->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  ValueListEditor1->setItem(row, 0, key);
  auto* value = new QTableWidgetItem(ShownFtee(Piece(line, 4)));
  value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
  ValueListEditor1->setItem(row, 1, value);
}

QString TfrmPCFtee::RowValue(int row) const {
  const QTableWidgetItem* item = ValueListEditor1->item(row, 1);
  return item ? item->text() : QString();
}

QString TfrmPCFtee::TotalText() const {
  return RowValue(DataRows());
}

void TfrmPCFtee::SetValue(int row, const QString& value) {
  // The item must exist already, which is why FillGrid places the total cell before it calls
  // ShowTotal.
  ValueListEditor1->item(row, 1)->setText(value);
}

// Adds up the cell texts, not the lines, so the total follows the edits. Empty cells count as
// nothing: "0.5", "" and "1.0" give "1.50".
void TfrmPCFtee::ShowTotal() {
  float total = 0;
  for (int row = 0; row < DataRows(); ++row)
    if (!RowValue(row).isEmpty()) total += RowValue(row).toFloat();
  SetValue(DataRows(), TotalFormat(total));
}

void TfrmPCFtee::ValidateRow(int row, const QString& typed) {
  // Enabled before the checks, so Cancel is available after a refused value too.
  cmdCancel->setEnabled(true);
  QString text = typed;
  // A blank before the point goes (" .50" is ".50"); a blank inside the digits stands for a
  // zero ("0. 5" is "0.05").
  if (text.section(QLatin1Char('.'), 0, 0) == QLatin1String(" ")) text.remove(0, 1);
  const int space = int(text.indexOf(QLatin1Char(' ')));
  // A blank at the very end fails this test and is left to trimmed(): "0.5 " becomes "0.5", not
  // "0.50".
  if (space >= 0 && space + 1 < text.size())
    text = text.left(space) + '0' + text.mid(space + 1).section(QLatin1Char(' '), 0, 0);
  text = text.trimmed();
  if (!text.isEmpty()) {
    // A value that is not one keeps the row as it was.
    const QString problem = FteeProblem(text);
    if (!problem.isEmpty()) {
      ui::MessageDlg(ui::MsgKind::Warning, problem, ui::Button::Ok);
      return;
    }
  }
  // Empty text gets here unchecked and clears the value. Accepted text is not brought into the
  // form ShownFtee gives: ".5" is shown as ".5".
  SetValue(row, text);
  ShowTotal();
}

// Puts back the values the window was opened with and leaves it open.
void TfrmPCFtee::CancelClick() {
  for (int row = 0; row < DataRows(); ++row) ShowLine(row);
  ShowTotal();
}

bool TfrmPCFtee::SaveClick() {
  broker_.Param().Clear();
  TParamRecord& list = broker_.Param()[0];
  list.setValue(QStringLiteral(".SC"));
  datadict::ListParam values(list);
  values.Set(QStringLiteral("0"), QStringLiteral("<RESULTS>"));
  // Each entry is the whole original line with the cell text added as a last piece, numbered from
  // 1 after the "<RESULTS>" entry 0. A line "a^b^c^.5" whose cell shows "0.75" goes out as
  // "a^b^c^.5^0.75"; an empty cell leaves a "^" at the end. Rows the user did not touch are sent
  // as well.
  for (int row = 0; row < DataRows(); ++row)
    values.Set(QString::number(row + 1), FteeLines[row + 1] + '^' + RowValue(row));
  broker_.setRemoteProcedure(QStringLiteral("SC FTEE FILE LIST"));
  broker_.Call();
  // value(0) is empty when the server returned no line, so a missing answer counts as a failure
  // like any text other than "1".
  const QString answer = broker_.Results().value(0);
  if (answer != QLatin1String("1")) {
    // Nothing was filed: the window keeps the values for another try.
    ui::MessageDlg(ui::MsgKind::Warning,
                   answer.isEmpty() ? QStringLiteral("The FTEE values were not saved.") : answer,
                   ui::Button::Ok);
    return false;
  }
  close();
  return true;
}

void TfrmPCFtee::closeEvent(QCloseEvent* event) {
  event->accept();
  // Inside a child window the frame must close along with the content, or an empty frame would
  // stay behind.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
}

void TfrmPCFtee::keyPressEvent(QKeyEvent* event) {
  // Escape takes the same path as a click on Cancel. While the button is disabled the key gets the
  // default handling.
  if (event->key() == Qt::Key_Escape && cmdCancel->isEnabled()) {
    cmdCancel->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace zepa::setup
