#pragma once
// CCommConfigDlg: the modal communication settings dialog. It lists the
// configured quote servers and measures their response time, shows the
// authentication addresses of "auth.xml", and edits the proxy settings,
// the only thing it changes: OK hands them to the store (setProxyInfo),
// which applies them at once and keeps them with its next save (the
// password in the credential store). Cancel changes nothing.
//
// The speed test runs off the GUI thread (CSpeedTest); the dialog stays
// responsive and may be closed while probes run. GUI thread only; the
// store must outlive the dialog.

#include <QDialog>
#include <QStringList>

#include "quote/facade/comm_config_form.h"
#include "quote/facade/user_records.h"
#include "quote/orvex_global.h"

namespace Orvex {

class CConfig;
class CSpeedTest;

class ORVEX_EXPORT CCommConfigDlg : public QDialog, public Ui::CCommConfigDlg {
  Q_OBJECT
 public:
  explicit CCommConfigDlg(CConfig& config, QWidget* parent = nullptr);
  ~CCommConfigDlg() override;

  void InitData();
  // Reads the "url" of every "Auth" child of the root of `path` (read from
  // disk as it is); a file that does not load leaves the list as it was.
  void LoadAuthCfg(const QString& path);
  const QStringList& authList() const { return authList_; }
  const ProxyInfo& workingProxy() const { return proxy_; }

  void OnTestSpeed();
  void OnCheckAuth();
  void onChangeComboType();
  void updateProxy();
  void OnOk();
  void OnCancel();

 private:
  void fillServerList();
  void fillAuthList();
  void setTextCell(QTableWidget* table, int row, int column, const QString& text);
  void enableAuthFields(bool on);

  CConfig& config_;
  CSpeedTest* speedTest_;
  QStringList authList_;
  ProxyInfo proxy_;
};

}  // namespace Orvex
