// The dialog seam: the scripted seam that every window test relies on, and the standard seam's
// buttons on a real message box.
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include "client/ui/dialogs.h"
#include "client/ui/help.h"
#include "client/ui/standard_dialogs.h"
#include "tests/support/qt/scripted_dialogs.h"

using zepa::test::ScriptedDialogs;
namespace ui = zepa::ui;

namespace {

// A dialog with one field whose OK opens a second dialog of the same kind when asked to.
class NameDialog : public QDialog {
  Q_OBJECT
 public:
  // The children made here belong to the dialog through their parent. With nested set, the clicked
  // handler runs a whole second dialog before it reports and accepts its own.
  explicit NameDialog(bool nested) {
    auto* layout = new QVBoxLayout(this);
    edit = new QLineEdit(this);
    edit->setObjectName("edtName");
    ok = new QPushButton("OK", this);
    ok->setObjectName("btnOK");
    layout->addWidget(edit);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, [this, nested] {
      if (nested) {
        // The inner dialog gets nested = false, so the nesting stops at one level. Its text is
        // copied while it is still in scope, and only if it was accepted.
        NameDialog inner(false);
        if (ui::Exec(inner) == Accepted) innerText = inner.edit->text();
      }
      // This comes after the inner dialog has finished, so the inner "saved" message is recorded
      // before the outer one.
      ui::MessageDlg(ui::MsgKind::Information, "saved " + edit->text(), ui::Button::Ok);
      accept();
    });
  }
  QLineEdit* edit;
  QPushButton* ok;
  // Stays empty unless the dialog was made with nested set and the inner one was accepted.
  QString innerText;
};

}  // namespace

