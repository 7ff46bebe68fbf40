/*
 * Builds a small order form at fixed positions and mirrors its fields into plain members. Each
 * edit's textChanged signal runs a handler that parses the text into the matching value, so the
 * getters never read the widgets. The stepper writes to the quantity field and leaves the parsing
 * to that same path. The radio buttons report through clicked, which fires for user action only,
 * so code that checks a button must also set m_bStop. Price rules that the validators cannot
 * express are tested when the owner calls the Check methods.
 */
#include "quote/strategy/set_fb_dlg.h"

#include <QFont>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include "quote/services/edit_ex.h"

namespace Orvex {

namespace {

constexpr int kMaxLength = 12;
constexpr int kStepperRange = 10000;
// The quantity change for one move of the stepper.
constexpr int kBatch = 100;

QLabel* label(QWidget* form, const char* name, const QRect& geometry) {
  auto* l = new QLabel(form);
  l->setObjectName(QLatin1String(name));
  l->setGeometry(geometry);
  return l;
}

CEditEx* edit(QWidget* form, const char* name, const QRect& geometry) {
  auto* e = new CEditEx(form);
  e->setObjectName(QLatin1String(name));
  e->setGeometry(geometry);
  return e;
}

// Text that is empty or does not parse, such as a lone point, counts as 0.
float toFloat(const QString& text) {
  bool ok = false;
  const float v = text.toFloat(&ok);
  return ok ? v : 0.0f;
}

}  // namespace

void Ui_CSetFbDlg::setupUi(QWidget* form) {
  if (form->objectName().isEmpty())
    form->setObjectName(QStringLiteral("CSetFbDlg"));
  form->resize(296, 110);
  // The design size holds the texts at 12 pixels, CJK fonts included; a
  // skin's larger text size would cut them.
  QFont font = form->font();
  font.setPixelSize(12);
  form->setFont(font);
  form->setStyleSheet(QStringLiteral("QLabel, QRadioButton, QLineEdit { font-size: 12px; }"));
  m_labelTrendCond = label(form, "m_labelTrendCond", QRect(2, 2, 111, 21));
  m_labelResult = label(form, "m_labelResult", QRect(2, 32, 31, 21));
  m_labelStart = label(form, "m_labelStart", QRect(190, 2, 101, 21));
  m_labelXpsc13 = label(form, "m_labelXpsc13", QRect(260, 33, 21, 16));
  m_editBasePrice = edit(form, "m_editBasePrice", QRect(115, 3, 71, 20));
  m_editSingleNum = edit(form, "m_editSingleNum", QRect(170, 33, 70, 20));
  m_spinPrice = new QSpinBox(form);
  m_spinPrice->setObjectName(QStringLiteral("m_spinPrice"));
  m_spinPrice->setGeometry(QRect(241, 33, 16, 20));
  // Using the stepper leaves the keyboard focus in the field being edited.
  m_spinPrice->setFocusPolicy(Qt::NoFocus);
  m_editFBPrice = edit(form, "m_editFBPrice", QRect(40, 33, 71, 20));
  m_labelAction = label(form, "m_labelAction", QRect(120, 32, 51, 21));
  m_labelDisName_3 = label(form, "m_labelDisName_3", QRect(245, 60, 31, 21));
  m_editEndPrice = edit(form, "m_editEndPrice", QRect(170, 61, 71, 20));
  m_labelPriceCond = label(form, "m_labelPriceCond", QRect(0, 60, 171, 21));
  m_radioButtonStart = new QRadioButton(form);
  m_radioButtonStart->setObjectName(QStringLiteral("m_radioButtonStart"));
  m_radioButtonStart->setGeometry(QRect(0, 90, 151, 16));
  m_radioButtonStop = new QRadioButton(form);
  m_radioButtonStop->setObjectName(QStringLiteral("m_radioButtonStop"));
  m_radioButtonStop->setGeometry(QRect(160, 90, 91, 16));
  // Matches the initial m_bStop, which this call does not set.
  m_radioButtonStop->setChecked(true);
  QWidget::setTabOrder(m_editBasePrice, m_editFBPrice);
  QWidget::setTabOrder(m_editFBPrice, m_editSingleNum);
  QWidget::setTabOrder(m_editSingleNum, m_spinPrice);
  QWidget::setTabOrder(m_spinPrice, m_editEndPrice);
  QWidget::setTabOrder(m_editEndPrice, m_radioButtonStart);
  QWidget::setTabOrder(m_radioButtonStart, m_radioButtonStop);
  retranslateUi(form);
}

void Ui_CSetFbDlg::retranslateUi(QWidget* form) {
  form->setWindowTitle(CSetFbDlg::tr("CSetFbDlg"));
  m_labelTrendCond->setText(CSetFbDlg::tr("当股价向下穿越"));
  m_labelResult->setText(CSetFbDlg::tr("每跌"));
  m_labelStart->setText(CSetFbDlg::tr("元时开始买入"));
  m_labelXpsc13->setText(CSetFbDlg::tr("股"));
  m_labelAction->setText(CSetFbDlg::tr("元买入"));
  m_labelDisName_3->setText(CSetFbDlg::tr("元时"));
  m_labelPriceCond->setText(CSetFbDlg::tr("当股价向上反弹超过起始"));
  m_radioButtonStart->setText(CSetFbDlg::tr("买入全部剩余数量"));
  m_radioButtonStop->setText(CSetFbDlg::tr("停止买入"));
}

CSetFbDlg::CSetFbDlg(QWidget* parent) : QWidget(parent) {
  ui.setupUi(this);
  setPriceValidator(ui.m_editBasePrice);
  setPriceValidator(ui.m_editFBPrice);
  setPriceValidator(ui.m_editEndPrice);
  setVolumeValidator(ui.m_editSingleNum);
  // The stepper's number is never shown as a quantity; only its direction counts. The range
  // reaches below zero because Qt's default minimum of 0 would block the first step down.
  ui.m_spinPrice->setRange(-kStepperRange, kStepperRange);
  connect(ui.m_editBasePrice, &QLineEdit::textChanged, this, &CSetFbDlg::onChangeBasePrice);
  connect(ui.m_editFBPrice, &QLineEdit::textChanged, this, &CSetFbDlg::onChangeFBPrice);
  connect(ui.m_editSingleNum, &QLineEdit::textChanged, this, &CSetFbDlg::onChangeSingleNum);
  connect(ui.m_editEndPrice, &QLineEdit::textChanged, this, &CSetFbDlg::onChangeEndPrice);
  connect(ui.m_radioButtonStart, &QRadioButton::clicked, this, &CSetFbDlg::onCheckStart);
  connect(ui.m_radioButtonStop, &QRadioButton::clicked, this, &CSetFbDlg::onCheckStop);
  // valueChanged is overloaded in Qt 5, so the int version has to be named.
  connect(ui.m_spinPrice, QOverload<int>::of(&QSpinBox::valueChanged), this, &CSetFbDlg::onChangeSpinPrice);
}

CSetFbDlg::~CSetFbDlg() = default;

void CSetFbDlg::setVolumeValidator(CEditEx* edit) {
  if (!edit)
    return;
  // The edit owns the validator and deletes it with itself.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]+$")), edit));
  edit->setMaxLength(kMaxLength);
}

void CSetFbDlg::setPriceValidator(CEditEx* edit) {
  if (!edit)
    return;
  // The pattern also matches an empty text and any number of decimals, since the field must stay
  // editable while typing; checkPrice handles those two cases.
  edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]*\\.?[0-9]*$")), edit));
  edit->setMaxLength(kMaxLength);
}

