#include "formula/editor/go_to_row.h"

#include <QIntValidator>
#include <QMessageBox>

#include "common/dialogs/message_box.h"

CGoToRow::CGoToRow(QWidget* parent) : QDialog(parent) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  ui.setupUi(this);
  connect(ui.pushButton_OK, &QPushButton::clicked, this, &CGoToRow::OnOk);
}

CGoToRow::~CGoToRow() = default;

void CGoToRow::Init() {
  ui.label->setText(tr("输入行号(%1 - %2):").arg(m_nMinRow).arg(m_nMaxRow));
  ui.lineEdit->setValidator(new QIntValidator(m_nMinRow, m_nMaxRow, this));
  ui.lineEdit->setText(QString::number(m_nCurRow));
}

void CGoToRow::OnOk() {
  const int n = ui.lineEdit->text().toInt();
  if (n > 0 && n >= m_nMinRow && n <= m_nMaxRow) {
    m_nRow = n;
    accept();
    return;
  }
  CMessageBox::message(this, QMessageBox::Information,
                       tr("请输入一个 %1 到 %2 的整数。").arg(m_nMinRow).arg(m_nMaxRow), tr("提示"),
                       QMessageBox::Ok);
}
