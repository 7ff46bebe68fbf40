#pragma once
// The older image button carried by the credit pages and the trade
// settings: the same skin images, but pressed and hovered are flags set by
// its own signals and events, the checked state is not shown, and there is
// no background, opacity, text colour or image-file form.
//
// Compiled only into the libraries that carry the older form, hidden there.

#include <QPushButton>
#include <QString>

namespace Legacy {

class CImageButton : public QPushButton {
  Q_OBJECT
 public:
  explicit CImageButton(QWidget* parent = nullptr);

  void setSingleImage(const QString& imageName, int frames, bool vertical = false,
                      bool fromResourceRoot = false);
  // `normal` must not be empty; other empty names fall back as in the
  // current form.
  void setImage(const QString& normal, const QString& hover = QString(),
                const QString& pressed = QString(), const QString& disabled = QString());
  void setTextIndent(int indent);
  void setShowText(bool show);

  struct Look {
    QString image;
    int frames = 1;
    int index = 0;
  };
  Look currentLook() const;

  void onPressed();
  void onReleased();

 protected:
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  int type_ = 0;
  QString normal_;
  QString hover_;
  QString pressed_;
  QString disabled_;
  bool vertical_ = false;
  bool fromResourceRoot_ = false;
  int textIndent_ = 0;
  bool showText_ = false;
  bool isPressed_ = false;
  bool isHover_ = false;
};

}  // namespace Legacy
