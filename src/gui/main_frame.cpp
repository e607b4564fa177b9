/*
 * Builds the main window from the menu and toolbar tables, with a start page and the status panes.
 * Every menu item, toolbar button and first-step button ends in RunCommand, which checks the
 * command again, runs a frame command itself or calls the registered screen, then reloads the
 * current employer and refreshes the enabled states. RefreshCommands runs at construction, before
 * each menu popup opens and after each command. One application-wide event filter feeds the status
 * message from mouse moves and the lock panes from key events.
 */
#include "gui/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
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

// The first steps of the start page, in the order they are taken.
struct FirstStep {
  int command;
  const char* text;
};
// The help step runs kHelpTopics, a frame command, so it needs no registered screen.
constexpr FirstStep kFirstSteps[] = {
    {cmd::kChooseEmployer, "1. Избор или добавяне на осигурител"},
    {cmd::kInputD1, "2. Нова декларация Обр.1"},
    {cmd::kListD1, "3. Въведени декларации Обр.1"},
    {cmd::kExportD1, "4. Файл за подаване Обр.1"},
    {cmd::kCheckD1, "5. Проверка на файл Обр.1"},
    {cmd::kHelpTopics, "Помощ"},
};

constexpr quint32 kLockMask = 1u << 1;
constexpr quint32 kNumLockMask = 1u << 4;

}  // namespace

// Both states are read from the mask for every key, and previous is ignored except on a lock-key
// release. For example, with Caps Lock off the mask has no Lock bit, so a Caps Lock press gives
// caps = true. Its release keeps that value. Any later key then reads the bit straight from the
// mask.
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
  // Mouse tracking lets moves reach the filter without a pressed button, so the client area can
  // clear the message.
  view_->setMouseTracking(true);
  view_->setWhatsThis(QStringLiteral(
      "Изберете задача от менюто, от лентата с бутони или от първите стъпки. Текущият "
      "осигурител е показан в заглавието на прозореца и тук."));
  setCentralWidget(view_);
  // The start page is built before ShowCurrentEmployer, which writes into employer_line_.
  // RefreshCommands needs the menu, toolbar and step entries that the builders fill.
  BuildStartPage();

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
  ShowCurrentEmployer();
  RefreshCommands();
}

void CMainFrame::BuildStartPage() {
  view_->setAutoFillBackground(true);
  view_->setBackgroundRole(QPalette::Base);
  auto* column = new QWidget(view_);
  column->setMaximumWidth(460);
  auto* layout = new QVBoxLayout(column);
  layout->setSpacing(8);

  auto* heading = new QLabel(QStringLiteral("Текущ осигурител"), column);
  QFont heading_font = heading->font();
  heading_font.setBold(true);
  heading->setFont(heading_font);
  layout->addWidget(heading);
  employer_line_ = new QLabel(column);
  employer_line_->setObjectName(QStringLiteral("currentEmployer"));
  employer_line_->setWordWrap(true);
  employer_line_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(employer_line_);

  layout->addSpacing(12);
  auto* steps = new QLabel(QStringLiteral("Първи стъпки"), column);
  steps->setFont(heading_font);
  layout->addWidget(steps);
  for (const FirstStep& step : kFirstSteps) {
    auto* button = new QPushButton(QString::fromUtf8(step.text), column);
    // Each step button is named by its command number.
    button->setObjectName(QStringLiteral("step%1").arg(step.command));
    button->setStyleSheet(QStringLiteral("text-align: left; padding: 6px 12px;"));
    const int command = step.command;
    connect(button, &QPushButton::clicked, this, [this, command] { RunCommand(command); });
    layout->addWidget(button);
    // RefreshCommands enables these buttons by the same rules as the menu, and StepButton finds
    // them.
    step_buttons_.emplace_back(command, button);
  }

  auto* outer = new QHBoxLayout(view_);
  outer->addStretch(1);
  auto* middle = new QVBoxLayout;
  middle->addStretch(1);
  middle->addWidget(column);
  middle->addStretch(2);
  // The column is centred with horizontal stretches of 1:3:1 and vertical ones of 1:2, which keeps
  // it above the middle.
  outer->addLayout(middle, 3);
  outer->addStretch(1);
}

void CMainFrame::ShowCurrentEmployer() {
  const auto& employer = doc_.CurrentEmployer();
  // An empty EIK is taken to mean that no employer is chosen.
  if (employer.EIK.empty()) {
    employer_line_->setText(QStringLiteral(
        "Няма избран осигурител. Започнете с „Избор или добавяне на осигурител“; командите "
        "за декларации се включват след избора."));
  } else {
    const QString name = Q(employer.NAME);
    // A name "N" with EIK "E" shows as "N, ЕИК E"; an empty name shows only "ЕИК E".
    employer_line_->setText((name.isEmpty() ? QString() : name + QStringLiteral(", ")) +
                            QStringLiteral("ЕИК ") + Q(employer.EIK));
  }
}

