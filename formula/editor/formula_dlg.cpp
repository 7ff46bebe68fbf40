#include "formula/editor/formula_dlg.h"

#include <QTreeWidgetItem>

#include <string>

#include "formula/compiler/selfface.h"
#include "formula/compiler/text_protection.h"
#include "formula/editor/column_font.h"
#include "formula/editor/formular_global.h"
#include "formula/editor/pass_dlg.h"
#include "formula/editor/text_helpers.h"

CFormulaDlg::CFormulaDlg(QWidget* parent) : QDialog(parent) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  ui.setupUi(this);
  setFixedSize(424, 504);
  ui.ZBTree->setHeaderHidden(true);
  // The codes are padded to line the names up.
  useColumnFont(ui.ZBTree);
  connect(ui.pushButton_OK, &QPushButton::clicked, this, &CFormulaDlg::OnOk);
  connect(ui.pushButton_Cancel, &QPushButton::clicked, this, &CFormulaDlg::OnCancel);
  UpDateTree();
}

CFormulaDlg::~CFormulaDlg() = default;

namespace {

QString rowText(const SelfIndex& rec) {
  return (fromGBK(rec.code, sizeof rec.code) + ':').leftJustified(10) +
         fromGBK(rec.name, sizeof rec.name);
}

}  // namespace

void CFormulaDlg::UpDateTree() {
  ui.ZBTree->clear();
  m_mapSetItem.clear();
  CFormularGlobal& g = CFormularGlobal::Instance();
  const std::map<short, QString> names = g.formularInfo();
  const std::vector<short> sets = g.formularSet();
  ISelfFace* face = g.selfFace();
  for (short set : sets) {
    const auto name = names.find(set);
    auto* setRow = new QTreeWidgetItem(QStringList(name != names.end() ? name->second : QString()));
    setRow->setData(0, Qt::UserRole, int(set));
    m_mapSetItem[set] = setRow;
    ui.ZBTree->addTopLevelItem(setRow);
    if (!face) continue;
    const int count = face->GetSelfNum(set);
    for (int i = 0; i < count; ++i)
      if (const SelfIndex* rec = face->GetIndexInfo(set, i))
        new QTreeWidgetItem(setRow, QStringList(rowText(*rec)));
  }
}

short CFormulaDlg::GetSet() const {
  for (const QTreeWidgetItem* row = ui.ZBTree->currentItem(); row; row = row->parent())
    for (const auto& entry : m_mapSetItem)
      if (entry.second == row) return short(row->data(0, Qt::UserRole).toInt());
  return 0;
}

void CFormulaDlg::OnOk() {
  const QTreeWidgetItem* row = ui.ZBTree->currentItem();
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  if (!row || !face) return;
  const QString text = row->text(0);
  const int colon = text.indexOf(':');
  const QString code = colon < 0 ? text : text.left(colon);
  const SelfIndex* rec = face->GetIt(GetSet(), toGBK(code).constData());
  if (!rec) return;
  if (rec->passwd[0] != '\0') {
    CPassDlg check;
    check.m_strPassword = QByteArray(rec->passwd, int(strnlen(rec->passwd, sizeof rec->passwd)));
    if (check.exec() != QDialog::Accepted) return;
  }
  std::string plain;
  if (rec->source && *rec->source) {
    Base64Decode(rec->source, plain);
    RC5_decrypt(CFormularGlobal::Instance().guid(), plain);
  }
  m_strSource = fromGBK(plain.c_str());
  accept();
}

void CFormulaDlg::OnCancel() { reject(); }
