#pragma once
// The rights sign-in of the program: the rights client and its one-second
// session check, both created by main, and the sign-in functions that set
// the login state (CMainFrame::ChangeLoginState): 0 no bound user, 1 sign-in
// failed or kicked off, 2 Level-1 rights, 3 a valid Level-2 right.
// Without a rights client (no usable "config/auth.ini") the functions make
// no call into it. The current quote user comes from g_config. GUI thread.

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>

class IAuthInterFace;
class QTimer;

// Created by main and destroyed at shutdown; null when none could be made.
extern IAuthInterFace* auth_face;
// Runs CheckUser every 1000 ms from an accepted sign-in on; made by main.
extern QTimer* auth_timer;

// Signs the current quote user in. True when the service accepted; else
// `error` receives the reason ("未绑定手机号" when no user is bound).
bool UserLogin(QString& error);
// Whether the client's rights hold a valid Level-2 right today.
bool CheckUserRight();
// The same for a rights text "flag,start,end|...".
bool CheckUserRight(const QByteArray& rights);
// The date the checks count as today (the local date; tests replace it,
// an empty function restores it).
void setRightsDateSource(std::function<QDate()> today);
// The session check: keeps the state at 2 or 3 while the session lives;
// when the service ended it, stops the checks, falls back (KickOff) and
// shows the service's reason as a toast.
void CheckUser();
// Stops the checks and signs out.
void UserLogout();

// The first entry with flag 1 of "flag,start,end|..." decides: valid when
// start lies at least a day before end and today is within [start, end].
bool hasLevel2Right(const QByteArray& rights, const QDate& today);
