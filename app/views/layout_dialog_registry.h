#pragma once
// The dialog classes a layout may create by class name (a Dialog element's
// "class"). Only a registered class can be created: registration accepts a
// QDialog class with an invokable constructor taking (QByteArray screen
// group, QByteArray message group, QWidget* parent) and refuses anything
// else with a warning. Libraries register their classes once when they load
// (the quote library's list is registered at start-up); the list keeps
// registration order and holds each class once. Any thread.

#include <QMetaObject>
#include <QVector>

// True when the class is (now or already) registered.
bool RegisterLayoutDialogClass(const QMetaObject* metaObject);
// Removes a class (a library that unloads); true when it was registered.
bool UnregisterLayoutDialogClass(const QMetaObject* metaObject);
// Registers each class of `classes` that is a dialog with that constructor
// and leaves out the others without a warning (a library's list also holds
// dialogs that are opened by other means). The number registered.
int RegisterLayoutDialogClasses(const QVector<const QMetaObject*>& classes);
// A copy of the registered classes, in registration order.
QVector<const QMetaObject*> LayoutDialogClassList();
