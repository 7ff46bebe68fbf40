#pragma once
// The context fixture with the program's facade on its context, the state
// all main frames share started over it, and the rights sign-in against a
// rights service on 127.0.0.1.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTimer>

#include <memory>

#include "app/shell/main_frame.h"
#include "app/shell/user_login.h"
#include "quote/facade/host/orvex_connection.h"
#include "quote/facade/system_config.h"
#include "quote/services/context/tests/context_fixture.h"
#include "rights/auth_interface.h"

namespace shelltest {

class ShellFixture : public contexttest::ContextFixture {
 protected:
  // The facade over the context made before.
  void openFacade() {
    facade = std::make_unique<Orvex::COrvexConnection>(*context);
    ASSERT_TRUE(facade->Initialize(nullptr)) << qPrintable(facade->errorMsg());
  }
  // The facade, and the frames' shared state over it.
  void startFrame() {
    ASSERT_NO_FATAL_FAILURE(openFacade());
    CMainFrame::Startup(*facade);
  }
  // Ends the frames' shared state if it was started; unbinds the store.
  void stopFrame() {
    if (g_config)
      CMainFrame::Cleanup();
    Orvex::CSystemConfig::bindStore(nullptr);
  }

  // auth_face over an auth.ini that names only the service at `url`.
  void useRightsService(const QString& url) {
    QFile ini(folders.appFile("config/auth.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[Auth]\nTotal=1\nServer1=%1\n").arg(url).toUtf8());
    ini.close();
    auth_face = CreateAuthInterFace(folders.appFile("config/auth.ini").toUtf8().constData());
    ASSERT_NE(auth_face, nullptr);
  }
  // Signs out, then ends auth_face and auth_timer.
  void releaseRights() {
    UserLogout();
    DestroyAuthInterFace(auth_face);
    auth_face = nullptr;
    delete auth_timer;
    auth_timer = nullptr;
  }

  std::unique_ptr<Orvex::COrvexConnection> facade;
};

}  // namespace shelltest
