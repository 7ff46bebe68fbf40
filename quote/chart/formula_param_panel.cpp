// The formula parameter panel and the chart object's parameter dialog.
#include "quote/chart/formula_param_panel.h"

#include <QFrame>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <vector>

#include "common/controls/caption_bar.h"
#include "formula/compiler/formula_records.h"
#include "formula/compiler/selfface.h"
#include "formula/kernel/calc_kernel.h"
#include "formula/kernel/engine_c_api.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/text_codec.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Edits the parameters of the formula loaded in a borrowed kernel, with spin boxes that work
// directly on the kernel's records. SetStatus merges the saved values into the records, fills the
// boxes, stores the result and emits dynChangeZbParam. A later box change goes through
// OnChangeParam into the record, the store and the same signal, while painting places names and
// boxes for the scrolled row. The dialog wraps one panel, passes its signal on and can reset the
// records to their defaults. The kernel has to be set before SetStatus or Init.
constexpr int kSlots = 50;
constexpr int kPageRowHeight = 26;  // rows per page: panel height / this
constexpr int kSpinRowPitch = 28;
constexpr int kScrollWidth = 8;
constexpr int kMinColumn = 8;
// Values closer than this count as unchanged, so they are neither stored nor signalled.
constexpr double kSame = 1e-6;

// The records are packed: their doubles are reached by member access only.
void setSlot(ParamInfoEx& p, int slot, double v) {
  // A slot outside 0..49 is ignored here; callers that also set dValue still change the record's
  // current value.
  if (slot >= 0 && slot < kSlots)
    p.dValues[slot] = v;
}

// strnlen, because a name that fills szCode completely need not end in NUL.
int nameLength(const ParamInfoEx& p) { return int(strnlen(p.szCode, sizeof p.szCode)); }

}  // namespace

CDescFormDlg::CDescFormDlg(QWidget* parent) : CDescFormDlg(COrvexGlobal::Instance(), parent) {}

CDescFormDlg::CDescFormDlg(COrvexGlobal& context, QWidget* parent) : QWidget(parent), context_(context) {
  for (size_t i = 0; i < spins_.size(); ++i) {
    auto* spin = new QSpinBox(this);
    spin->setSingleStep(1);
    spin->resize(56, 20);
    spin->setWrapping(true);
    spin->hide();
    // All boxes share one slot, which finds its box through sender(); a plain call outside a
    // signal finds none and returns.
    connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this, &CDescFormDlg::OnChangeParam);
    spins_[i] = spin;
  }
  scroll_ = new QScrollBar(Qt::Vertical, this);
  // Hidden explicitly, otherwise the bar would appear together with its parent before SetStatus
  // knows whether it is needed.
  scroll_->hide();
  connect(scroll_, &QScrollBar::valueChanged, this, &CDescFormDlg::OnVscrollBarMoved);
}

// Without a kernel or records n comes back as 0, so callers can loop up to n without testing the
// pointer.
ParamInfoEx** CDescFormDlg::params(int& n) const {
  n = 0;
  ParamInfoEx** records = kernel_ ? kernel_->GetRegPara(n) : nullptr;
  if (!records)
    n = 0;
  return records;
}

// Reads formula_ unchecked; both callers make sure it is set first.
void CDescFormDlg::store(int n, ParamInfoEx** records) {
  if (ISelfFace* face = context_.SelfFace())
    face->SaveIt(formula_->nset, formula_->code, nullptr);
  WriteParamToDB(formula_->nset, formula_->code, n, records);
}

