/*
 * Builds a list chooser and keeps two parallel lists: the caller's texts and, at the same index,
 * the initials spellings of each. The constructor fills both before any typing can be delivered,
 * so search() can index one by the other. Typing rebuilds the visible rows through showRows(), and
 * confirming turns the current row's text back into a position in the full list, whatever the
 * filter left on screen.
 */
#include "trade/login/show_yyb.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QtDebug>

#include "common/dialogs/message_box.h"
#include "trade/login/first_letter.h"

// The widgets take the dialog as parent and are deleted with it; the inner layouts and the spacer
// get their owner only through addLayout and addItem.
void Ui_ShowYYB::setupUi(QDialog* dialog) {
  dialog->setObjectName(QStringLiteral("ShowYYB"));
  dialog->resize(400, 300);
  verticalLayout_2 = new QVBoxLayout(dialog);
  verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
  verticalLayout_2->setSpacing(6);
  verticalLayout_2->setContentsMargins(11, 11, 11, 11);
  verticalLayout = new QVBoxLayout();
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setSpacing(6);
  topbar = new CCaptionBar(dialog);
  topbar->setObjectName(QStringLiteral("topbar"));
  verticalLayout->addWidget(topbar);
  lineEdit = new QLineEdit(dialog);
  lineEdit->setObjectName(QStringLiteral("lineEdit"));
  verticalLayout->addWidget(lineEdit);
  listWidget = new QListWidget(dialog);
  listWidget->setObjectName(QStringLiteral("listWidget"));
  verticalLayout->addWidget(listWidget);
  verticalLayout_2->addLayout(verticalLayout);
  horizontalLayout = new QHBoxLayout();
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  horizontalLayout->setSpacing(0);
  horizontalLayout->setContentsMargins(9, 2, 9, 2);
  horizontalLayout->addItem(new QSpacerItem(30, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  pushButton = new QPushButton(dialog);
  pushButton->setObjectName(QStringLiteral("pushButton"));
  horizontalLayout->addWidget(pushButton);
  verticalLayout_2->addLayout(horizontalLayout);
  // Has to come last, because it writes to pushButton.
  retranslateUi(dialog);
}

void Ui_ShowYYB::retranslateUi(QDialog*) { pushButton->setText(QCoreApplication::translate("ShowYYB", "确定")); }

ShowYYB::ShowYYB(QStringList names, QWidget* parent) : QDialog(parent), m_names(std::move(names)) {
  ui.setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  ui.topbar->setFixedHeight(30);
  setWindowTitle(tr("选择营业部"));
  ui.topbar->setTitle(windowTitle());
  showRows(m_names);
  ui.lineEdit->setPlaceholderText(tr("搜索营业部(中文、首拼搜索)"));
  // Return confirms the highlighted row; without this the first button of
  // the caption bar (its close) would take it.
  ui.pushButton->setDefault(true);
  connect(ui.pushButton, &QPushButton::clicked, this, &ShowYYB::onButtonClick);
  connect(ui.listWidget, &QListWidget::itemDoubleClicked, this, &ShowYYB::onButtonClick);
  connect(ui.lineEdit, &QLineEdit::textChanged, this, &ShowYYB::search);
  // Adds one entry per name, even for a name without any spelling, so that m_initials.at(i) is
  // valid for each index of m_names.
  for (const QString& name : m_names) {
    QStringList spells;
    for (const std::string& spell : ZoUtils::GetFirstLetterSpell(name.toStdWString()))
      spells << QString::fromStdString(spell);
    m_initials << spells;
  }
  qDebug() << "初始化:" << m_initials.size();
}

void ShowYYB::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  centreOnParent(this);
}

void ShowYYB::showRows(const QStringList& rows) {
  ui.listWidget->clear();
  ui.listWidget->addItems(rows);
  // With the first row current, Return confirms the top match straight after typing. An empty
  // result leaves no current row.
  if (!rows.isEmpty()) ui.listWidget->setCurrentRow(0);
}

void ShowYYB::search(const QString& text) {
  static const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fa5}]+"));
  static const QRegularExpression letters(QStringLiteral("[a-zA-Z]+"));
  if (text.isEmpty()) {
    showRows(m_names);
    return;
  }
  QStringList rows;
  // Chinese is tested first, so a mixed text such as 北京a is matched whole here.
  if (chinese.match(text).hasMatch()) {
    // Only the rows shown at this moment.
    for (int i = 0; i < ui.listWidget->count(); ++i) {
      const QString row = ui.listWidget->item(i)->text();
      if (row.contains(text, Qt::CaseInsensitive)) rows << row;
    }
  } else if (letters.match(text).hasMatch()) {
    // Only the typed text is lowered; the match relies on spellings in lower case.
    const QString lower = text.toLower();
    for (int i = 0; i < m_names.size(); ++i) {
      for (const QString& spell : m_initials.at(i)) {
        if (!spell.contains(lower)) continue;
        rows << m_names.at(i);
        // A name with several matching spellings is listed once.
        break;
      }
    }
  } else {
    return;
  }
  showRows(rows);
}

void ShowYYB::onButtonClick() {
  const QListWidgetItem* item = ui.listWidget->currentItem();
  if (!item) return;
  // Looks in the full list, as the row number counts filtered rows only: if just the third name is
  // left, its row is 0 but m_selected becomes 2.
  m_selected = m_names.indexOf(item->text());
  qDebug() << "选中的营业部:" << item->text();
  accept();
}
