#pragma once
// CImageButton: a push button drawn from skin images instead of the
// platform look. Looks come from frames of one skin image (1 to 4 frames),
// from four named skin images, or from four image files; the text may be
// drawn over the image in a skin colour, over a skin-coloured background
// whose opacity becomes full while the cursor is on the button.
//
// Compiled into every library that carries it and hidden in each.

#include <QPushButton>
#include <QString>

class CImageButton : public QPushButton {
  Q_OBJECT
 public:
  enum ImageType { None = 0, One = 1, Two = 2, Three = 3, Four = 4, Separate = 5 };

  explicit CImageButton(QWidget* parent = nullptr);

  void setSingleImage(QString imageName, ImageType frames, bool vertical = false,
                      bool fromResourceRoot = false);
  // Empty names fall back: hover to normal, pressed to hover, disabled to
  // normal.
  void setImage(QString normal, QString hover = QString(), QString pressed = QString(),
                QString disabled = QString());
  void setImageFile(QString normal, QString hover = QString(), QString pressed = QString(),
                    QString disabled = QString());
  void setTextIndent(int indent);
  void setShowText(bool show);
  void setTextColor(QString textColorKey, QString backgroundColorKey = QString());
  void setAlpha(double opacity);
  bool isHover() const;

  // The look the next paint uses: image name, frame count and index.
  struct Look {
    QString image;
    int frames = 1;
    int index = 0;
  };
  Look currentLook() const;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void checkStateSet() override;

 private:
  void storeNames(QString normal, QString hover, QString pressed, QString disabled);

  int type_ = None;
  QString normal_;
  QString hover_;
  QString pressed_;
  QString disabled_;
  QString textColorKey_;
  QString backgroundKey_;
  bool vertical_ = false;
  bool fromResourceRoot_ = false;
  bool imageFiles_ = false;
  int textIndent_ = 0;
  bool showText_ = false;
  double alpha_;
  double currentAlpha_;
};
