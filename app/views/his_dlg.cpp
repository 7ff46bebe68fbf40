/*
 * Builds a frameless caption-and-content frame for a dialog, then uses it for one that passes the
 * page keys to its builder's panels.
 */
#include "app/views/his_dlg.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "app/views/layout_implement.h"
#include "common/controls/caption_bar.h"

QWidget* orvex::views::buildCaptionedDialog(QDialog* dialog, CCaptionBar** caption) {
  dialog->setWindowFlags(dialog->windowFlags() | Qt::FramelessWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint);
  auto* rows = new QVBoxLayout;
  rows->setContentsMargins(0, 0, 0, 0);
  dialog->setLayout(rows);
  auto* bar = new CCaptionBar(dialog);
  bar->setObjectName("caption");
  bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  bar->setFixedHeight(30);
  rows->addWidget(bar);
  auto* content = new QWidget(dialog);
  content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  rows->addWidget(content);
  if (caption) *caption = bar;
  return content;
}

// buildCaptionedDialog() fills m_pCaption while m_pCenter is initialised. m_pCaption must stay
// declared first in the class, or its null initialiser would run later and wipe the pointer.
CHisDlg::CHisDlg(CLayoutImplement* builder, QWidget* parent)
    : QDialog(parent),
      m_pBuilder(builder),
      m_pCenter(orvex::views::buildCaptionedDialog(this, &m_pCaption)) {}

CHisDlg::~CHisDlg() {
  // Deleting a child takes it off its parent, so QDialog does not delete it again.
  delete m_pCenter;
  delete m_pCaption;
}

void CHisDlg::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      for (QWidget* panel : m_pBuilder->panels())
        m_pBuilder->container()->panelFactory()->preEvent(panel, event);
      // Read after the panels have handled the key, so the title can reflect what they changed.
      setWindowTitle(m_pBuilder->title());
      event->accept();
      return;
    case Qt::Key_Escape:
      accept();
      return;
    default:
      // Swallowed: the dialog's own keys (Return for a default button) stay off.
      return;
  }
}
