#pragma once
// CButtonGroup: a row or column of push buttons with an indicator bar
// along one side that slides (200 ms) to the clicked button. Positions:
// 0 left of a column, 1 right of a column, 2 above a row, 3 below a row.
// The indicator assumes ids are strip indexes and equal button sizes.

#include <QButtonGroup>
#include <QColor>
#include <QList>
#include <QPushButton>
#include <QVariantAnimation>
#include <QWidget>

#include "common/controls/vantro_global.h"

class VANTRO_EXPORT CButtonGroup : public QWidget {
  Q_OBJECT
 public:
  explicit CButtonGroup(QWidget* parent = nullptr);

  // Rebuilds the layout; buttons added before are destroyed.
  void setButtonPosition(int position);
  void addButton(QPushButton* button, int id);
  // Checks button 0 without a signal or animation.
  void setInit();
  void setLineColor(QColor color) { lineColor_ = color; }
  void setLineHeight(int height) { lineHeight_ = height; }
  QRect indicatorRect() const;
  int currentIndex() const { return current_; }

 signals:
  void signal_changeNavWidgetIndex(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void onValueChanged(QVariant value);
  void onButtonClicked(int id);

  int position_ = 3;
  int current_ = 0;
  int previous_ = 0;
  int offset_ = 0;
  int lineHeight_ = 3;
  QColor lineColor_{60, 120, 216};
  int buttonWidth_ = 120;
  int buttonHeight_ = 36;
  QButtonGroup* group_;
  QVariantAnimation* animation_;  // a value animator only
  QList<QAbstractButton*> buttons_;
};
