#pragma once
// The tile grid of the page editor: CGridWidget lays equally sized tiles
// out in rows from the top left (no spacing, no margins) inside a scroll
// area; CGridItem is one tile (a picture button over a caption, with an
// optional delete/export/edit button bar, CTemplateCaption); CGridCentral
// is a plain background in the skin colour "FrameClient", the scrolled
// widget of every grid.
//
// The grid owns its tiles through Qt parenthood; a tile taken out is closed
// at once and deleted from the event loop. Labels are the tiles' keys: the
// lookups take the tile added last. GUI thread only.

#include <QList>
#include <QScrollArea>
#include <QSize>
#include <QString>
#include <QWidget>

class CImageButton;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

class Ui_CGridItem {
 public:
  void setupUi(QWidget* item);
  QVBoxLayout* verticalLayout = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  CImageButton* icon = nullptr;
  QLabel* text = nullptr;
};

class Ui_CTemplateCaption {
 public:
  void setupUi(QWidget* caption);
  QGridLayout* gridLayout = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  CImageButton* deleteBtn = nullptr;
  CImageButton* exportBtn = nullptr;
  CImageButton* editBtn = nullptr;
};

class CTemplateCaption : public QWidget {
  Q_OBJECT
 public:
  explicit CTemplateCaption(QWidget* parent = nullptr);
  ~CTemplateCaption() override;
  CImageButton* getDeleteBtn() const;
  CImageButton* getEditBtn() const;
  CImageButton* getExportBtn() const;

 private:
  Ui_CTemplateCaption* ui;
};

class CGridItem : public QWidget {
  Q_OBJECT
 public:
  // `userFile`: `icon` names an image file in the user data folder (else a
  // skin image); `editable`: the tile carries the button bar.
  CGridItem(QString icon, QString label, QString tip, bool userFile, bool editable);
  ~CGridItem() override;

  QString getLabel() const { return m_label; }
  void setLabel(QString label);
  CTemplateCaption* getCaption() const { return m_pCaption; }
  CImageButton* iconButton() const;
  QString text() const;
  void showCloseBtn();
  void hideCloseBtn();
  void handleDelete();
  void handleEdit();
  void handleExport();

 signals:
  void clicked();
  void onDeleteClicked(QString label, QWidget* item);
  void onExportClicked(QString label, QWidget* item);
  void onEditClicked(QString label, QWidget* item);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  Ui_CGridItem ui;
  QString m_label;
  CTemplateCaption* m_pCaption = nullptr;
  bool m_bPressed = false;
};

class CGridWidget : public QScrollArea {
  Q_OBJECT
 public:
  explicit CGridWidget(QWidget* parent = nullptr);

  void addWidget(QWidget* widget);
  // Many tiles with one layout pass; ones already shown are skipped.
  void addWidgets(const QList<QWidget*>& widgets);
  void removeWidget(QWidget* widget);
  void removeWidget(QString label);
  CGridItem* getItemByLabel(QString label) const;
  void renameWidget(QString oldLabel, QString newLabel);
  void removeAll();
  void setItemSize(QSize size);
  QSize itemSize() const { return m_itemSize; }
  QList<QWidget*> items() const { return m_items; }
  QWidget* container() const { return m_pContainer; }
  void relayout();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QSize m_itemSize{-1, -1};
  QList<QWidget*> m_items;
  QWidget* m_pContainer;
};

class CGridCentral : public QWidget {
  Q_OBJECT
 public:
  explicit CGridCentral(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
