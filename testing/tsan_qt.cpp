// Qt's hand-overs between threads, made visible to ThreadSanitizer (make
// tsan). Debian's Qt is not built with it: its mutexes wait on futexes and
// its event queue moves events between threads under locks of its own, so
// TSan sees none of that order and reports every hand-over as a race.
//
// The program defines Qt's exported entry points that our code calls (the
// dynamic linker takes the program's definition first): each one runs Qt's
// own and tells TSan what it orders. Locks (QMutex, QReadWriteLock,
// QSemaphore, QWaitCondition) acquire and release their own address.
// Everything that posts to another thread (signals, invokeMethod, posted
// events, deleteLater) releases one address that every event delivery
// acquires, and a blocking invokeMethod acquires it again when it returns.
// Emitting a signal only releases, so that threads emitting signals are not
// ordered by that alone; a slot of a blocking connection releases its
// sender's address, which the emitter acquires when the emission returns.
// A functor slot (of a connection or an invokeMethod) is deleted by
// whichever thread drops Qt's last reference to it: its deletion acquires
// what each of its calls released. A thread started by QThread::start
// releases when it finishes, and QThread::wait acquires. Qt's calls inside its own libraries are bound
// there and stay unseen. Event deliveries are watched from the start, before
// any application object exists.
#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QReadWriteLock>
#include <QSemaphore>
#include <QThread>
#include <QWaitCondition>

#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

#include <cstdio>
#include <cstdlib>

namespace {

char eventQueue;  // the one address of every cross-thread hand-over by event

template <typename Fn>
Fn real(const char* mangled) {
  void* symbol = dlvsym(RTLD_NEXT, mangled, "Qt_5");
  if (!symbol) {
    std::fprintf(stderr, "tsan_qt: %s not found in Qt\n", mangled);
    std::abort();
  }
  return reinterpret_cast<Fn>(symbol);
}

#define REAL(type, mangled) static const auto next = real<type>(mangled)

bool onEvent(void**) {
  __tsan_acquire(&eventQueue);
  return false;  // delivered as usual
}

// Wraps the slot of a blocking invokeMethod: what it did is released to
// the caller, which acquires it when the call returns.
class BlockingSlot : public QtPrivate::QSlotObjectBase {
 public:
  explicit BlockingSlot(QtPrivate::QSlotObjectBase* inner) : QSlotObjectBase(&impl), inner_(inner) {}

 private:
  static void impl(int which, QSlotObjectBase* self, QObject* receiver, void** args, bool* ret) {
    auto* me = static_cast<BlockingSlot*>(self);
    switch (which) {
      case Destroy:  // in the caller, once the call has come back
        __tsan_acquire(&eventQueue);
        me->inner_->destroyIfLastRef();
        delete me;
        break;
      case Call:
        me->inner_->call(receiver, args);
        __tsan_release(&eventQueue);
        break;
      case Compare:
        *ret = me->inner_->compare(args);
        break;
      default:
        break;
    }
  }
  QtPrivate::QSlotObjectBase* inner_;
};

// Any other functor slot, of a connection or an invokeMethod: Qt counts
// its references with atomics of its own, so the thread that drops the
// last one (maybe not the one that called it: an invokeMethod's caller, a
// sender cleaning up orphaned connections) deletes it unordered with the
// calls. Each call releases the wrapper's address, its deletion acquires it.
class CountedSlot : public QtPrivate::QSlotObjectBase {
 public:
  explicit CountedSlot(QtPrivate::QSlotObjectBase* inner) : QSlotObjectBase(&impl), inner_(inner) {}

 private:
  static void impl(int which, QSlotObjectBase* self, QObject* receiver, void** args, bool* ret) {
    auto* me = static_cast<CountedSlot*>(self);
    switch (which) {
      case Destroy:
        __tsan_acquire(me);
        me->inner_->destroyIfLastRef();
        delete me;
        break;
      case Call:
        me->inner_->call(receiver, args);
        __tsan_release(me);
        break;
      case Compare:
        *ret = me->inner_->compare(args);
        break;
      default:
        break;
    }
  }
  QtPrivate::QSlotObjectBase* inner_;
};

// The slot of a blocking connection: what it did is released to the
// emitter through the sender's address (see QMetaObject::activate).
class BlockingConnectionSlot : public QtPrivate::QSlotObjectBase {
 public:
  BlockingConnectionSlot(QtPrivate::QSlotObjectBase* inner, const QObject* sender)
      : QSlotObjectBase(&impl), inner_(inner), sender_(sender) {}

