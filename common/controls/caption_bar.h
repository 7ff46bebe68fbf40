#pragma once
// CCaptionBar: the title row of frameless windows. At construction it reads
// the flags of its top-level window and builds, left to right: logo, title,
// an area for the caller's caption widgets, minimise, maximise/restore and
// close buttons drawn from skin images. It drags the window, toggles
// maximised on a double-click and paints "PopupCaption" (dialog-type
// windows) or "FrameCaption". Later flag changes do not rebuild it.
//
// Compiled into every library that carries it and hidden in each.

#include <QHBoxLayout>
#include <QLabel>
#include <QPoint>
#include <QWidget>

class CImageButton;

class CCaptionBar : public QWidget {
  Q_OBJECT
 public:
  explicit CCaptionBar(QWidget* parent = nullptr);

  void setFrameEnabled(bool enabled);
  void setTitleEnabled(bool enabled);
  void setIconEnabled(bool enabled);
  void setCaptionSpacing(int spacing);
  // A widget already parented to the bar is not added again.
  void addCaptionWidget(QWidget* widget);
  // The caption area takes ownership of the item.
  void addCaptionItem(QLayoutItem* item);
  void setTitle(QString title);
  bool captionPressed() const { return !pressOffset_.isNull(); }

  // Children, null when the window had no matching hint.
  CImageButton* logoButton() const { return logo_; }
  QLabel* titleLabel() const { return title_; }
  CImageButton* minimizeButton() const { return minimize_; }
  CImageButton* maximizeButton() const { return maximize_; }
  CImageButton* closeButton() const { return close_; }
  QString backgroundKey() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  CImageButton* addWindowButton(const QString& image, const QString& tip);
  void showMaximizeState(bool maximized);
  void clickMinimize();
  void clickMaximize();
  void clickClose();

  CImageButton* logo_ = nullptr;
  QLabel* title_ = nullptr;
  QHBoxLayout* captionArea_ = nullptr;
  CImageButton* minimize_ = nullptr;
  CImageButton* maximize_ = nullptr;
  CImageButton* close_ = nullptr;
  QHBoxLayout* row_ = nullptr;
  bool frameEnabled_ = true;
  bool dialogWindow_ = false;
  QPoint pressOffset_;
};
