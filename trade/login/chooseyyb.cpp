/*
 * Shows a list of branch names and narrows it while the user types. The constructor builds the
 * widgets, loads the names and short names, then routes the events of the field and the list
 * through eventFilter(). That function starts the filtering, moves the selection and triggers the
 * button, whose slot sends the chosen name to the owner.
 */
#include "trade/login/chooseyyb.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QTextStream>
#include <QtDebug>

#include "common/dialogs/message_box.h"
#include "trade/login/yyb_file.h"
#include "common/platform/file_kind.h"

void Ui_Chooseyyb::setupUi(QDialog* dialog) {
  dialog->setObjectName(QStringLiteral("Chooseyyb"));
  dialog->resize(332, 260);
  verticalLayout_2 = new QVBoxLayout(dialog);
  verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
  verticalLayout_2->setSpacing(6);
  verticalLayout_2->setContentsMargins(11, 11, 11, 11);
  verticalLayout = new QVBoxLayout();
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setSpacing(6);
  lineEdit = new QLineEdit(dialog);
  lineEdit->setObjectName(QStringLiteral("lineEdit"));
  lineEdit->setMinimumHeight(25);
  verticalLayout->addWidget(lineEdit);
  listWidget = new QListWidget(dialog);
  listWidget->setObjectName(QStringLiteral("listWidget"));
  verticalLayout->addWidget(listWidget);
  verticalLayout_2->addLayout(verticalLayout);
  horizontalLayout = new QHBoxLayout();
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  horizontalLayout->setSpacing(6);
  // The expanding spacer takes the free width and so pushes the button to the right edge.
  horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  pushButton = new QPushButton(dialog);
  pushButton->setObjectName(QStringLiteral("pushButton"));
  horizontalLayout->addWidget(pushButton);
  verticalLayout_2->addLayout(horizontalLayout);
  retranslateUi(dialog);
}

void Ui_Chooseyyb::retranslateUi(QDialog* dialog) {
  dialog->setWindowTitle(QCoreApplication::translate("Chooseyyb", "营业部"));
  pushButton->setText(QCoreApplication::translate("Chooseyyb", "确定"));
}

Chooseyyb::Chooseyyb(QWidget* parent) : QDialog(parent) {
  ui.setupUi(this);
  setWindowFlags(windowFlags() | Qt::Tool);
  setAttribute(Qt::WA_AlwaysStackOnTop);
  ui.lineEdit->setFocus();
  setWindowModality(Qt::WindowModal);
  m_shortNames.clear();
  m_names.clear();
  // Set before the event filter is installed, so that the first event of the field does not look
  // like a text change.
  m_lastFilter = ui.lineEdit->text();
  readConfigFile();
  ui.lineEdit->installEventFilter(this);
  ui.listWidget->installEventFilter(this);
  connect(ui.listWidget, &QListWidget::itemDoubleClicked, this, &Chooseyyb::slot_clickSave);
  connect(ui.pushButton, &QPushButton::clicked, this, &Chooseyyb::slot_clickSave);
  moveFocusToFirst();
}

Chooseyyb::~Chooseyyb() {
  qDebug("Chooseyyb 析构");
  // The child widgets are deleted later, by the QWidget base, when the members of this class are
  // already gone; events they get until then must not come here.
  ui.lineEdit->removeEventFilter(this);
  ui.listWidget->removeEventFilter(this);
}

void Chooseyyb::readConfigFile() {
  const QString path = zocore::yybFileToRead(QStringLiteral("mv_yyb.ini"));
  if (path.isEmpty()) {
    zocore::showMissingYybFile(this, "Chooseyyb");
    return;
  }
  QFile file(path);
  if (!orvex::platform::openPlainFile(file, QIODevice::ReadOnly | QIODevice::Text, "branch list")) {
    qDebug("open file failed");
    return;
  }
  QTextStream in(&file);
  // Must come before the first read, as the stream would otherwise decode with the system locale.
  in.setCodec("UTF-8");
  QString last;
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (line.isEmpty()) continue;
    const QStringList parts = line.split(QLatin1Char('='));
    // A line without '=' splits into one part, so the loop skips it.
    for (int i = 1; i < parts.size(); ++i) {
      if (parts.at(0) == QLatin1String("yyb_name")) {
        ui.listWidget->addItem(parts.at(1));
        m_names << parts.at(1);
        last = parts.at(1);
      } else if (parts.at(0) == QLatin1String("yyb_shortname")) {
        // A short name belongs to the nearest yyb_name line above it, so the order of lines in the
        // file matters. A repeated short name keeps the branch read last.
        m_shortNames.insert(parts.at(1), last);
      }
    }
  }
}

void Chooseyyb::moveFocusToFirst() {
  if (ui.listWidget->count() > 0) ui.listWidget->setCurrentRow(0);
}

// Empty text fails the letters pattern and is contained in every name, so it brings the full list
// back in file order. Typed letters are upper-cased, so "ab" finds the short name "XABY"; those
// rows come in the order of the sorted short names.
void Chooseyyb::filter(const QString& text) {
  static const QRegularExpression letters(QStringLiteral("^[A-Za-z]+$"));
  QStringList rows;
  if (letters.match(text).hasMatch()) {
    const QString upper = text.toUpper();
    for (auto it = m_shortNames.constBegin(); it != m_shortNames.constEnd(); ++it)
      if (it.key().contains(upper, Qt::CaseSensitive)) rows << it.value();
  } else {
    for (const QString& name : m_names)
      if (name.contains(text, Qt::CaseSensitive)) rows << name;
  }
  ui.listWidget->clear();
  ui.listWidget->addItems(rows);
  moveFocusToFirst();
}

void Chooseyyb::step(int delta) {
  const int count = ui.listWidget->count();
  if (count == 0) return;
  const int row = ui.listWidget->currentRow();
  if (row < 0) {
    ui.listWidget->setCurrentRow(delta > 0 ? 0 : count - 1);
    return;
  }
  // Adding count keeps the left side of % from going negative: with 5 rows, up from row 0 gives (0
  // - 1 + 5) % 5 = 4, and down from row 4 gives 10 % 5 = 0.
  ui.listWidget->setCurrentRow((row + delta + count) % count);
}

bool Chooseyyb::eventFilter(QObject* watched, QEvent* event) {
  // A key press arrives here before the field has handled it, so the new text is noticed on a
  // later event, such as the key release. That event is consumed. m_lastFilter is updated first,
  // so events raised during filtering do not start it again.
  if (watched == ui.lineEdit && ui.lineEdit->text() != m_lastFilter) {
    m_lastFilter = ui.lineEdit->text();
    filter(m_lastFilter);
    return true;
  }
  if ((watched == ui.lineEdit || watched == ui.listWidget) && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // Raising the button's own signal sends Return and a mouse click down the same path to
        // slot_clickSave().
        emit ui.pushButton->clicked();
        return true;
      case Qt::Key_Down:
        step(1);
        return true;
      case Qt::Key_Up:
        step(-1);
        return true;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void Chooseyyb::slot_clickSave() {
  int row = ui.listWidget->currentRow();
  if (row < 0) row = 0;
  if (ui.listWidget->count() == 0) {
    CMessageBox::message(this, QMessageBox::Information, tr("你没有选择营业部,\n请重新选择!"), tr("提示"),
                         QMessageBox::Ok);
    // Clearing the field also undoes the search: its next event sees the changed text and lists
    // all names again.
    ui.lineEdit->clear();
    return;
  }
  emit sig_sendToParent(ui.listWidget->item(row)->text());
}