 private:
  static void impl(int which, QSlotObjectBase* self, QObject* receiver, void** args, bool* ret) {
    auto* me = static_cast<BlockingConnectionSlot*>(self);
    switch (which) {
      case Destroy:
        me->inner_->destroyIfLastRef();
        delete me;
        break;
      case Call:
        me->inner_->call(receiver, args);
        __tsan_release(const_cast<QObject*>(me->sender_));
        break;
      case Compare:  // disconnecting by the slot's pointer
        *ret = me->inner_->compare(args);
        break;
      default:
        break;
    }
  }
  QtPrivate::QSlotObjectBase* inner_;
  const QObject* sender_;
};

[[maybe_unused]] const bool watching = QInternal::registerCallback(QInternal::EventNotifyCallback, &onEvent);

}  // namespace

// Locks.

void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT {
  REAL(void (*)(QMutex*), "_ZN6QMutex4lockEv");
  next(this);
  __tsan_acquire(this);
}

bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT {
  REAL(bool (*)(QMutex*, int), "_ZN6QMutex7tryLockEi");
  const bool locked = next(this, timeout);
  if (locked) __tsan_acquire(this);
  return locked;
}

void QMutex::unlock() noexcept {
  REAL(void (*)(QMutex*), "_ZN6QMutex6unlockEv");
  __tsan_release(this);
  next(this);
}

// The contended paths of QBasicMutex; its fast paths are inline atomics on
// its first member, which TSan sees at this same address.
void QBasicMutex::lockInternal() QT_MUTEX_LOCK_NOEXCEPT {
  REAL(void (*)(QBasicMutex*), "_ZN11QBasicMutex12lockInternalEv");
  next(this);
  __tsan_acquire(this);
}

bool QBasicMutex::lockInternal(int timeout) QT_MUTEX_LOCK_NOEXCEPT {
  REAL(bool (*)(QBasicMutex*, int), "_ZN11QBasicMutex12lockInternalEi");
  const bool locked = next(this, timeout);
  if (locked) __tsan_acquire(this);
  return locked;
}

void QBasicMutex::unlockInternal() noexcept {
  REAL(void (*)(QBasicMutex*), "_ZN11QBasicMutex14unlockInternalEv");
  __tsan_release(this);
  next(this);
}

void QReadWriteLock::lockForRead() {
  REAL(void (*)(QReadWriteLock*), "_ZN14QReadWriteLock11lockForReadEv");
  next(this);
  __tsan_acquire(this);
}

bool QReadWriteLock::tryLockForRead() {
  REAL(bool (*)(QReadWriteLock*), "_ZN14QReadWriteLock14tryLockForReadEv");
  const bool locked = next(this);
  if (locked) __tsan_acquire(this);
  return locked;
}

bool QReadWriteLock::tryLockForRead(int timeout) {
  REAL(bool (*)(QReadWriteLock*, int), "_ZN14QReadWriteLock14tryLockForReadEi");
  const bool locked = next(this, timeout);
  if (locked) __tsan_acquire(this);
  return locked;
}

void QReadWriteLock::lockForWrite() {
  REAL(void (*)(QReadWriteLock*), "_ZN14QReadWriteLock12lockForWriteEv");
  next(this);
  __tsan_acquire(this);
}

bool QReadWriteLock::tryLockForWrite() {
  REAL(bool (*)(QReadWriteLock*), "_ZN14QReadWriteLock15tryLockForWriteEv");
  const bool locked = next(this);
  if (locked) __tsan_acquire(this);
  return locked;
}

bool QReadWriteLock::tryLockForWrite(int timeout) {
  REAL(bool (*)(QReadWriteLock*, int), "_ZN14QReadWriteLock15tryLockForWriteEi");
  const bool locked = next(this, timeout);
  if (locked) __tsan_acquire(this);
  return locked;
}