// Qt Test calls init and cleanup around each test function and each data row, so every case starts
// with a fresh scripted seam and no answers or records carry over.
class DialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // Install hands back the seam it replaces. It is kept here so that cleanup can put it back.
  void init() { previous_ = ui::Install(std::make_unique<ScriptedDialogs>()); }
  void cleanup() { ui::Install(std::move(previous_)); }

  void scriptedBoxesAnswerFromTheQueueThenByDefault() {
    auto& s = scripted();
    // One answer is queued for three boxes. The first takes No; the other two find the queue empty
    // and get Abort from Abort/Ignore and Yes from Yes/No.
    s.answer(ui::Button::No);
    QCOMPARE(
        ui::MessageDlg(ui::MsgKind::Confirmation, "Save?", ui::Button::Yes | ui::Button::No, 80000),
        ui::Button::No);
    QCOMPARE(
        ui::MessageDlg(ui::MsgKind::Warning, "Careful", ui::Button::Abort | ui::Button::Ignore),
        ui::Button::Abort);
    QCOMPARE(ui::MessageDlg(ui::MsgKind::Confirmation, "Go?", ui::Button::Yes | ui::Button::No),
             ui::Button::Yes);
    QCOMPARE(s.messages.size(), 3);
    // No caption was passed to MessageDlg, so it comes from the kind: Confirmation gives
    // "Confirm".
    QCOMPARE(s.messages[0].caption, QString("Confirm"));
    QCOMPARE(s.messages[0].helpContext, 80000);
    QCOMPARE(s.messages[1].caption, QString("Warning"));
    QCOMPARE(s.texts(), QStringList({"Save?", "Careful", "Go?"}));
    // Falling back to a default answer does not count as a failure, unlike a dialog that has no
    // script.
    QVERIFY(s.failures.isEmpty());
  }

  void scriptedInputBoxes() {
    auto& s = scripted();
    s.answerInput(QString("NEW TEAM"));
    QCOMPARE(ui::InputBox("Team Name", "Enter New Team Name:"), std::optional<QString>("NEW TEAM"));
    // With the queue used up, the input box answers as if cancelled: nullopt, not an empty string.
    // The prompt is recorded all the same.
    QCOMPARE(ui::InputBox("Team Name", "Enter New Team Name:"), std::nullopt);
    QCOMPARE(s.prompts.size(), 2);
    QCOMPARE(s.prompts[0], QString("Team Name: Enter New Team Name:"));
  }

  void actionsRunOnOpenDialogsNestedOnesInTurn() {
    auto& s = scripted();
    // Scripts under the same class name are used up in the order the dialogs open, so this one
    // serves the outer dialog and the next one the inner.
    s.onDialog("NameDialog", [](QDialog& d) {
      QVERIFY(d.isVisible());
      QCOMPARE(QApplication::activeModalWidget(), &d);
      QTest::keyClicks(d.findChild<QLineEdit*>("edtName"), "outer");
      // This click does not return until the inner dialog has opened, run the second script and
      // closed, because the handler runs the inner dialog itself.
      d.findChild<QPushButton*>("btnOK")->click();
    });
    s.onDialog("NameDialog", [](QDialog& d) {
      d.findChild<QLineEdit*>("edtName")->setText("inner");
      d.findChild<QPushButton*>("btnOK")->click();
    });
    NameDialog outer(true);
    QCOMPARE(ui::Exec(outer), int(QDialog::Accepted));
    QCOMPARE(outer.innerText, QString("inner"));
    QCOMPARE(s.texts(), QStringList({"saved inner", "saved outer"}));
    QCOMPARE(s.dialogs, QStringList({"NameDialog", "NameDialog"}));
    QVERIFY(s.failures.isEmpty());
    QVERIFY(s.leftovers().isEmpty());
  }

  // A dialog run through the seam gets the program's icon, no minimise or maximise button, and
  // room for its whole caption; its own frame choices and a width fixed by design stay.
  void dialogsGetTheProgramsFrame() {
    auto& s = scripted();
    // The widths are taken inside the scripts, while each dialog is open. Entries follow the order
    // of the Exec calls: 0 is grows, 1 is onTop, 2 is fixed.
    QList<int> widths;
    for (int i = 0; i < 3; ++i)
      s.onDialog("QDialog", [&widths](QDialog& d) {
        widths << d.width();
        d.accept();
      });
    const QString title = "Enter Team Inactivation Date: a caption longer than the dialog";
    QDialog grows;
    grows.setWindowTitle(title);
    (new QVBoxLayout(&grows))->setSizeConstraint(QLayout::SetFixedSize);
    // The layout's size constraint ties the dialog to its contents, and a lone OK button needs far
    // less width than the title, so the extra room must come from the seam.
    grows.layout()->addWidget(new QPushButton("OK"));
    QDialog onTop;
    // setWindowFlags replaces the whole set, so the maximise button is asked for on purpose: the
    // seam has to drop it and still keep the stay-on-top flag.
    onTop.setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowMaximizeButtonHint);
    QDialog fixed;
    fixed.setWindowTitle(title);
    fixed.setFixedSize(120, 60);
    for (QDialog* d : {&grows, &onTop, &fixed}) ui::Exec(*d);
    // value() gives 0 for a missing entry, so a script that never ran fails the check instead of
    // reading past the list.
    QVERIFY(widths.value(0) >= grows.fontMetrics().horizontalAdvance(title));
    QCOMPARE(widths.value(2), 120);
    QVERIFY(!grows.windowIcon().isNull());
    QVERIFY(onTop.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    for (QDialog* d : {&grows, &onTop}) QVERIFY(!(d->windowFlags() & Qt::WindowMinMaxButtonsHint));
  }

  void dialogsWithoutScriptAreRejectedAndNoted() {
    auto& s = scripted();
    NameDialog unscripted(false);
    QCOMPARE(ui::Exec(unscripted), int(QDialog::Rejected));
    s.onDialog("NameDialog", [](QDialog&) {});  // leaves it open
    NameDialog leftOpen(false);
    QCOMPARE(ui::Exec(leftOpen), int(QDialog::Rejected));
    QCOMPARE(s.failures, QStringList({"unscripted dialog NameDialog",
                                      "dialog NameDialog left open by its script"}));
    // No message box opens in this test, since OK is never clicked, so this answer stays queued
    // and is the one leftover. The empty script above was used up even though it closed nothing.
    s.answer(ui::Button::Yes);
    QCOMPARE(s.leftovers().size(), 1);
  }

  void helpGoesToTheCurrentHelpFile() {
    {
      // The scope names the help file only until the closing brace; the call after it goes to
      // Zepa.hlp again.
      ui::HelpFileScope scope("tavro.hlp");
      ui::ShowHelp(0);
    }
    ui::ShowHelp(41200);
    QCOMPARE(scripted().helps, (QList<QPair<QString, int>>{{"tavro.hlp", 0}, {"Zepa.hlp", 41200}}));
  }

  void helpBooksAreFoundInAnyCaseOfTheFileName() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("Zepa"));
    QFile page(dir.filePath("Zepa/42000.html"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    // The page can stay empty, as the lookup only has to find the file.
    page.close();
    // No .hlp file exists here: the name before the extension leads to the folder, whatever its
    // case. Canonical paths are compared because the same file may be spelled in different ways,
    // and a page that was not found gives an empty path, which cannot match.
    for (const char* file : {"Zepa.hlp", "ZEPA.hlp", "zepa.HLP"})
      QCOMPARE(QFileInfo(ui::HelpPage(dir.filePath(file), 42000)).canonicalFilePath(),
               QFileInfo(page).canonicalFilePath());
    QVERIFY(ui::HelpPage(dir.filePath("ZEPA.hlp"), 100).isEmpty());
  }

  void standardBoxReturnsThePressedButtonAndStaysOpenForHelp() {
    ui::StandardDialogs standard;
    QStringList seen;
    int helpClicks = 0;
    // Clicks Help on the first showing, then No.
    std::function<void()> press = [&] {
      // message() blocks in its own event loop, so the clicks come from a timer. If the box is not
      // up yet, the function tries again 10 ms later.
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return QTimer::singleShot(10, press);
      seen << box->windowTitle() + ": " + box->text();
      // The count is tested before it goes up: the first pass sees 0 and clicks Help, the second
      // sees 1 and clicks No, which ends the box.
      if (helpClicks++ == 0) {
        box->button(QMessageBox::Help)->click();
        QTimer::singleShot(0, press);
      } else {
        box->button(QMessageBox::No)->click();
      }
    };
    QTimer::singleShot(0, press);
    auto pressed = standard.message({ui::MsgKind::Confirmation,
                                     {},
                                     "Line one\rLine two",
                                     ui::Button::Yes | ui::Button::No | ui::Button::Help,
                                     80000});
    QCOMPARE(pressed, ui::Button::No);
    // Two equal entries show that the box was up again after Help. They also show the \r in the
    // text turned into a line break.
    QCOMPARE(seen, QStringList({"Confirm: Line one\nLine two", "Confirm: Line one\nLine two"}));
    // Help opens a window of its own that outlives the box, so it is closed here and does not stay
    // around for the tests that follow.
    for (auto* w : QApplication::topLevelWidgets())
      if (w->objectName() == "helpViewer") w->close();
  }

  // When a message box closes, the window and the field that had the focus have it again.
  void theFocusComesBackAfterAMessageBox() {
    // MessageDlg goes through the installed seam, so a real box needs the standard one in place.
    // The scripted seam is held meanwhile and put back once the box has closed.
    auto scripted = ui::Install(std::make_unique<ui::StandardDialogs>());
    QWidget window;
    auto* field = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(field);
    window.show();
    window.activateWindow();
    // A widget has the keyboard focus only while its window is active, so the window must be
    // active before the field's focus can be checked.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    std::function<void()> close = [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return QTimer::singleShot(10, close);
      box->button(QMessageBox::Ok)->click();
    };
    QTimer::singleShot(0, close);
    ui::MessageDlg(ui::MsgKind::Information, "47 entries were processed!", ui::Button::Ok);
    ui::Install(std::move(scripted));
    // The window system may hand activation back a little later, so the check is repeated for a
    // while before it fails.
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(QApplication::activeWindow(), &window);
  }

  // The standard input box shows its whole caption and returns the typed text.
  void standardInputBoxFitsItsCaption() {
    ui::StandardDialogs standard;
    const QString caption = "Save Query As... (a caption wider than the box would be)";
    int width = 0, needed = 0;
    std::function<void()> answer = [&] {
      auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      if (!box) return QTimer::singleShot(10, answer);
      // Both measures are taken before accept(), while the box is still on screen.
      width = box->width();
      needed = box->fontMetrics().horizontalAdvance(caption);
      box->setTextValue("MY QUERY");
      box->accept();
    };
    QTimer::singleShot(0, answer);
    QCOMPARE(standard.input(caption, "Query Name:", "OLD"), std::optional<QString>("MY QUERY"));
    QVERIFY2(width >= needed, qPrintable(QString("%1 < %2").arg(width).arg(needed)));
  }

  // Enter, Escape and the close box answer the box's harmless button: never Abort while
  // another is there, so only a click on Abort ends what the box guards.
  void standardBoxClosedWithoutClickingAButton_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    const int abortIgnore = int(ui::Button::Abort | ui::Button::Ignore | ui::Button::Help);
    const int okAbort = int(ui::Button::Ok | ui::Button::Abort | ui::Button::Help);
    const int yesAbort = int(ui::Button::Yes | ui::Button::Abort);
    QTest::newRow("Abort/Ignore, Escape") << abortIgnore << "escape" << int(ui::Button::Ignore);
    QTest::newRow("Abort/Ignore, close box") << abortIgnore << "close" << int(ui::Button::Ignore);
    QTest::newRow("Abort/Ignore, Enter") << abortIgnore << "enter" << int(ui::Button::Ignore);
    QTest::newRow("OK/Abort, Escape") << okAbort << "escape" << int(ui::Button::Ok);
    // This pair answers differently by key: Escape gives Abort, while Enter in the next row gives
    // Yes.
    QTest::newRow("Yes/Abort, Escape") << yesAbort << "escape" << int(ui::Button::Abort);
    QTest::newRow("Yes/Abort, Enter") << yesAbort << "enter" << int(ui::Button::Yes);
  }
  void standardBoxClosedWithoutClickingAButton() {
    QFETCH(int, buttons);
    QFETCH(QString, how);
    QFETCH(int, answer);
    ui::StandardDialogs standard;
    std::function<void()> close = [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return QTimer::singleShot(10, close);
      // The close box has no key, so closing the widget stands for it; the other two ways send a
      // real key press to the box.
      if (how == "close")
        box->close();
      else
        QTest::keyClick(box, how == "enter" ? Qt::Key_Return : Qt::Key_Escape);
    };
    QTimer::singleShot(0, close);
    QCOMPARE(int(standard.message(
                 {ui::MsgKind::Warning, {}, "EConvertError\r'4x'", ui::Buttons(buttons), 80000})),
             answer);
  }

 private:
  // The cast is unchecked and holds only while the seam from init is installed, so don't call this
  // while a test has StandardDialogs in its place.
  ScriptedDialogs& scripted() { return static_cast<ScriptedDialogs&>(ui::Current()); }
  std::unique_ptr<ui::Dialogs> previous_;
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
