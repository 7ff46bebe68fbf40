// What the user is told when a store of their own data was damaged and
// made afresh: the user blocks (from the communicator) and the user
// formulas (from the formula store's message handlers).
#include "quote/services/context/orvex_context.h"

#include <QDir>

#include <atomic>

namespace Orvex {

namespace {

// The context the formula store's handler reaches; the store has one
// handler table for the process.
std::atomic<COrvexGlobal*> g_formulaListener{nullptr};

}  // namespace

void COrvexGlobal::blockSetAside(const QString&, const QString& keptAs) {
  emit userStoreSetAside(
      keptAs, tr("自选股和自定义板块的数据文件已损坏，无法读取，已重新建立，内容恢复为初次使用时的样子。\n"
                 "原文件已保留为：\n%1")
                  .arg(QDir::toNativeSeparators(keptAs)));
}

void COrvexGlobal::formulasSetAside(const QString&, const QString& keptAs) {
  emit userStoreSetAside(keptAs, tr("用户公式的数据文件已损坏，无法读取，已重新建立。\n原文件已保留为：\n%1")
                                     .arg(QDir::toNativeSeparators(keptAs)));
}

int COrvexGlobal::formulaStoreMessage(unsigned msg, long wparam, long lparam) {
  COrvexGlobal* context = g_formulaListener.load();
  if (msg != kMsgUserStoreSetAside || !context || !wparam || !lparam)
    return 0;
  context->formulasSetAside(QString::fromLocal8Bit(reinterpret_cast<const char*>(wparam)),
                            QString::fromLocal8Bit(reinterpret_cast<const char*>(lparam)));
  return 1;
}

void COrvexGlobal::listenToFormulaStore() {
  g_formulaListener = this;
  if (hooks_.setMsgHandle)
    hooks_.setMsgHandle(reinterpret_cast<void*>(&COrvexGlobal::formulaStoreMessage));
}

void COrvexGlobal::stopListeningToFormulaStore() {
  COrvexGlobal* self = this;
  g_formulaListener.compare_exchange_strong(self, nullptr);
}

}  // namespace Orvex