void QReadWriteLock::unlock() {
  REAL(void (*)(QReadWriteLock*), "_ZN14QReadWriteLock6unlockEv");
  __tsan_release(this);
  next(this);
}

void QSemaphore::acquire(int n) {
  REAL(void (*)(QSemaphore*, int), "_ZN10QSemaphore7acquireEi");
  next(this, n);
  __tsan_acquire(this);
}

bool QSemaphore::tryAcquire(int n) {
  REAL(bool (*)(QSemaphore*, int), "_ZN10QSemaphore10tryAcquireEi");
  const bool taken = next(this, n);
  if (taken) __tsan_acquire(this);
  return taken;
}

bool QSemaphore::tryAcquire(int n, int timeout) {
  REAL(bool (*)(QSemaphore*, int, int), "_ZN10QSemaphore10tryAcquireEii");
  const bool taken = next(this, n, timeout);
  if (taken) __tsan_acquire(this);
  return taken;
}

void QSemaphore::release(int n) {
  REAL(void (*)(QSemaphore*, int), "_ZN10QSemaphore7releaseEi");
  __tsan_release(this);
  next(this, n);
}

// A wait gives up the mutex inside Qt and takes it again.
bool QWaitCondition::wait(QMutex* mutex, QDeadlineTimer deadline) {
  REAL(bool (*)(QWaitCondition*, QMutex*, QDeadlineTimer), "_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
  __tsan_release(mutex);
  const bool woken = next(this, mutex, deadline);
  __tsan_acquire(mutex);
  __tsan_acquire(this);
  return woken;
}

bool QWaitCondition::wait(QMutex* mutex, unsigned long time) {
  REAL(bool (*)(QWaitCondition*, QMutex*, unsigned long), "_ZN14QWaitCondition4waitEP6QMutexm");
  __tsan_release(mutex);
  const bool woken = next(this, mutex, time);
  __tsan_acquire(mutex);
  __tsan_acquire(this);
  return woken;
}

bool QWaitCondition::wait(QReadWriteLock* lock, QDeadlineTimer deadline) {
  REAL(bool (*)(QWaitCondition*, QReadWriteLock*, QDeadlineTimer),
       "_ZN14QWaitCondition4waitEP14QReadWriteLock14QDeadlineTimer");
  __tsan_release(lock);
  const bool woken = next(this, lock, deadline);
  __tsan_acquire(lock);
  __tsan_acquire(this);
  return woken;
}

bool QWaitCondition::wait(QReadWriteLock* lock, unsigned long time) {
  REAL(bool (*)(QWaitCondition*, QReadWriteLock*, unsigned long), "_ZN14QWaitCondition4waitEP14QReadWriteLockm");
  __tsan_release(lock);
  const bool woken = next(this, lock, time);
  __tsan_acquire(lock);
  __tsan_acquire(this);
  return woken;
}

void QWaitCondition::wakeOne() {
  REAL(void (*)(QWaitCondition*), "_ZN14QWaitCondition7wakeOneEv");
  __tsan_release(this);
  next(this);
}

void QWaitCondition::wakeAll() {
  REAL(void (*)(QWaitCondition*), "_ZN14QWaitCondition7wakeAllEv");
  __tsan_release(this);
  next(this);
}

// Threads: a thread releases when its finished signal is emitted on it and
// when its exec() returns; wait() acquires once the thread has ended, so
// what the thread did is visible to the waiter.

void QThread::start(Priority priority) {
  REAL(void (*)(QThread*, Priority), "_ZN7QThread5startENS_8PriorityE");
  // finished() is emitted on the thread after run(), before wait() returns.
  QObject::connect(this, &QThread::finished, this, [] { __tsan_release(&eventQueue); },
                   Qt::DirectConnection);
  next(this, priority);
}

int QThread::exec() {
  REAL(int (*)(QThread*), "_ZN7QThread4execEv");
  const int code = next(this);
  __tsan_release(&eventQueue);
  return code;
}

bool QThread::wait(QDeadlineTimer deadline) {
  REAL(bool (*)(QThread*, QDeadlineTimer), "_ZN7QThread4waitE14QDeadlineTimer");
  const bool ended = next(this, deadline);
  if (ended) __tsan_acquire(&eventQueue);
  return ended;
}

bool QThread::wait(unsigned long time) {
  REAL(bool (*)(QThread*, unsigned long), "_ZN7QThread4waitEm");
  const bool ended = next(this, time);
  if (ended) __tsan_acquire(&eventQueue);
  return ended;
}

// Hand-overs by event.

void QCoreApplication::postEvent(QObject* receiver, QEvent* event, int priority) {
  REAL(void (*)(QObject*, QEvent*, int), "_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");
  __tsan_release(&eventQueue);
  next(receiver, event, priority);
}

void QObject::deleteLater() {
  REAL(void (*)(QObject*), "_ZN7QObject11deleteLaterEv");
  __tsan_release(&eventQueue);
  next(this);
}

void QMetaObject::activate(QObject* sender, const QMetaObject* meta, int index, void** argv) {
  REAL(void (*)(QObject*, const QMetaObject*, int, void**), "_ZN11QMetaObject8activateEP7QObjectPKS_iPPv");
  __tsan_release(&eventQueue);
  next(sender, meta, index, argv);
  __tsan_acquire(sender);  // what blocking connections' slots did
}

void QMetaObject::activate(QObject* sender, int offset, int index, void** argv) {
  REAL(void (*)(QObject*, int, int, void**), "_ZN11QMetaObject8activateEP7QObjectiiPPv");
  __tsan_release(&eventQueue);
  next(sender, offset, index, argv);
  __tsan_acquire(sender);
}

QMetaObject::Connection QObject::connectImpl(const QObject* sender, void** signal,
                                            const QObject* receiver, void** slotPtr,
                                            QtPrivate::QSlotObjectBase* slot, Qt::ConnectionType type,
                                            const int* types, const QMetaObject* senderMetaObject) {
  REAL(QMetaObject::Connection (*)(const QObject*, void**, const QObject*, void**,
                                   QtPrivate::QSlotObjectBase*, Qt::ConnectionType, const int*,
                                   const QMetaObject*),
       "_ZN7QObject11connectImplEPKS_PPvS1_S3_PN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPKiPK11QMetaObject");
  if (slot && sender && (type & ~Qt::UniqueConnection) == Qt::BlockingQueuedConnection)
    slot = new BlockingConnectionSlot(slot, sender);
  else if (slot)
    slot = new CountedSlot(slot);
  return next(sender, signal, receiver, slotPtr, slot, type, types, senderMetaObject);
}

bool QMetaObject::invokeMethodImpl(QObject* object, QtPrivate::QSlotObjectBase* slot,
                                   Qt::ConnectionType type, void* ret) {
  REAL(bool (*)(QObject*, QtPrivate::QSlotObjectBase*, Qt::ConnectionType, void*),
       "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
  slot = type == Qt::BlockingQueuedConnection ? static_cast<QtPrivate::QSlotObjectBase*>(new BlockingSlot(slot))
                                               : new CountedSlot(slot);
  __tsan_release(&eventQueue);
  const bool invoked = next(object, slot, type, ret);
  if (type == Qt::BlockingQueuedConnection) __tsan_acquire(&eventQueue);
  return invoked;
}

bool QMetaObject::invokeMethod(QObject* object, const char* member, Qt::ConnectionType type,
                               QGenericReturnArgument ret, QGenericArgument a0, QGenericArgument a1,
                               QGenericArgument a2, QGenericArgument a3, QGenericArgument a4,
                               QGenericArgument a5, QGenericArgument a6, QGenericArgument a7,
                               QGenericArgument a8, QGenericArgument a9) {
  REAL(bool (*)(QObject*, const char*, Qt::ConnectionType, QGenericReturnArgument, QGenericArgument,
                QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument,
                QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument),
       "_ZN11QMetaObject12invokeMethodEP7QObjectPKcN2Qt14ConnectionTypeE22QGenericReturnArgument16QGenericArgumentS7_S7_S7_S7_S7_S7_S7_S7_S7_");
  __tsan_release(&eventQueue);
  const bool invoked = next(object, member, type, ret, a0, a1, a2, a3, a4, a5, a6, a7, a8, a9);
  if (type == Qt::BlockingQueuedConnection) __tsan_acquire(&eventQueue);
  return invoked;
}
