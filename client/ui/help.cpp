#include "client/ui/help.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

namespace zepa::ui {
namespace {

QString& Current() {
  static QString file = QStringLiteral("Zepa.hlp");
  return file;
}

// The application's main window, which owns the viewer so that the viewer goes when it goes.
QWidget* MainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w)) return w;
  return nullptr;
}

// The help books: in "help" beside the program in a build folder, in share/zepa/help beside the
// bin folder where the program is installed.
QDir HelpFolder() {
  QDir program(QCoreApplication::applicationDirPath());
  if (program.exists(QStringLiteral("help"))) return QDir(program.filePath(QStringLiteral("help")));
  return QDir(program.filePath(QStringLiteral("../share/zepa/help")));
}

}  // namespace

QString HelpFile() {
  return Current();
}
void SetHelpFile(const QString& file) {
  Current() = file;
}

HelpFileScope::HelpFileScope(const QString& file) : previous_(HelpFile()) {
  SetHelpFile(file);
}
HelpFileScope::~HelpFileScope() {
  SetHelpFile(previous_);
}

QString HelpPage(const QString& file, int context) {
  QFileInfo info(file);
  if (info.isRelative()) info.setFile(HelpFolder().filePath(file));
  // Help file names are not case-sensitive ("Zepa.hlp" and "ZEPA.hlp" are one book), so the
  // book is the folder whose name matches the file's base name in any case.
  QDir book(info.dir().filePath(info.completeBaseName()));
  const QStringList folders = info.dir().entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& folder : folders)
    if (folder.compare(info.completeBaseName(), Qt::CaseInsensitive) == 0)
      book.setPath(info.dir().filePath(folder));
  QString page = book.filePath(context == 0 ? QStringLiteral("index.html")
                                            : QString::number(context) + QStringLiteral(".html"));
  return QFileInfo::exists(page) ? page : QString();
}

void ShowHelpViewer(const QString& file, int context) {
  static QPointer<QTextBrowser> viewer;
  // Owned by the modal window in front, if any, so that it comes in front of it and can be used
  // while that window is open; else by the main window.
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner) owner = MainWindow();
  if (viewer && viewer->parentWidget() != owner) viewer->setParent(owner, viewer->windowFlags());
  if (!viewer) {
    viewer = new QTextBrowser(owner);
    viewer->setWindowFlag(Qt::Window);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), viewer);
    QObject::connect(escape, &QShortcut::activated, viewer, &QWidget::close);
    viewer->setObjectName(QStringLiteral("helpViewer"));
    viewer->setOpenExternalLinks(true);
    viewer->resize(640, 480);
    if (QWidget* owner = viewer->parentWidget())
      viewer->move(owner->frameGeometry().center() - viewer->rect().center());
  }
  viewer->setWindowTitle(QStringLiteral("Help"));
  QString page = HelpPage(file, context);
  if (page.isEmpty())
    viewer->setPlainText(QStringLiteral("No help is available for this topic (%1, %2).")
                             .arg(QFileInfo(file).fileName())
                             .arg(context));
  else
    viewer->setSource(QUrl::fromLocalFile(page));
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
}

}  // namespace zepa::ui
