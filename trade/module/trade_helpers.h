#pragma once
// Helpers shared by the trading side: account texts of the login, key
// filters of input fields, the outside password encoder, formatting, a
// recursive folder copy and the product version. The trade module, the
// login library and the trade window shell each carry their own hidden
// copy. The free functions keep no state and run on any thread; the
// filters touch widgets and run on the GUI thread.

#include <QByteArray>
#include <QString>
#include <QThread>

#include <string>

class QKeyEvent;
class QWidget;

namespace QelmTrade {
class ITrade;
}

// The outside encoder "DllEncode" (the application folder's
// libDllEncode.so, entry "encode"), loaded for this call: the password's
// encoded form (at most 11 characters); empty without the library or entry.
// The credit library exports a function of the same name that trims the
// answer; the namespace keeps the two symbols apart where both are linked.
inline namespace trade_module {
QByteArray EncodePasswordByPelvox(QString password);
}

// Encodes a password on its own thread: run() emits sendNewPwd with the
// encoded text (empty when the encoder is missing), then runs the event
// loop until the owner quits it. The owner waits for the thread before
// deleting the object.
class EncryptedPwd : public QThread {
  Q_OBJECT
 public:
  explicit EncryptedPwd(const QString& password);

 signals:
  void sendNewPwd(const QString& _str);

 protected:
  void run() override;

 private:
  QString m_password;
  QString m_encoded;
};

// Collects the terminal information on its own thread (PcInfo's kept
// fields). The destructor stops the thread and waits for it.
class LoadInfo : public QThread {
  Q_OBJECT
 public:
  explicit LoadInfo(QObject* parent = nullptr);
  ~LoadInfo() override;
  static void load();

 protected:
  void run() override;
};

// printf-style formatting of any length.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Copies fromDir's visible files and folders into toDir (created one level
// deep when missing). Existing files are replaced only with `coverFileIfExist`;
// false at the first failure.
bool copyDirectoryFiles(QString fromDir, QString toDir, bool coverFileIfExist);
// "product_version" of config/product_info.dat in the per-user folder
// without its "v" characters; empty when it cannot be read.
QString getStringVersion();
QString getUserMobileInfo();
QWidget* CreateModuleWidget(QString, QString, QelmTrade::ITrade*);

bool IsWidgetEditable(QWidget* widget);
bool isPressInt(QKeyEvent* event);
bool isPressFloat(QKeyEvent* event);
bool isPressString(QKeyEvent* event);
// By the widget's dynamic property "InputType": 1 digits, 2 digits and the
// period, 3 digits and letters; false for anything else.
bool IsKeyEventAcceptable(QWidget* widget, QKeyEvent* event);

// The number with its middle masked by "*".
QString hiddenZJ(QString number);
// The account kind: "SZ", "SH", "SHB", "1", "7", "OTCQ" or "0".
QString getInputType(QString account);
// prefix + custid padded with "0" to 12; empty when either is empty.
QString getLongCustid(QString custid, QString prefix);
// kind + orgid + fundid padded with "0" to 10; empty when any is empty.
QString getLongFundid(QString fundid, QString orgid, QString kind);
// The last 10 characters as a 32-bit number, in decimal; "0" when they are none.
QString longFundToShort(QString longFundid);
