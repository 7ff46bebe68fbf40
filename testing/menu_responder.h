#pragma once
// Answers pop-up menus in tests, one queued answer per menu shown: it
// records the menu's entries (with their submenus) and then triggers the
// entry at a path of texts, or closes the menu without a choice. A menu
// shown with no answer queued fails the test and is closed, so a test
// never hangs on it; answers left unused fail the test too. Submenus are
// read, never shown, so only menus shown at the top level are answered.
// The chosen entry's triggered signal fires after the menu has closed, as
// when a user clicks it.
//
//   orvex::testing::MenuResponder menus;
//   menus.choose({"板块", "自选"});
//   grid->OnRButtonUp(point);
//   EXPECT_EQ(menus.seen().first().texts(), QStringList({"打开", ...}));

#include <QList>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <functional>

class QMenu;

namespace orvex::testing {

class MenuResponder : public QObject {
 public:
  struct Entry {
    QString text;  // empty for a separator
    bool separator = false;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    bool isDefault = false;
    QList<Entry> submenu;
  };
  struct Menu {
    QList<Entry> entries;
    // Texts of the entries, separators left out.
    QStringList texts() const;
    // The entry at a path of texts; null when there is none.
    const Entry* find(const QStringList& path) const;
  };

  MenuResponder();
  ~MenuResponder() override;

  // The next menu triggers the entry at `path` (a missing entry fails the
  // test and closes the menu).
  void choose(const QStringList& path);
  // The next menu closes without a choice.
  void close();
  // Runs `look` on every answered menu just before its answer (to open a
  // submenu for a screenshot, or to read the menu's place).
  void inspect(std::function<void(QMenu*)> look) { look_ = std::move(look); }
  int pending() const { return queue_.size(); }
  const QList<Menu>& seen() const { return seen_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void respond(QMenu* menu);

  QQueue<QStringList> queue_;  // an empty path: close
  std::function<void(QMenu*)> look_;
  QList<Menu> seen_;
};

}  // namespace orvex::testing
