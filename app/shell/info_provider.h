#pragma once
// CInfoProvider: the process-wide provider of pop-up announcements. The
// shell's Startup hands it the path of the cache "info" in the current
// user's data folder (Init); Cleanup stops it (UnInit), after the last main
// frame is gone. Main frames connect OnNewInfoNotify to learn of a new
// pop-up.
//
// This first version keeps no cache and polls no service: Init only notes
// the path and succeeds, there is never a pop-up, and the signal is never
// raised. GUI thread only.

#include <QByteArray>
#include <QObject>

enum InfoProviderNotifyType { NotifyPopup = 0, NotifyNews = 1, NotifyResearch = 2 };

class CInfoProvider : public QObject {
  Q_OBJECT
 public:
  static CInfoProvider* Instance();

  // True when the provider runs (always, in this version).
  bool Init(const QByteArray& path);
  void UnInit();
  bool isRunning() const { return running_; }
  QByteArray cachePath() const { return path_; }

  QByteArray GetLastPopupID() const { return QByteArray(); }
  bool HasPopup() const { return false; }
  bool ClickPopup(const QByteArray&) { return false; }

 signals:
  void OnNewInfoNotify(InfoProviderNotifyType type);

 private:
  CInfoProvider() = default;

  QByteArray path_;
  bool running_ = false;
};
