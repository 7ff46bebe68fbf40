#pragma once
// CAnswerFigures: what one query's answers fill on a page (labels, line
// edits, the rows of a grid, values a page keeps), so that an answer that
// fails, a refusal or a time-out alike, takes them away: no figure of an
// earlier answer stands beside a failure as if it were current. Each
// figure returns to what the page shows before any answer ("--" or empty,
// as the page has it). The fields are watched, not owned; one gone since
// is passed over. GUI thread only.
//
//   m_fundFigures.grid(m_fundModel);
//   m_fundFigures.label(ui.availableLbl, "--");
//   void CPage::onAnswer(const IResponse* rsp) {
//     if (m_fundFigures.failed(rsp)) { ...say so...; return; }
//     ...fill them...
//   }

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class ComDataModel;
class QLabel;
class QLineEdit;
class QObject;

namespace QelmTrade {
class IResponse;
}

class CAnswerFigures {
 public:
  // A label or a read-only edit the answers fill; `blank` is what it shows
  // without one.
  void label(QLabel* field, const QString& blank = QString());
  void edit(QLineEdit* field, const QString& blank = QString());
  // A grid whose rows are the answers': emptied.
  void grid(ComDataModel* model);
  // Anything else an answer filled (a page's own copy of a figure), reset
  // by `clear` while `owner` lives.
  void value(QObject* owner, std::function<void()> clear);

  // Every figure back to its blank.
  void clear() const;
  // True, after clear(), for an answer that did not succeed (null counts
  // as failed); false for a good one, which the caller reads.
  bool failed(const QelmTrade::IResponse* answer) const;

 private:
  struct Figure {
    QPointer<QObject> owner;
    std::function<void()> clear;
  };
  QList<Figure> figures_;
};
