/*
 * Finds a patient by typed name and closes with OK when the record checks let the pick through.
 * Search() sends the text to the server and turns the answer into tab-separated display lines;
 * Choose() cuts the entry number and name back out of the selected line. The columns built by
 * PatientDisplayLine() and the section numbers in Choose() must therefore change together.
 * CheckRecord() runs the same checks for a patient found elsewhere. The checks read PatientIEN and
 * PatientName, so both are set before them.
 */
#include "client/patient/pat_lookup.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "client/broker/broker.h"
#include "client/broker/broker_ui.h"
#include "client/broker/piece.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/patient/tabbed_list_box.h"
#include "client/session/shell.h"
#include "client/ui/dialogs.h"
#include "client/ui/fonts.h"
#include "client/ui/help.h"

namespace zepa::patient {
namespace {

constexpr int kNameWidth = 23;
constexpr int kNamePad = 26;
const QString kSensitiveCaption = QStringLiteral("Security Warning.");
const QString kCrLf = QStringLiteral("\r\n");

ui::Button Ask(ui::MsgKind kind, const QString& caption, const QString& text, ui::Buttons buttons) {
  ui::Message m;
  m.kind = kind;
  m.caption = caption;
  m.text = text;
  m.buttons = buttons;
  return ui::MessageDlg(m);
}

}  // namespace

// "12^DOE,JOHN^01/02/1950^000001234" becomes the name filled up with spaces to 23 characters, then
// the date and the number. The three tabs leave sections 3 and 4 empty, so the entry number 12 is
// section 5, counted from 0, where Choose() looks for it.
QString PatientDisplayLine(const QString& resultLine) {
  const QString name = Piece(resultLine, 2).leftJustified(kNamePad, QLatin1Char(' '), true);
  return name.left(kNameWidth) + QLatin1Char('\t') + Piece(resultLine, 3) + QLatin1Char('\t') +
         Piece(resultLine, 4) + QStringLiteral("\t\t\t") + Piece(resultLine, 1);
}

QStringList PatientDisplayLines(const QStringList& resultLines) {
  QStringList lines;
  for (const QString& line : resultLines) lines << PatientDisplayLine(line);
  std::stable_sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  });
  // Lines are compared whole, entry number included, so two patients with the same name, date and
  // number both stay. The first of equal lines is kept, which leaves the sorted order intact.
  lines.removeDuplicates();
  return lines;
}

