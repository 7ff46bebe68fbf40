#pragma once
// CSentInput: what a form's fields held when it sent a request, so that
// the request's late answer clears only what the user has not typed since
// (an answer may empty the fields it was about, never a newer input).
// Fields are watched, not owned; one gone since counts as changed. GUI
// thread only.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <initializer_list>

class CSentInput {
 public:
  // The texts of `fields` now (line edits, spin boxes, combo boxes).
  void remember(std::initializer_list<QWidget*> fields);
  // True when every remembered field still holds its text; false when
  // nothing was remembered.
  bool unchanged() const;
  void forget() { fields_.clear(); }

  // The text a field shows: a line edit's, a spin box's, a combo box's
  // current one; "" for any other widget.
  static QString textOf(const QWidget* field);

 private:
  struct Field {
    QPointer<QWidget> widget;
    QString text;
  };
  QList<Field> fields_;
};
