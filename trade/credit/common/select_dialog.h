#pragma once
// XSelectDialog: asks which of several securities a typed code means. The
// candidates are listed with a check column, one row checked at a time
// (the check follows the current row); the dialog closes only once a row
// was confirmed, and getValue() gives that row (0 when the run ended
// without a confirmation). Run with exec(). GUI thread only.

#include <QDialog>
#include <QVector>

#include <memory>

class CCaptionBar;
class CheckDelegate;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;
class XTableModel;

struct Ui_XSelectDialog {
  QVBoxLayout* verticalLayout_2 = nullptr;
  CCaptionBar* widget = nullptr;
  QLabel* notifyInfoLbl = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  QTableView* tableView = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QPushButton* confirmBtn = nullptr;
  QPushButton* rejectBtn = nullptr;
  void setupUi(QDialog* dialog);
};

class XSelectDialog : public QDialog {
  Q_OBJECT
 public:
  XSelectDialog(bool showReject, QWidget* parent = nullptr);
  ~XSelectDialog() override;

  void setHeaders(QVector<QString>& headers);
  void setData(QVector<QVector<QString>>& rows);
  void setNotifyInfo(const QString& text);
  int getValue();

  void rowChanged(const QModelIndex& current, const QModelIndex& previous);
  void onConfirmClicked();
  void onRejectClicked();
  bool checkExitState();

  const Ui_XSelectDialog& form() const { return ui; }
  const QVector<QVector<QString>>& rows() const { return m_rows; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // The whole window in the skin's pop-up colour with its border: a
  // frameless window is not cleared for it everywhere.
  void paintEvent(QPaintEvent* event) override;

 private:
  Ui_XSelectDialog ui;
  QVector<QString> m_headers;
  QVector<QVector<QString>> m_rows;
  std::unique_ptr<XTableModel> m_model;
  CheckDelegate* m_check;
  int m_chosen = -1;
};
