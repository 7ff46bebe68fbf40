#pragma once
// CCreditCaption: the 30-pixel row above a credit grid: a title, the
// result of the page's query ("正在查询...", the record count, the time-out
// or a text of the gateway, always shown as plain text; a text too long for
// the row is whole in its tooltip), an optional refresh button and room for
// widgets at both ends. GUI thread only.

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "trade/credit/common/result_label.h"

struct Ui_CCreditCaption {
  QHBoxLayout* horizontalLayout = nullptr;
  QHBoxLayout* mainHLayout = nullptr;
  QLabel* titleLbl = nullptr;
  CResultLabel* queryResult = nullptr;
  void setupUi(QWidget* caption);
};

class CCreditCaption : public QWidget {
  Q_OBJECT
 public:
  CCreditCaption(QWidget* parent, bool showTitle);
  CCreditCaption();

  void setTitle(const QString& title);
  // -3 shows `text`; -2 querying; -1 timed out; any other count as records.
  void setQueryCounts(int count, QString text = QString());
  // The rows listed are from before the gateway link was lost: the
  // caption says so until the next result (any state but querying).
  void markOld();
  bool isOld() const { return m_old; }
  void hideRstLbl();
  void addLeft(QWidget* widget);
  void addRight(QWidget* widget);
  // A further "刷新" button at the right end; owned by the caption.
  QPushButton* addRefreshBtn();
  void setBackground() {}

  const Ui_CCreditCaption& form() const { return ui; }
  QPushButton* refreshButton() const { return m_refreshBtn; }

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  Ui_CCreditCaption ui;
  QPushButton* m_refreshBtn = nullptr;
  int m_count = -2;  // the last result shown
  bool m_old = false;
};
