#pragma once
// CInfoProvider: the process-wide provider of pop-up announcements. The
// shell's Startup hands it the path of the cache "info" in the current
// user's data folder (Init); Cleanup stops it (UnInit), after the last main
// frame is gone. Main frames connect OnNewInfoNotify (blocking queued) to
// learn of a new pop-up and take the newest unshown one.
//
// This first version keeps no cache and polls no service: it holds the
// pop-ups announced to it (notePopup) in memory, newest last, and never
// raises the signal itself (frames receive it blocking queued, so it must
// come from another thread). GUI thread only.

#include <QByteArray>
#include <QList>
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

  // Adds an unshown pop-up (newest).
  void notePopup(const QByteArray& id);
  // The newest unshown pop-up; empty when none.
  QByteArray GetLastPopupID() const { return unshown_.isEmpty() ? QByteArray() : unshown_.last(); }
  bool HasPopup() const { return !unshown_.isEmpty(); }
  // Marks the pop-up shown; false when it was not unshown.
  bool ClickPopup(const QByteArray& id) { return unshown_.removeAll(id) > 0; }

 signals:
  void OnNewInfoNotify(InfoProviderNotifyType type);

 private:
  CInfoProvider() = default;

  QByteArray path_;
  bool running_ = false;
  QList<QByteArray> unshown_;
};