// The two flags are independent: falling selects the direction words, buying the trade words,
// giving four wordings of the form.
void CSetFbDlg::UpdateControl(bool falling, bool buying) {
  ui.m_labelTrendCond->setText(falling ? tr("当股价向下穿越") : tr("当股价向上穿越"));
  ui.m_labelResult->setText(falling ? tr("每跌") : tr("每涨"));
  ui.m_labelPriceCond->setText(falling ? tr("当股价向上反弹大于起始") : tr("当股价向下回落小于起始"));
  ui.m_labelStart->setText(buying ? tr("元时开始买入") : tr("元时开始卖出"));
  ui.m_labelAction->setText(buying ? tr("元买入") : tr("元卖出"));
  ui.m_radioButtonStart->setText(buying ? tr("买入全部剩余数量") : tr("卖出全部剩余数量"));
  ui.m_radioButtonStop->setText(buying ? tr("停止买入") : tr("停止卖出"));
}

void CSetFbDlg::ClearInput() {
  ui.m_editBasePrice->clear();
  ui.m_editFBPrice->clear();
  ui.m_editSingleNum->clear();
  ui.m_editEndPrice->clear();
  // setChecked does not emit clicked, so m_bStop is set by hand below. The numbers need no such
  // step: clearing a filled edit emits textChanged, and its handler stores 0.
  ui.m_radioButtonStop->setChecked(true);
  m_bStop = true;
}

QString CSetFbDlg::checkPrice(const CEditEx* edit) const {
  const QString text = edit->text();
  if (text.isEmpty())
    return tr("价格不能为空");
  const QStringList parts = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
  // Empty parts are kept, so parts[1] is the decimals even for ".5". "12.34" passes, while
  // "12.345" has three decimals and is refused, as is "12.340".
  if (parts.size() >= 2 && parts[1].size() >= 3)
    return tr("价格必须为0.01的整数倍!");
  return QString();
}

QString CSetFbDlg::CheckBasePrice() const { return checkPrice(ui.m_editBasePrice); }
QString CSetFbDlg::CheckFBPrice() const { return checkPrice(ui.m_editFBPrice); }
QString CSetFbDlg::CheckTerminPrice() const { return checkPrice(ui.m_editEndPrice); }

void CSetFbDlg::onChangeBasePrice(const QString& text) { m_fBasePrice = toFloat(text); }
void CSetFbDlg::onChangeFBPrice(const QString& text) { m_fFBPrice = toFloat(text); }
void CSetFbDlg::onChangeEndPrice(const QString& text) { m_fEndPrice = toFloat(text); }

void CSetFbDlg::onChangeSingleNum(const QString& text) {
  bool ok = false;
  const int v = text.toInt(&ok, 10);
  // The field takes 12 digits, more than an int holds; a number beyond the int range fails to
  // parse and counts as 0.
  m_nSingleNum = ok ? v : 0;
}

void CSetFbDlg::onCheckStart(bool) { m_bStop = false; }
void CSetFbDlg::onCheckStop(bool) { m_bStop = true; }

void CSetFbDlg::onChangeSpinPrice(int value) {
  int q = m_nSingleNum;
  if (q != 0) {
    // Only the direction against the last stepper value matters, not the distance. With 300 in the
    // field, a move from 0 to 1 gives 400 and the move back to 0 gives 300.
    q += m_nLastSpin < value ? kBatch : -kBatch;
    m_nLastSpin = value;
  } else if (m_nLastSpin < value) {
    // From a quantity of 0 a step up starts at one batch; a step down has nothing to take away and
    // returns below.
    q = kBatch;
    m_nLastSpin = value;
  } else {
    return;
  }
  // m_nSingleNum is not written here; it follows when the field's new text reaches
  // onChangeSingleNum.
  ui.m_editSingleNum->SetValue(q);
}

}  // namespace Orvex
