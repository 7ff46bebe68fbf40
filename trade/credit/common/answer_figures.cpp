/*
 * Pairs each registered field with a closure that blanks it, and runs those closures when an
 * answer fails. A page registers its fields beforehand, calls failed() first in its handler and
 * reads the answer only when that returns false.
 */
#include "trade/credit/common/answer_figures.h"

#include <QLabel>
#include <QLineEdit>

#include "common/controls/trade_interface.h"
#include "trade/credit/common/com_data_model.h"

void CAnswerFigures::label(QLabel* field, const QString& blank) {
  if (field) figures_.append({field, [field, blank] { field->setText(blank); }});
}

void CAnswerFigures::edit(QLineEdit* field, const QString& blank) {
  if (field) figures_.append({field, [field, blank] { field->setText(blank); }});
}

void CAnswerFigures::grid(ComDataModel* model) {
  if (!model) return;
  figures_.append({model, [model] {
                     // Zero staged rows send updateGrid down its removing branch, which takes the
                     // shown rows off the view.
                     model->m_rowCount = 0;
                     model->updateGrid();
                   }});
}

void CAnswerFigures::value(QObject* owner, std::function<void()> clear) {
  if (owner && clear) figures_.append({owner, std::move(clear)});
}

void CAnswerFigures::clear() const {
  for (const Figure& figure : figures_)
    if (figure.owner) figure.clear();
}

bool CAnswerFigures::failed(const QelmTrade::IResponse* answer) const {
  if (answer && answer->success()) return false;
  clear();
  return true;
}
