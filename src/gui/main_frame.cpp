#include "gui/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWhatsThis>
#include <filesystem>

#include "app/resources.h"
#include "app/startup.h"
#include "gui/about_box.h"
#include "gui/toolbar_icons.h"
#include "gui/ui/qt_text.h"

namespace tarv::gui {

namespace {

// The frame's own commands, which need no screen.
bool IsFrameCommand(int command) {
  switch (command) {
    case cmd::kExit:
    case cmd::kAbout:
    case cmd::kHelpTopics:
    case cmd::kHelp:
    case cmd::kContextHelp:
      return true;
    default:
      return false;
  }
}

constexpr quint32 kLockMask = 1u << 1;
constexpr quint32 kNumLockMask = 1u << 4;

}  // namespace

LockStates NextLockStates(LockStates previous, int key, bool press, quint32 native_mask) {
  LockStates next{(native_mask & kLockMask) != 0, (native_mask & kNumLockMask) != 0};
  if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock) {
    if (!press) return previous;
    if (key == Qt::Key_CapsLock) next.caps = !next.caps;
    if (key == Qt::Key_NumLock) next.num = !next.num;
  }
  return next;
}

CMainFrame::CMainFrame(CTARV1Doc& doc, Prompter& prompter, ScreenRegistry screens, QWidget* parent)
    : QMainWindow(parent), doc_(doc), prompter_(prompter), screens_(std::move(screens)) {
  view_ = new QWidget(this);
  view_->setObjectName(QStringLiteral("CTARV1View"));
  view_->setMouseTracking(true);
  view_->setWhatsThis(QStringLiteral(
      "Изберете задача от менюто или от лентата с бутони. Текущият осигурител е показан в "
      "заглавието на прозореца."));
  setCentralWidget(view_);

  BuildMenu();
  BuildToolbar();
  BuildStatusBar();

  // F1 opens the help page, Shift+F1 the click-for-help mode.
  auto* help = new QAction(this);
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this, [this] { RunCommand(cmd::kHelp); });
  addAction(help);
  auto* context_help = new QAction(this);
  context_help->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
  connect(context_help, &QAction::triggered, this, [this] { RunCommand(cmd::kContextHelp); });
  addAction(context_help);

  // Mouse moves over the toolbar and the client area drive the message pane; key events of
  // any window drive the lock panes.
  qApp->installEventFilter(this);
  resize(900, 600);
  setWindowTitle(Q(doc_.Title()));
  RefreshCommands();
}

void CMainFrame::BuildMenu() {
  for (const MenuPopup& popup : MainMenu()) {
    QMenu* menu = menuBar()->addMenu(Q(popup.title));
    for (const MenuItem& item : popup.items) {
      if (item.IsSeparator()) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(Q(item.text));
      action->setData(item.command);
      const int command = item.command;
      connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
      menu_actions_.emplace_back(command, action);
    }
    // The rules read the database; the state is fresh whenever a popup opens.
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::RefreshCommands);
  }
}

void CMainFrame::BuildToolbar() {
  toolbar_ = addToolBar(QStringLiteral("Бутони"));
  toolbar_->setObjectName(QStringLiteral("CNewToolBar"));
  toolbar_->setMovable(false);
  toolbar_->setIconSize(QSize(24, 24));
  toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
  const auto& table = MainToolbar();
  for (size_t i = 0; i < table.size(); ++i) {
    const ToolbarSlot& slot = table[i];
    if (slot.IsSeparator()) {
      slot_actions_[i] = toolbar_->addSeparator();
      continue;
    }
    const QString description = Q(slot.description);
    QAction* action = toolbar_->addAction(ToolbarIcon(slot.command), description);
    action->setToolTip(description);
    action->setWhatsThis(description);
    action->setData(slot.command);
    const int command = slot.command;
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    slot_actions_[i] = action;
    if (QWidget* button = toolbar_->widgetForAction(action)) button->setMouseTracking(true);
  }
  toolbar_->setMouseTracking(true);
}

void CMainFrame::BuildStatusBar() {
  // Message pane, then the Caps Lock and Num Lock panes.
  caps_ = new QLabel(this);
  num_ = new QLabel(this);
  for (QLabel* pane : {caps_, num_}) {
    pane->setAlignment(Qt::AlignCenter);
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("CAP")) + 12);
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    statusBar()->addPermanentWidget(pane);
  }
}

bool CMainFrame::HasScreen(int command) const {
  const int c = CanonicalCommand(command);
  return IsFrameCommand(c) || screens_.count(c) != 0;
}

QAction* CMainFrame::MenuAction(int command) const {
  for (const auto& [c, action] : menu_actions_) {
    if (c == command) return action;
  }
  return nullptr;
}

