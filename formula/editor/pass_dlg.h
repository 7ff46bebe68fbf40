#pragma once
// CPassDlg: the modal password dialog of the formula editor. The caller
// constructs it with a null parent, sets the members of one mode, runs
// exec() and reads the result:
//   check (default): m_strPassword holds the expected protected form;
//   no check: m_bNoCheck; the caller reads m_strInput;
//   activation: m_bActivate and m_pAuthorize (not owned); the entry's
//   protected form is written into the record's AuthorizeCode.
// Passwords are compared only in protected form (RC5 under the editor's
// key text, Base64 without "="). GUI thread only.

#include <QByteArray>
#include <QDialog>
#include <QString>

#include "formula/editor/edlane_global.h"
#include "formula/editor/pass_dlg_form.h"

struct AuthorizeInfo;

class EDLANE_EXPORT CPassDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CPassDlg(QWidget* parent = nullptr);
  ~CPassDlg() override;

  void OnOk();

  QByteArray m_strPassword;
  bool m_bNoCheck = false;
  bool m_bActivate = false;
  AuthorizeInfo* m_pAuthorize = nullptr;
  QString m_strInput;

  // The longest activation password whose protected form fits the
  // 127 characters of AuthorizeCode.
  static constexpr int kMaxActivationBytes = 87;

 private:
  void inform(const QString& text);

  Ui::CPassDlg ui;
};