// Linear search; the first match wins, and nullptr comes back when the command has no step.
QPushButton* CMainFrame::StepButton(int command) const {
  for (const auto& [c, button] : step_buttons_) {
    if (c == command) return button;
  }
  return nullptr;
}

void CMainFrame::BuildMenu() {
  for (const MenuPopup& popup : MainMenu()) {
    QMenu* menu = menuBar()->addMenu(Q(popup.title));
    for (const MenuItem& item : popup.items) {
      // Separators get no action and no entry in menu_actions_.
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
  // slot_actions_ is indexed like the toolbar table and holds kToolbarSlots entries, so the table
  // must not be longer. Separators are stored too, so that ShowSlotUnder can hit-test them.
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
    // Tool buttons are separate widgets, and they need tracking of their own for their moves to
    // reach the filter.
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
    // The width leaves room for "CAP" plus 12 pixels, so a pane does not resize when its text
    // appears or clears.
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("CAP")) + 12);
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    statusBar()->addPermanentWidget(pane);
  }
}

bool CMainFrame::HasScreen(int command) const {
  // Commands are compared in canonical form; frame commands always count as available.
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
  // at() throws for a slot outside the table.
  const ToolbarSlot& s = MainToolbar().at(slot);
  if (s.IsSeparator()) return {};
  return HasScreen(s.command) ? Q(s.description) : QString::fromUtf8(kPendingStatusText);
}

void CMainFrame::RefreshCommands() {
  // The rules are read once per refresh. An item is enabled only when its screen exists and its
  // rule allows it, and only unbuilt items get the pending status tip.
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
  for (const auto& [command, button] : step_buttons_) {
    button->setEnabled(HasScreen(command) && states.Enabled(command));
  }
}

bool CMainFrame::ReloadCurrentEmployer(bool report_failure) {
  // On a DbError the title and the start page keep their previous text, and false is returned.
  try {
    doc_.ReloadCurrentEmployer();
  } catch (const DbError& e) {
    if (report_failure) prompter_.Error(e.ShownText(), kMainCaption);
    return false;
  }
  setWindowTitle(Q(doc_.Title()));
  ShowCurrentEmployer();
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
    // HasScreen has already ensured an entry for every command that is not a frame command. Only
    // DbError is caught here.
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
  // A zero-delay timer runs the command from the event loop, after the current command has
  // returned.
  QTimer::singleShot(0, this, [this, command] { RunCommand(command); });
}

void CMainFrame::PostInstallationNotice() {
  // The zero-delay timer defers the message until the event loop runs, which is after the frame
  // has been shown.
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
  // The error_code overload does not throw; a check that fails counts as a missing file.
  if (!std::filesystem::exists(path, ec)) {
    prompter_.Error("Липсва файлът с помощта " + path, kMainCaption);
    return;
  }
  prompter_.OpenForUser(path);
}

void CMainFrame::ShowSlotUnder(const QPoint& toolbar_pos) {
  // The first action whose geometry holds the point decides; a point outside every slot leaves the
  // message as it was.
  for (size_t i = 0; i < slot_actions_.size(); ++i) {
    if (!toolbar_->actionGeometry(slot_actions_[i]).contains(toolbar_pos)) continue;
    // Over a separator the previous text stays.
    if (!MainToolbar()[i].IsSeparator()) statusBar()->showMessage(SlotStatusText(i));
    return;
  }
}

void CMainFrame::UpdateLockPanes(int key, bool press, quint32 native_mask) {
  locks_ = NextLockStates(locks_, key, press, native_mask);
  // A pane shows its text only while its lock is on, and is blank otherwise.
  caps_->setText(locks_.caps ? QStringLiteral("CAP") : QString());
  num_->setText(locks_.num ? QStringLiteral("NUM") : QString());
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Auto-repeats are skipped, so holding a lock key counts as one press.
      if (!key->isAutoRepeat()) {
        UpdateLockPanes(key->key(), event->type() == QEvent::KeyPress, key->nativeModifiers());
      }
      break;
    }
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // Only popups whose parent is the menu bar are handled here.
      if (auto* menu = qobject_cast<QMenu*>(watched); menu && menu->parentWidget() == menuBar()) {
        // Qt gives a disabled item no status text of its own; a pending one still says so.
        const QAction* action = menu->actionAt(mouse->position().toPoint());
        if (action && !action->isSeparator() && !action->isEnabled()) {
          statusBar()->showMessage(action->statusTip());
        }
      } else if (auto* w = qobject_cast<QWidget*>(watched);
                 w && (w == view_ || view_->isAncestorOf(w))) {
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
  // The filter only watches; each event is passed on with the base class's answer.
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace tarv::gui