QString CMainFrame::MessageText() const { return statusBar()->currentMessage(); }

QString CMainFrame::SlotStatusText(size_t slot) const {
  const ToolbarSlot& s = MainToolbar().at(slot);
  if (s.IsSeparator()) return {};
  return HasScreen(s.command) ? Q(s.description) : QString::fromUtf8(kPendingStatusText);
}

void CMainFrame::RefreshCommands() {
  const CommandStates states = doc_.Commands();
  for (const auto& [command, action] : menu_actions_) {
    const bool built = HasScreen(command);
    action->setEnabled(built && states.Enabled(command));
    action->setStatusTip(built ? QString() : QString::fromUtf8(kPendingStatusText));
  }
  const auto& table = MainToolbar();
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].IsSeparator()) continue;
    slot_actions_[i]->setEnabled(HasScreen(table[i].command) && states.Enabled(table[i].command));
  }
}

bool CMainFrame::ReloadCurrentEmployer(bool report_failure) {
  try {
    doc_.ReloadCurrentEmployer();
  } catch (const DbError& e) {
    if (report_failure) prompter_.Error(e.ShownText(), kMainCaption);
    return false;
  }
  setWindowTitle(Q(doc_.Title()));
  return true;
}

void CMainFrame::RunCommand(int command) {
  const int c = CanonicalCommand(command);
  // A click that arrives after the state changed is checked again here.
  if (!HasScreen(c) || !doc_.CommandEnabled(c)) return;
  switch (c) {
    case cmd::kExit:
      close();
      return;
    case cmd::kAbout:
      ShowAbout();
      return;
    case cmd::kHelpTopics:
    case cmd::kHelp:
      OpenHelp();
      return;
    case cmd::kContextHelp:
      QWhatsThis::enterWhatsThisMode();
      return;
    default:
      break;
  }
  try {
    screens_.at(c)(*this);
  } catch (const DbError& e) {
    // Screens report their own failures; this keeps an unreported one from ending the run.
    prompter_.Error(e.ShownText(), kMainCaption);
  }
  // The employer screens change LAST; the chooser reports a failure to read it back.
  ReloadCurrentEmployer(c == cmd::kChooseEmployer);
  RefreshCommands();
}

void CMainFrame::PostCommand(int command) {
  QTimer::singleShot(0, this, [this, command] { RunCommand(command); });
}

void CMainFrame::PostInstallationNotice() {
  QTimer::singleShot(
      0, this, [this] { prompter_.Message(kOutdatedMessage, kMainCaption, MessageIcon::kError); });
}

void CMainFrame::ShowAbout() {
  CAboutDlg about(doc_.AboutText(), this);
  about.exec();
}

void CMainFrame::OpenHelp() {
  const std::string path = ResourcePath("help/index.html");
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    prompter_.Error("Липсва файлът с помощта " + path, kMainCaption);
    return;
  }
  prompter_.OpenForUser(path);
}

void CMainFrame::ShowSlotUnder(const QPoint& toolbar_pos) {
  for (size_t i = 0; i < slot_actions_.size(); ++i) {
    if (!toolbar_->actionGeometry(slot_actions_[i]).contains(toolbar_pos)) continue;
    // Over a separator the previous text stays.
    if (!MainToolbar()[i].IsSeparator()) statusBar()->showMessage(SlotStatusText(i));
    return;
  }
}

void CMainFrame::UpdateLockPanes(int key, bool press, quint32 native_mask) {
  locks_ = NextLockStates(locks_, key, press, native_mask);
  caps_->setText(locks_.caps ? QStringLiteral("CAP") : QString());
  num_->setText(locks_.num ? QStringLiteral("NUM") : QString());
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (!key->isAutoRepeat()) {
        UpdateLockPanes(key->key(), event->type() == QEvent::KeyPress, key->nativeModifiers());
      }
      break;
    }
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (auto* menu = qobject_cast<QMenu*>(watched); menu && menu->parentWidget() == menuBar()) {
        // Qt gives a disabled item no status text of its own; a pending one still says so.
        const QAction* action = menu->actionAt(mouse->position().toPoint());
        if (action && !action->isSeparator() && !action->isEnabled()) {
          statusBar()->showMessage(action->statusTip());
        }
      } else if (watched == view_) {
        statusBar()->clearMessage();
      } else if (auto* w = qobject_cast<QWidget*>(watched);
                 w && (w == toolbar_ || w->parentWidget() == toolbar_)) {
        ShowSlotUnder(w->mapTo(toolbar_, mouse->position().toPoint()));
      }
      break;
    }
    case QEvent::Leave:
      if (watched == toolbar_) statusBar()->clearMessage();
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace tarv::gui
