#pragma once
// Behaviour the two login dialogs share: the account and password fields,
// the saved-account list, the eye and keypad buttons, Return handling,
// dragging by the surface and the plain white frame. Each dialog passes its
// own texts and styles; the state stays in the dialogs.

#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <functional>

#include "trade/login/saved_logins.h"

class AccountItem;
class KeyBord;
class QDialog;
class QEvent;
class QKeyEvent;
class QListWidget;
class QMouseEvent;
class QObject;
class QWidget;
class Ui_LoginDlgPro;

namespace zocore {

// Dragging a frameless dialog by its surface.
struct SurfaceDrag {
  bool dragging = false;
  QPoint pressPos;

  // True for the left button, which starts a drag.
  bool press(const QMouseEvent* e);
  // False while no press was seen; moves the dialog while dragging.
  bool move(QWidget* dialog, const QMouseEvent* e) const;
  void release(const QMouseEvent* e);
};

// Validators, lengths and event filters of the two fields, and the hidden
// saved-account list below the account field.
QListWidget* setUpLoginFields(QDialog* dialog, const Ui_LoginDlgPro& ui, const QString& accountPlaceholder,
                              const QString& passwordPlaceholder, const QString& listStyle);

// Locks the form while a login runs, with the login button's text.
void setLoginFormLocked(const Ui_LoginDlgPro& ui, bool locked, const QString& buttonText);
void setLightState(const Ui_LoginDlgPro& ui, bool connected, const QString& text);

// Shows or hides the saved-account list and keeps the dialog's flag.
void showAccountList(QListWidget* list, bool& shownFlag, bool shown);
// The eye button: switches the account field and the list between the
// masked ("hidden") and clear ("clear") accounts; reload(masked) refills
// the list first.
void toggleAccountShow(const Ui_LoginDlgPro& ui, QString& showMode, const QString& clearAccount,
                       const QString& maskedAccount, const std::function<void(bool)>& reload);
// A new digit keypad under the eye button, replacing the previous one.
KeyBord* openKeypad(QDialog* dialog, const Ui_LoginDlgPro& ui, QPointer<KeyBord>& keypad);

// Return moves from the account field to the password, elsewhere logs in.
void handleReturnKey(QWidget* dialog, const Ui_LoginDlgPro& ui, const QKeyEvent* event);

// The fields' events: leaving the account field, Backspace on a masked
// account, entering a field. True when the account list is to hide.
bool fieldEventHidesList(const Ui_LoginDlgPro& ui, QObject* watched, const QEvent* event, bool& accountLeft,
                         const QString& clearAccount);

void paintLoginFrame(QWidget* dialog);

// The saved logins for the list; false when the file cannot be read. With
// none saved the account field takes the focus, else the password field.
bool savedLoginsForList(SavedLoginFile& file, const Ui_LoginDlgPro& ui, QList<SavedLogin>& entries);
// Tells the user at the login that the saved login could not be stored,
// with the reason (`why`; nothing when it is empty).
void tellLoginNotSaved(QWidget* parent, const QString& why);
// A list row for a saved login, its account shown masked or in clear.
AccountItem* addAccountRow(QListWidget* list, const SavedLogin& entry, bool masked);
// Removes the row of an index; its account, or false when no row has it.
bool takeAccountRow(QListWidget* list, int index, QString& account);

// The clear account after an edit of the account field: typing over a
// masked account starts a new one.
QString clearAccountAfterEdit(const QString& text, const QString& maskedAccount);

bool readBranchSections(const QString& fileName, QWidget* owner, QMap<QString, QMap<QString, QString>>& sections,
                        QMap<QString, QString>& index);
void requestLoginPlugin();
QString sm3ConfigPath();
// The SM3 of the gateway's configuration file into a terminated buffer.
void fetchSm3(const QString& path, char* sm3, std::size_t size);

}  // namespace zocore