void CDescFormDlg::SetStatus(SelfIndex* formula, int slot, bool readOnly) {
  firstRow_ = 0;
  if (!kernel_)
    return;
  // Set before the null test, so that after a null formula paintEvent stops at the border.
  formula_ = formula;
  if (!formula) {
    writable_ = nullptr;
    for (QSpinBox* spin : spins_)
      spin->hide();
    scroll_->hide();
    update();
    return;
  }
  int n = 0;
  ParamInfoEx** records = params(n);

  // The user's saved values, by name.
  if (n > 0) {
    std::vector<ParamInfoEx> saved(static_cast<size_t>(n));
    std::memset(static_cast<void*>(saved.data()), 0, saved.size() * sizeof(ParamInfoEx));
    // Capped at n, the size of the buffer, whatever count the loader returns.
    const int count = std::min(LoadParamToDB(formula->nset, formula->code, n, saved.data()), n);
    for (int k = 0; k < count; ++k) {
      for (int i = 0; i < n; ++i) {
        // Matching by name ignores case and does not depend on the order of the records; a saved
        // name without a record is dropped.
        if (strncasecmp(records[i]->szCode, saved[size_t(k)].szCode, sizeof saved[0].szCode) == 0) {
          records[i]->dValue = saved[size_t(k)].dValue;
          // All slots are copied, not just the one shown, since store() later writes the whole
          // records back. A byte copy suits the packed array.
          std::memcpy(records[i]->dValues, saved[size_t(k)].dValues, sizeof records[i]->dValues);
          break;
        }
      }
    }
  }

  // The height must be final by now. The dialog's panel is 221 pixels high, which gives 221 / 26 =
  // 8 rows; 13 parameters then get a scroll range of 0..5.
  rowsPerPage_ = height() / kPageRowHeight;
  if (rowsPerPage_ < n) {
    const QSignalBlocker quiet(scroll_);
    scroll_->setRange(0, n - rowsPerPage_);
    scroll_->setValue(0);
    scroll_->setGeometry(width() - kScrollWidth, 0, kScrollWidth, height());
    scroll_->show();
  } else {
    scroll_->hide();
  }

  current_.fill(0);
  slot_ = slot;
  spinWidth_ = spins_[0]->width();
  writable_ = readOnly ? nullptr : formula;

  // The slot takes over the record's current value, or the default when that is out of bounds:
  // with bounds 1..250 and default 12, a value of 500 puts 12 into the slot and into current_.
  for (int i = 0; i < n && i < kShownParams; ++i) {
    ParamInfoEx& p = *records[i];
    double x = p.dValue;
    setSlot(p, slot, x);
    if (x < p.dMin || x > p.dMax) {
      x = p.dDefault;
      setSlot(p, slot, p.dDefault);
    }
    current_[size_t(i)] = x;
  }
  for (int j = 0; j < kSpinBoxes; ++j) {
    QSpinBox* spin = spins_[size_t(j)];
    if (j >= n) {
      spin->hide();
      continue;
    }
    const ParamInfoEx& p = *records[j];
    // The column counts bytes of the name plus one, at least 8. A one-byte name puts its box at 8
    // * 10 - 2 = 78 pixels, a nine-byte name at 98.
    layout_[size_t(j)] = Cell{std::max(kMinColumn, nameLength(p) + 1), j};
    // setRange and setValue would otherwise emit valueChanged and run OnChangeParam, storing and
    // signalling in the middle of the setup.
    const QSignalBlocker quiet(spin);
    spin->move(layout_[size_t(j)].column * charWidth_ - 2, j * kSpinRowPitch + 2);
    spin->show();
    // The range comes before the value, because setValue clamps to the range in force, which may
    // still be that of the previous formula.
    spin->setRange(int(p.dMin), int(p.dMax));
    spin->setValue(int(current_[size_t(j)]));
    spin->setSingleStep(int(p.dStep));
  }
  // One store and one signal after all boxes are filled, so a receiver that recalculates sees the
  // finished records.
  store(n, records);
  emit dynChangeZbParam();
  update();
}

void CDescFormDlg::OnChangeParam(int value) {
  const auto it = std::find(spins_.begin(), spins_.end(), sender());
  if (it == spins_.end() || !kernel_ || !formula_)
    return;
  const int i = int(it - spins_.begin());
  int n = 0;
  ParamInfoEx** records = params(n);
  if (i >= n)
    return;
  ParamInfoEx& p = *records[i];
  double v = value;
  // A value past one bound continues at the other: with bounds 1..100, 101 becomes 1 and 0 becomes
  // 100.
  if (v > p.dMax)
    v = std::round(p.dMin);
  else if (v < p.dMin)
    v = std::round(p.dMax);
  if (std::fabs(v - current_[size_t(i)]) < kSame)
    return;
  // Record and current_ change before the store and the signal, as both work from the new value.
  setSlot(p, slot_, v);
  p.dValue = v;
  current_[size_t(i)] = v;
  store(n, records);
  emit dynChangeZbParam();
}

void CDescFormDlg::GetCurrData(double* out) {
  // Reset first, so a read-only panel or one without a formula reports 0 parameters.
  paramCount_ = 0;
  if (!writable_)
    return;
  int n = 0;
  ParamInfoEx** records = params(n);
  for (int i = 0; i < n && i < kSpinBoxes; ++i) {
    ParamInfoEx& p = *records[i];
    // Copied into locals because std::min and std::max take references, which must not bind to
    // packed fields.
    const double lowest = p.dMin, highest = p.dMax;
    const double v = std::max(lowest, std::min(highest, double(spins_[size_t(i)]->value())));
    setSlot(p, slot_, v);
    current_[size_t(i)] = v;
  }
  paramCount_ = n;
  emit dynChangeZbParam();
  // Copies 32 values whatever n is, so `out` needs room for 32; entries past the formula's
  // parameters are 0 from SetStatus.
  if (out)
    std::copy(current_.begin(), current_.begin() + kShownParams, out);
}

void CDescFormDlg::SetCurrData(double*, int) {}

void CDescFormDlg::HideSelf() {
  firstRow_ = 0;
  for (QSpinBox* spin : spins_)
    spin->hide();
}

void CDescFormDlg::OnVscrollBarMoved(int value) {
  firstRow_ = value;
  update();
}

