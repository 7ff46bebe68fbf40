#include "app/views/his_dlg.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "app/views/layout_implement.h"
#include "common/controls/caption_bar.h"

CHisDlg::CHisDlg(CLayoutImplement* builder, QWidget* parent)
    : QDialog(parent), m_pBuilder(builder), m_pLayout(new QVBoxLayout) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint);
  m_pLayout->setContentsMargins(0, 0, 0, 0);
  setLayout(m_pLayout);
  m_pCaption = new CCaptionBar(this);
  m_pCaption->setObjectName("caption");
  m_pCaption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  m_pCaption->setFixedHeight(30);
  m_pLayout->addWidget(m_pCaption);
  m_pCenter = new QWidget(this);
  m_pCenter->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  m_pLayout->addWidget(m_pCenter);
}

CHisDlg::~CHisDlg() {
  delete m_pCenter;
  delete m_pCaption;
}

void CHisDlg::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      for (QWidget* panel : m_pBuilder->panels())
        m_pBuilder->container()->panelFactory()->preEvent(panel, event);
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
