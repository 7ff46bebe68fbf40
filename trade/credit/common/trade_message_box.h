#pragma once
// CTradeMessageBox: the progress and result box of the credit pages' batch
// operations. The owner announces how many results to expect
// (SetTotalCounts), shows the box, and hands it one text per finished item;
// each is numbered into a read-only list shown as plain text. Closing it
// with a button resets it for the next batch and emits signal_doSomeThing;
// Escape only hides it. Its window title is the title it shows; each
// showing centres it on its parent. Owned by its creator. GUI thread only.

#include <QDialog>
#include <QPoint>

class QLabel;
class QProgressBar;
class QPushButton;
class QTextBrowser;
class QFrame;

struct Ui_CTradeMessageBox {
  QLabel* label = nullptr;
  QPushButton* pushButton_close = nullptr;
  QProgressBar* progressBar = nullptr;
  QLabel* label_2 = nullptr;
  QLabel* label_progress = nullptr;
  QPushButton* pushButton_detail = nullptr;
  QFrame* line = nullptr;
  QTextBrowser* textBrowser = nullptr;
  QPushButton* pushButton_close2 = nullptr;
  void setupUi(QDialog* box);
};

class CTradeMessageBox : public QDialog {
  Q_OBJECT
 public:
  CTradeMessageBox(QString title, QWidget* parent = nullptr);

  void SetTotalCounts(int counts) { m_totalCounts = counts; }
  int totalCounts() const { return m_totalCounts; }
  void SetMessages(QString message);
  void OnclickedCloseBtn();
  void HideTextBrowser();
  void InitConnect();

  const Ui_CTradeMessageBox& form() const { return ui; }
  int currentCount() const { return m_currentCount; }

 signals:
  void signal_doSomeThing();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  Ui_CTradeMessageBox ui;
  int m_totalCounts = 0;
  int m_currentCount = 0;
  QPoint m_pressOffset;
};
