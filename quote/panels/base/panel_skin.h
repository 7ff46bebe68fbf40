#pragma once
// The skin an object of a panel draws with: that of the panel's context
// when the object is the panel or its child and the context has one, else
// the process's skin.

#include <QObject>

#include "quote/panels/base/base_panel.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

namespace Orvex {

inline OrvexSkin::CSkinImplement* PanelSkin(const QObject* object) {
  for (const QObject* o = object; o; o = o->parent())
    if (auto* panel = qobject_cast<const CBasePanel*>(o)) {
      if (OrvexSkin::CSkinImplement* skin = panel->context().skin())
        return skin;
      break;
    }
  return OrvexSkin::CSkinImplement::GetIt();
}

}  // namespace Orvex
