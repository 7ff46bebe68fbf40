#pragma once
// Screenshots in both shipped skins: the build's skins loaded, the
// screenshot folder made, then `shoot` once per skin.
#include <gtest/gtest.h>

#include <QDir>

#include <functional>

#include "skin/skin.h"

namespace credittest {

inline void shootInBothSkins(const std::function<void(const char* skin)>& shoot) {
  ASSERT_TRUE(OrvexSkin::CSkin::Instance()->Load(ORVEX_BIN_DIR "/skin"));
  QDir().mkpath(SCREENSHOT_DIR);
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(OrvexSkin::CSkin::Instance()->ChangeSkin(skin));
    shoot(skin);
  }
}

}  // namespace credittest