// Besides drawing, this moves the boxes of the visible rows, which is why scrolling needs no more
// than a new firstRow_ and an update.
void CDescFormDlg::paintEvent(QPaintEvent*) {
  OrvexSkin::CSkinImplement* skin = context_.skin();
  if (!skin)
    return;
  QPainter painter(this);
  skin->drawRect(painter, QRectF(0, 0, width(), height() - 1), QStringLiteral("BORDER"), Qt::SolidLine, 1.0);
  if (!kernel_ || !formula_)
    return;
  int n = 0;
  ParamInfoEx** records = params(n);
  if (n == 0) {
    skin->drawText(painter, QPointF(1, 1), QStringLiteral("TXT"), QStringLiteral("StockText"),
                   tr("本指标无参数需要设置"));
    return;
  }
  // Only the rows with a spin box have a place.
  for (int i = firstRow_; i < firstRow_ + rowsPerPage_ && i < n && i < kSpinBoxes; ++i) {
    const Cell& cell = layout_[size_t(i)];
    // With firstRow_ 3, row 5 lands at (5 - 3) * 28 + 2 = 58 pixels.
    const int y = (cell.row - firstRow_) * kSpinRowPitch + 2;
    // The QByteArray copy adds the closing NUL that a full-length name lacks.
    const QString name = fromGBK(QByteArray(records[i]->szCode, nameLength(*records[i])).constData()).toUpper();
    skin->drawText(painter, QPointF(1, y), (cell.column - 1) * charWidth_, QStringLiteral("TXT"),
                   QStringLiteral("StockText"), name);
    spins_[size_t(i)]->move(cell.column * charWidth_ - 2, y);
  }
}

CAdjustParamDlg::CAdjustParamDlg(QWidget* parent) : CAdjustParamDlg(COrvexGlobal::Instance(), parent) {}

CAdjustParamDlg::CAdjustParamDlg(COrvexGlobal& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setFixedSize(400, 265);
  caption_ = new CCaptionBar(this);
  caption_->setGeometry(0, 0, 400, 30);
  delete_ = new QPushButton(tr("删除指示"), this);
  delete_->setGeometry(300, 40, 70, 25);
  delete_->hide();
  connect(delete_, &QPushButton::clicked, this, [this] { OnDelButton(); });
  default_ = new QPushButton(tr("恢复默认"), this);
  default_->setGeometry(300, 70, 70, 25);
  connect(default_, &QPushButton::clicked, this, [this] { OnDefaultButton(); });
  close_ = new QPushButton(tr("关闭"), this);
  close_->setGeometry(300, 205, 70, 25);
  connect(close_, &QPushButton::clicked, this, [this] { OnOk(); });
  frame_ = new QFrame(this);
  frame_->setGeometry(1, 43, 268, 221);
  frame_->setFrameShape(QFrame::Box);
  frame_->setFrameShadow(QFrame::Plain);
  panel_ = new CDescFormDlg(context, frame_);
  // Fixes the height from which SetStatus works out its rows per page.
  panel_->setGeometry(0, 0, frame_->width(), frame_->height());
  connect(panel_, &CDescFormDlg::dynChangeZbParam, this, &CAdjustParamDlg::dynChangeZbParam);
}

void CAdjustParamDlg::Init(SelfIndex* formula, int slot) {
  if (!formula)
    return;
  formula_ = formula;
  slot_ = slot;
  panel_->SetKernel(kernel_);
  // Emits dynChangeZbParam already during Init, so a receiver connected beforehand is notified at
  // once.
  panel_->SetStatus(formula, slot, false);
  QString title;
  switch (formula->nset) {
    case 3:
      title = tr("五彩K线指示参数调整--");
      break;
    case 2:
      title = tr("交易系统指示参数调整--");
      break;
    case 0:
      title = tr("指标公式参数调整--");
      break;
    default:
      break;
  }
  setWindowTitle(title + fromGBK(formula->code));
}

void CAdjustParamDlg::OnDefaultButton() {
  if (!kernel_ || !formula_)
    return;
  int n = 0;
  ParamInfoEx** records = kernel_->GetRegPara(n);
  for (int i = 0; records && i < n; ++i) {
    setSlot(*records[i], slot_, records[i]->dDefault);
    records[i]->dValue = records[i]->dDefault;
  }
  if (ISelfFace* face = context_.SelfFace())
    face->SaveIt(formula_->nset, formula_->code, nullptr);
  // Must be written before SetStatus below, which loads the saved values again and would bring the
  // old ones back over the defaults.
  WriteParamToDB(formula_->nset, formula_->code, n, records);
  emit dynChangeZbParam();
  panel_->HideSelf();
  panel_->SetStatus(formula_, slot_, false);
}

void CAdjustParamDlg::OnDelButton() {}

void CAdjustParamDlg::OnOk() {
  // Takes the box values into the slot before the dialog closes; this emits the change signal once
  // more.
  panel_->GetCurrData(nullptr);
  accept();
}

}  // namespace Orvex
