#pragma once
// Orvex::CEditBlockDlg: asks for the name and the abbreviation (the key the
// keyboard wizard finds it by) of a new user block ("创建板块") or of one
// that gets a new name ("板块改名"). "确定" accepts only with both texts
// non-empty and within the 31 bytes of UTF-8 the block records hold;
// otherwise it warns, puts the focus into the field and stays open. A
// check given with setCheck then has the last word: it warns itself (over
// the dialog) and a refusal keeps the dialog open with the texts typed.
// Texts are taken as typed. GUI thread only.

#include <quote/orvex_global.h>

#include <QDialog>
#include <QString>

#include <functional>

class CCaptionBar;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Orvex {

// The dialog's form (400 x 147).
struct Ui_CEditBlockDlg {
  CCaptionBar* widget = nullptr;
  QLabel* label = nullptr;
  QLineEdit* lineEdit_blockname = nullptr;
  QPushButton* pushButton_cancel = nullptr;
  QLabel* label_2 = nullptr;
  QLineEdit* lineEdit_blockshort = nullptr;
  QPushButton* pushButton_ok = nullptr;
  QLabel* label_3 = nullptr;
  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

// True when `text` holds one of the 29 characters block names refuse:
// ~ ! # $ % ^ & * ( ) _ - + = { } | : ; < > ? / . , @ ` " '
ORVEX_EXPORT bool hasBlockSpecialChar(const QString& text);

class ORVEX_EXPORT CEditBlockDlg : public QDialog {
  Q_OBJECT
 public:
  enum Mode { Create = 0, Rename = 1 };
  // The longest name or abbreviation, in bytes of UTF-8.
  static constexpr int kMaxTextBytes = 31;

  explicit CEditBlockDlg(QWidget* parent = nullptr);

  // Inputs before exec: the title follows the mode; the fields start with
  // the texts.
  void SetMode(Mode mode);
  void SetBlockName(const QString& name);
  void SetBlockShort(const QString& abbreviation);
  // The texts accepted (the inputs until then).
  Mode mode() const { return mode_; }
  QString GetBlockName() const { return name_; }
  QString GetBlockShort() const { return short_; }

  // Run by "确定" on texts that passed the dialog's own checks; false keeps
  // the dialog open.
  using Check = std::function<bool(QWidget* over, const QString& name, const QString& abbreviation)>;
  void setCheck(Check check) { check_ = std::move(check); }

  const Ui_CEditBlockDlg& form() const { return ui; }

 private:
  void onOk();
  bool refuse(QLineEdit* field, const QString& warning);

  Ui_CEditBlockDlg ui;
  Mode mode_ = Create;
  QString name_;
  QString short_;
  Check check_;
};

}  // namespace Orvex