TfrmPatLookup::TfrmPatLookup(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmPatLookup"));
  setWindowTitle(QStringLiteral("Patient Lookup"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowStaysOnTopHint);

  auto* header = new QLabel(QStringLiteral("Patient Name, DOB, and SSN"), this);
  header->setObjectName(QStringLiteral("hdrPatients"));
  header->setFrameShape(QFrame::Panel);
  header->setFrameShadow(QFrame::Raised);
  lstPatients = new TTabbedListBox(this);
  lstPatients->setObjectName(QStringLiteral("lstPatients"));
  lstPatients->setAccessibleName(QStringLiteral("Patients found"));
  lstPatients->setFont(ui::FixedPitchFont());
  const int ch = QFontMetrics(lstPatients->font()).averageCharWidth();
  // The name column is 23 characters; the stops sit past it and past the date of birth.
  lstPatients->SetTabStops({qMax(120, (kNameWidth + 2) * ch), qMax(180, (kNameWidth + 14) * ch)});
  // With characters 8 pixels wide the stops are at 200 and 296 and the list is at least 408 wide.
  // The fixed values take over for small fonts: the stops below 5 pixels a character, the width
  // below 8.
  lstPatients->setMinimumSize(qMax(360, (kNameWidth + 28) * ch), 200);
  Label1 = new QLabel(QStringLiteral("Enter patient name:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  txtPatLookUp = new QLineEdit(this);
  txtPatLookUp->setObjectName(QStringLiteral("txtPatLookUp"));
  Label1->setBuddy(txtPatLookUp);
  bbLkUp = new QPushButton(QStringLiteral("Search"), this);
  bbLkUp->setObjectName(QStringLiteral("bbLkUp"));
  cmdOk = new QPushButton(QStringLiteral("&Select"), this);
  cmdOk->setObjectName(QStringLiteral("cmdOk"));
  cmdOk->setDefault(true);
  cmdOk->setEnabled(false);
  cmdCancel = new QPushButton(QStringLiteral("Ca&ncel"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
  HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
  // An auto-default button becomes the default while it has the focus; switching that off keeps
  // Select as the dialog's default button.
  for (QPushButton* b : {bbLkUp, cmdCancel, HelpBtn}) b->setAutoDefault(false);

  auto* search = new QHBoxLayout;
  search->addWidget(Label1);
  search->addWidget(txtPatLookUp, 1);
  search->addWidget(bbLkUp);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOk);
  buttons->addWidget(cmdCancel);
  buttons->addWidget(HelpBtn);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  layout->addWidget(header);
  layout->addWidget(lstPatients, 1);
  layout->addSpacing(8);
  layout->addLayout(search);
  layout->addSpacing(8);
  layout->addLayout(buttons);

  // Every typed character is upper case.
  connect(txtPatLookUp, &QLineEdit::textEdited, this, [this](const QString& text) {
    // setText() moves the cursor to the end, so the position is saved and put back; otherwise
    // typing in the middle of a name would jump. It does not emit textEdited, so this handler does
    // not call itself.
    const int at = txtPatLookUp->cursorPosition();
    txtPatLookUp->setText(text.toUpper());
    txtPatLookUp->setCursorPosition(at);
  });
  txtPatLookUp->installEventFilter(this);
  lstPatients->installEventFilter(this);
  connect(bbLkUp, &QPushButton::clicked, this, &TfrmPatLookup::Search);
  connect(cmdOk, &QPushButton::clicked, this, &TfrmPatLookup::Choose);
  connect(lstPatients, &QListWidget::itemDoubleClicked, this, &TfrmPatLookup::Choose);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [] { ui::ShowHelp(kHelpContext); });
}

void TfrmPatLookup::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each showing starts with an empty list and name field, so a dialog used again does not offer
  // the patients of its last search.
  lines_.clear();
  lstPatients->SetLines({});
  txtPatLookUp->clear();
  txtPatLookUp->setFocus();
}

bool TfrmPatLookup::eventFilter(QObject* watched, QEvent* event) {
  // Select is switched off when the name field gets the focus, since the user is about to type a
  // new name; Search() switches it on again.
  if (watched == txtPatLookUp && event->type() == QEvent::FocusIn) cmdOk->setEnabled(false);
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == txtPatLookUp && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      // Enter in the name field starts the search and is consumed here, so that it does not go on
      // to the dialog and its default button.
      Search();
      return true;
    }
    if (watched == lstPatients && key == Qt::Key_Space) {
      Choose();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmPatLookup::Search() {
  cmdOk->setEnabled(true);
  // Old results go before the new text is even checked, so a search that is refused or finds
  // nobody leaves no earlier patients to pick from.
  if (!lines_.isEmpty()) {
    lines_.clear();
    lstPatients->SetLines({});
  }
  if (cmdCancel->hasFocus()) return;
  // The cursor sits in an optional so that it can be dropped before a message box opens; otherwise
  // it would last until the function returns, with the user still reading the box.
  std::optional<broker::BusyCursor> cursor(std::in_place);
  const QString text = txtPatLookUp->text();
  if (text.isEmpty()) {
    txtPatLookUp->setFocus();
    return;
  }
  if (text.size() < 3) {
    cursor.reset();
    ui::MessageDlg(ui::MsgKind::Information, QStringLiteral("Must enter at least 3 characters."),
                   ui::Button::Ok);
    txtPatLookUp->setFocus();
    return;
  }
  QStringList found;
  session::PatientLookup(session::Broker(), text, found);
  if (found.isEmpty()) {
    cursor.reset();
    ui::MessageDlg(ui::MsgKind::Information, QStringLiteral("No matching entries were found"),
                   ui::Button::Ok);
    txtPatLookUp->setFocus();
    return;
  }
  lines_ = PatientDisplayLines(found);
  lstPatients->SetLines(lines_);
  // Selecting the first line and moving the focus to the list lets the user take it with Space at
  // once.
  lstPatients->setCurrentRow(0);
  lstPatients->setFocus();
}

void TfrmPatLookup::Choose() {
  const QString line = lstPatients->SelectedLine();
  // With no line selected there is nothing to check, and the dialog closes as if cancelled.
  if (line.isEmpty()) {
    reject();
    return;
  }
  // Both members are set before the checks, which use them, and they keep the pick even if a check
  // then rejects it. Callers must go by the dialog's result, not by whether these are filled.
  PatientIEN = line.section(QLatin1Char('\t'), 5, 5).left(kIENLength);
  PatientName = line.section(QLatin1Char('\t'), 0, 0).left(kNameLength);
  if (ChecksLetThrough())
    accept();
  else
    reject();
}

bool TfrmPatLookup::CheckRecord(const QString& dfn, const QString& name) {
  PatientIEN = dfn.left(kIENLength);
  PatientName = name.left(kNameLength);
  return ChecksLetThrough();
}

bool TfrmPatLookup::ChecksLetThrough() {
  const broker::BusyCursor cursor;
  // A No to the similar-record question ends the checks here. The means test is a notice and
  // cannot stop the pick. The sensitive-record check comes last, so its bulletin is not sent for a
  // patient already turned down.
  if (!SimilarRecordCheck()) return false;
  MeansTestCheck();
  return SensitiveRecordCheck();
}

bool TfrmPatLookup::SimilarRecordCheck() {
  QStringList lines;
  if (!session::CheckBS5Xref(session::Broker(), PatientIEN, lines)) return true;
  const QString text = QStringLiteral("Caution!!  ") + lines.value(1) + kCrLf + lines.value(2) +
                       kCrLf + lines.value(3);
  return Ask(ui::MsgKind::Warning, QStringLiteral("Similiar patient record"), text,
             ui::Button::Yes | ui::Button::No) != ui::Button::No;
}

void TfrmPatLookup::MeansTestCheck() {
  QStringList lines;
  if (!session::CheckPatDivMeansTest(session::Broker(), PatientIEN, lines)) return;
  Ask(ui::MsgKind::Warning, QStringLiteral("Means Test"),
      kCrLf + lines.value(1) + QStringLiteral(" for ") + PatientName + kCrLf + lines.value(2),
      ui::Button::Ok);
}

bool TfrmPatLookup::SensitiveRecordCheck() {
  QStringList lines;
  TRPCBroker& broker = session::Broker();
  // False covers two cases: no warning is needed, or the server gave a negative code. The broker's
  // own results tell them apart, so they must be read before another call is made.
  const bool warn = session::SensitiveRecordAccess(broker, PatientIEN, lines);
  if (!warn) {
    // A negative code is the server failing to decide: the record stays closed.
    const QStringList answer = broker.Results();
    if (answer.value(0).trimmed().toInt() >= 0) return true;
    QString text;
    for (const QString& line : answer.mid(1)) text += line + kCrLf;
    if (text.isEmpty())
      text = QStringLiteral("Access to this patient record could not be checked.");
    Ask(ui::MsgKind::Warning, kSensitiveCaption, text, ui::Button::Ok);
    return false;
  }
  const int code = lines.value(0).trimmed().toInt();
  QString text;
  for (const QString& line : lines.mid(1)) text += line + kCrLf;
  // Code 1 shows the text and goes on, 2 asks first, 3 and 4 refuse, and other codes go on without
  // a box.
  switch (code) {
    case 1:
      Ask(ui::MsgKind::Warning, kSensitiveCaption, text, ui::Button::Ok);
      return true;
    case 2:
      // Here an answer other than Yes refuses the record, and the bulletin is sent after the Yes,
      // before the record opens.
      if (Ask(ui::MsgKind::Warning, kSensitiveCaption,
              text + kCrLf +
                  QStringLiteral(" Do you want to continue processing this patient record?"),
              ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return false;
      session::SensitiveRecordBulletin(broker, PatientIEN);
      return true;
    case 3:
    case 4:
      Ask(ui::MsgKind::Warning, kSensitiveCaption, text, ui::Button::Ok);
      return false;
    default:
      return true;
  }
}

}  // namespace zepa::patient
